#include "runglintbook.h"

#include "commandline.h"
#include "lzodll.h"
#include "messageboxes.h"
#include "tform1.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdint>
#include <cstdlib>
#include <exception>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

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

// Every record is a few small blocks on the heap, and reading a base of
// thousands of records touches megabytes of it for the first time. Where the
// first touch of each 4 KiB page is dear (on a virtual machine it can be a trap
// to the hypervisor) that is most of the cost of opening a large base. So the
// heap grows in 32 MiB steps, of which the first (taken now, and holding the
// window and a full base) asks the kernel for 2 MiB pages; blocks of a megabyte
// or more, pictures being imported, are still mapped on their own. Only
// touched pages count as used memory, in 2 MiB steps where the kernel gave
// large pages.
void PreferLargeHeapPages()
{
#if defined(__linux__) && defined(__GLIBC__)
    constexpr int kHeapStep = 32 << 20;
    constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TOP_PAD, kHeapStep);
    // A block the heap's top cannot hold makes the heap grow by a step.
    void* probe = std::malloc(512 << 10);
    if (!probe)
        return;
    const auto low = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    const auto high = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t from = (low + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t to = high & ~(kLargePage - 1);
    if (to > from) // advice only: without it the heap works as before
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

void SetHintHidePause(QWidget& window, int milliseconds)
{
    for (QWidget* control : window.findChildren<QWidget*>())
        if (!control->toolTip().isEmpty())
            control->setToolTipDuration(milliseconds);
}

} // namespace

int RunGlintbook(int argc, char** argv)
{
    return RunGlintbook(argc, argv, {});
}

int RunGlintbook(int argc, char** argv, const std::function<void(TForm1&)>& beforeShow)
{
    PreferLargeHeapPages();
    GlintbookApplication application(argc, argv);
    const QString startFile = FileNamedOnCommandLine(application);
    if (!LzoLibraryUsable()) {
        ShowStartupFailure();
        return 1;
    }
    TForm1 form;
    SetHintHidePause(form, kHintHidePause);
    if (beforeShow)
        beforeShow(form);
    form.show();
    OpenAtStart(form, startFile);
    return application.exec();
}
