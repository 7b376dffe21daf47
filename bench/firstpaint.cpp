#include "firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace {

// Waits for the first paint event of the window or any of its children.
// Every widget of a window is painted in one pass, so a call queued from that
// first event runs once the whole window has been painted.
class FirstPaintWatch final : public QObject {
public:
    explicit FirstPaintWatch(QWidget& window) : QObject(&window), mWindow(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!mSeen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &mWindow) {
            mSeen = true;
            QTimer::singleShot(0, this, [this] { Report(); });
        }
        return false;
    }

private:
    void Report()
    {
        std::printf("painted %lld %lld %d %d\n", HeapBytesInUse(), ResidentBytes(), mWindow.width(),
                    mWindow.height());
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    QWidget& mWindow;
    bool mSeen = false;
};

} // namespace

void ReportFirstPaint(QWidget& window)
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintWatch(window));
}

long long HeapBytesInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return (long long)(heap.uordblks + heap.hblkhd);
}

long long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}
