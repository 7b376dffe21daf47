#include "firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace {

// Waits for the first paint event of a window that is ready, or of any of its
// children. Every widget of a window is painted in one pass, so a call queued
// from that first event runs once the whole window has been painted.
class FirstPaintWatch final : public QObject {
public:
    explicit FirstPaintWatch(std::function<bool(QWidget&)> ready)
        : QObject(QCoreApplication::instance()), mReady(std::move(ready))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (mSeen || event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (mReady(*window)) {
            mSeen = true;
            mWindow = window;
            QTimer::singleShot(0, this, [this] { Report(); });
        }
        return false;
    }

private:
    void Report()
    {
        if (!mWindow)
            return;
        std::printf("painted %lld %lld %d %d\n", HeapBytesInUse(), ResidentBytes(),
                    mWindow->width(), mWindow->height());
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    std::function<bool(QWidget&)> mReady;
    QPointer<QWidget> mWindow;
    bool mSeen = false;
};

} // namespace

void ReportFirstPaint(QWidget& window)
{
    ReportFirstPaintOf([&window](QWidget& painted) { return &painted == &window; });
}

void ReportFirstPaintOf(std::function<bool(QWidget& window)> ready)
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintWatch(std::move(ready)));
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
