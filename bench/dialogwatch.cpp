// Linked into a copy of the editor built from its own main: once the window
// shows the base named on the command line and a person's first second has
// passed, selects the first record and presses Change picture twice, as
// a click does, and times each press from the click until the dialog is
// painted whole. Prints "dialog <first seconds> <second seconds>", then the
// first-paint line the start-up harness waits for (firstpaint.h), and ends
// the program.
#include "firstpaint.h"
#include "ownerdrawlist.h"
#include "tform1.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

// The time from the window's first paint to the user's first click: what the
// window may do in the meantime, it does as the user reads it.
constexpr int kFirstClickPauseMs = 1000;

class DialogWatch final : public QObject {
public:
    DialogWatch() : QObject(QCoreApplication::instance()) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!mForm) {
            auto* form = qobject_cast<TForm1*>(window);
            if (form && !form->BoundFileName().isEmpty()) {
                mForm = form;
                // The user's click on the first record, which Change picture
                // acts on.
                form->LBQuillon->SetItemIndex(0);
                QTimer::singleShot(kFirstClickPauseMs, this, [this] { PressTwice(); });
            }
        } else if (mClock.isValid() && !mPainting && qobject_cast<QDialog*>(window)) {
            // Every widget of the dialog is painted in one pass: a call
            // queued from its first paint event runs once all are painted.
            mPainting = true;
            QTimer::singleShot(0, this, [this, dialog = static_cast<QDialog*>(window)] {
                mShown.push_back(double(mClock.nsecsElapsed()) * 1e-9);
                mClock.invalidate();
                mPainting = false;
                dialog->reject();
            });
        }
        return false;
    }

private:
    void PressTwice()
    {
        for (int press = 0; press < 2 && mForm; ++press) {
            mClock.start();
            mForm->BtnChangePicture->click(); // returns once the dialog is closed
        }
        if (mShown.size() == 2 && mForm) {
            std::printf("dialog %.6f %.6f\n", mShown[0], mShown[1]);
            std::printf("painted 0 0 %d %d\n", mForm->width(), mForm->height());
            std::fflush(stdout);
        }
        QCoreApplication::quit();
    }

    QPointer<TForm1> mForm;
    QElapsedTimer mClock;
    bool mPainting = false;
    std::vector<double> mShown;
};

void WatchChangePicture()
{
    QCoreApplication::instance()->installEventFilter(new DialogWatch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchChangePicture)
