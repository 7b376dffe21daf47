#pragma once

// Memory and allocation measurements for the large-input tests.
#include <QByteArray>
#include <QFile>

#include <cstddef>
#include <ctime>
#include <functional>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define GLB_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLB_HAS_ASAN 1
#endif
#endif

#ifdef GLB_HAS_ASAN
inline constexpr bool kAllocationsVisible = true;
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#else
inline constexpr bool kAllocationsVisible = false;
#endif

// Processor time this thread has used, page faults included, in nanoseconds:
// unlike wall time it does not grow when other programs share the machine.
inline qint64 ThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"), or -1.
inline qint64 StatusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// How far the resident set rose above where it stood while fn ran, or -1
// when the kernel does not let the high-water mark be reset.
inline qint64 PeakGrowthDuring(const std::function<void()>& fn)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    const qint64 before = StatusBytes("VmRSS");
    fn();
    return StatusBytes("VmHWM") - before;
}

#ifdef GLB_HAS_ASAN
namespace measure_detail {
inline bool gRecording = false;
inline std::size_t gLargest = 0;
inline void Record(const volatile void*, std::size_t size)
{
    if (gRecording && size > gLargest)
        gLargest = size;
}
// The run-time installs hooks only in pairs.
inline void IgnoreFree(const volatile void*) {}
} // namespace measure_detail
#endif

// The largest single heap block asked for while fn ran, untouched blocks
// included; known only in the sanitizer build, whose allocator reports every
// request.
inline std::optional<std::size_t> LargestAllocationDuring(const std::function<void()>& fn)
{
#ifdef GLB_HAS_ASAN
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(
                                      measure_detail::Record, measure_detail::IgnoreFree) != 0;
    if (installed) {
        measure_detail::gLargest = 0;
        measure_detail::gRecording = true;
        fn();
        measure_detail::gRecording = false;
        return measure_detail::gLargest;
    }
#endif
    fn();
    return std::nullopt;
}
