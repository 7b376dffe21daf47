#include "runglintbook.h"

#include "commandline.h"
#include "lzodll.h"
#include "messageboxes.h"
#include "tform1.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <vector>

namespace {

// How long a hint stays up while the pointer rests on its control.
constexpr int kHintHidePause = 60000;

// The application's report of an error that escaped an event handler: the
// error's text as a sentence in a box captioned with the application's name;
// the program then goes on.
class GlintbookApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            ShowError(QString::fromLocal8Bit(error.what()));
        }
        return false;
    }

private:
    static void ShowError(QString text)
    {
        if (!text.endsWith(QLatin1Char('.')))
            text += QLatin1Char('.');
        QMessageBox box(QMessageBox::Critical, applicationName(), text, QMessageBox::Ok,
                        activeWindow());
        box.exec();
    }
};

// While the application object is made: when no platform can start (no
// display to connect to), Qt ends the program with a long message that
// advises reinstalling it, and an abort (exit code 134). The program says in
// one line what is missing and ends with exit code 1 instead. The window
// system's warnings on the way are held back, and passed on only when the
// start succeeds after all.
class DisplayNeeded {
public:
    DisplayNeeded() : mPrevious(qInstallMessageHandler(&DisplayNeeded::Handle)) { sHeld = &mHeld; }
    ~DisplayNeeded()
    {
        qInstallMessageHandler(mPrevious);
        sHeld = nullptr;
        for (const Held& message : mHeld)
            mPrevious(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category),
                      message.text);
    }
    DisplayNeeded(const DisplayNeeded&) = delete;
    DisplayNeeded& operator=(const DisplayNeeded&) = delete;

private:
    struct Held {
        QtMsgType type;
        const char* category; // Qt's categories are names that live as long as the program
        QString text;
    };

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtFatalMsg) {
            std::fputs("glintbook: needs a display (an X11 or Wayland desktop session), and none "
                       "could be reached\n",
                       stderr);
            std::_Exit(1);
        }
        if (sHeld)
            sHeld->push_back({type, context.category, text});
    }

    static inline std::vector<Held>* sHeld = nullptr;
    QtMessageHandler mPrevious;
    std::vector<Held> mHeld;
};

void SetHintHidePause(QWidget& window, int milliseconds)
{
    for (QWidget* control : window.findChildren<QWidget*>())
        if (!control->toolTip().isEmpty())
            control->setToolTipDuration(milliseconds);
}

} // namespace

int RunGlintbook(int argc, char** argv)
{
    ApplicationArguments arguments(argc, argv);
    std::optional<DisplayNeeded> displayNeeded(std::in_place);
    GlintbookApplication application(arguments.Count(), arguments.Values());
    displayNeeded.reset();
    const QString startFile = FileNamedOnCommandLine(application);
    if (arguments.OnlyPrints()) {
        // The parse did not end the program: the help or version option seen
        // ahead was the value of one of Qt's options ("-style -v"). The
        // window would start on the offscreen platform, where no one sees it.
        std::fputs("glintbook: -h, -v and their long forms cannot be the value of a Qt "
                   "option\n",
                   stderr);
        return 1;
    }
    if (!LzoLibraryUsable()) {
        ShowStartupFailure();
        return 1;
    }
    TForm1 form;
    SetHintHidePause(form, kHintHidePause);
    form.show();
    OpenAtStart(form, startFile);
    return application.exec();
}
