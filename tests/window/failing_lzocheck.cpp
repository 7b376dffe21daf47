// A start-up check that fails, linked into the real program start in place of
// the library's check. Program start calls it once the application object
// exists. It reports on standard output every window the program then shows
// and the message box's caption, text, icon, buttons and owner, and answers
// the box as a user would.
#include "lzodll.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

void Report(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

class StartupWatcher final : public QObject {
public:
    explicit StartupWatcher(QObject* parent) : QObject(parent)
    {
        qApp->installEventFilter(this);
        connect(&mTimer, &QTimer::timeout, this, &StartupWatcher::AnswerBox);
        mTimer.start(20);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widget && widget->isWindow())
            Report(QStringLiteral("shown: %1")
                       .arg(QString::fromLatin1(watched->metaObject()->className())));
        return false;
    }

private:
    void AnswerBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        Report(QStringLiteral("caption: ") + box->windowTitle());
        Report(QStringLiteral("text: ") + box->text());
        Report(QStringLiteral("icon: %1").arg(int(box->icon())));
        Report(QStringLiteral("buttons: %1").arg(int(box->standardButtons())));
        Report(QStringLiteral("owner: %1").arg(box->parentWidget() ? "yes" : "none"));
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            Report(QStringLiteral("answered: OK"));
            ok->click();
        }
    }

    QTimer mTimer;
};

} // namespace

bool LzoLibraryUsable()
{
    new StartupWatcher(qApp); // owned by the application object
    return false;
}
