#include "runglintbook.h"

#include "commandline.h"
#include "lzodll.h"
#include "messageboxes.h"
#include "tform1.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <exception>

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
    GlintbookApplication application(arguments.Count(), arguments.Values());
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
