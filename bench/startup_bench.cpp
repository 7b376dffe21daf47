// Start-up and memory, measured on whole processes. Start-up: the editor
// started and a base of 4,367 records opened in it, until its first paint,
// against a bare main window of the same size with a line of text in the same
// font. Memory: the heap bytes in use that opening the base and painting it
// add in the editor's process, a record, against the 602 bytes a record's
// ID and packed picture take; the editor unpacks a picture only when it is
// first drawn, so the few drawn at the first paint count on its side. Both programs run on the same
// platform, in rounds that alternate which goes first; each figure is the
// median of its rounds. Options: --platform=NAME (default offscreen; xcb
// needs an X server, bench.sh runs one), --rounds=N (default 11), --memory
// to print the memory figure too.

#include "benchinputs.h"
#include "figures.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double kStartupGoal = 1.5;
constexpr double kMemoryGoal = 1.3;
constexpr double kFloorBytesPerRecord = 2 + kPackedSize;
// A record's picture held unpacked as well, which the editor did on reading.
constexpr double kUnpackedBytesPerRecord = kFloorBytesPerRecord + kPictureWidth * kPictureHeight;

struct Started {
    double seconds = 0;          // wall clock from the start of the process to its first paint
    double processorSeconds = 0; // the process's own processor time, to its end
    long long heapBeforeOpen = 0;
    long long heapAtPaint = 0;
    long long resident = 0; // bytes resident at the first paint
    int width = 0;
    int height = 0;
};

// Reads the child's lines until its first paint; false when it never came.
bool ReadReport(int fd, Started& started)
{
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (std::sscanf(line.c_str(), "painted %lld %lld %d %d", &started.heapAtPaint,
                        &started.resident, &started.width, &started.height) == 4)
            return true;
        std::sscanf(line.c_str(), "opening %lld", &started.heapBeforeOpen);
        line.clear();
    }
    return false;
}

// Runs command until it reports its first paint and ends; nothing when it
// fails to start, to report or to end well.
std::optional<Started> Start(const std::vector<std::string>& command)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    Started started;
    const auto begin = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    const bool painted = spawned == 0 && ReadReport(pipeEnds[0], started);
    started.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || !painted)
        return std::nullopt;
    const auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    started.processorSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return started;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value of --name=value, or fallback.
std::string Option(int argc, char** argv, const std::string& name, const std::string& fallback)
{
    const std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            return argv[i] + prefix.size();
    return fallback;
}

bool Flag(int argc, char** argv, const char* name)
{
    return std::any_of(argv + 1, argv + argc,
                       [name](const char* arg) { return std::strcmp(arg, name) == 0; });
}

// What the rounds measured.
struct Rounds {
    std::vector<double> ratios, editorTimes, bareTimes;
    std::vector<double> processorRatios, editorProcessor, bareProcessor;
    std::vector<double> heapPerRecord, residentPerRecord;
};

bool MeasureRound(const std::string& full, const std::string& empty, int round, Rounds& r)
{
    const std::string editor = GLB_EDITOR_START;
    // The editor's window size is only known once it has run.
    const auto withRecords = Start({editor, full});
    const auto withNone = Start({editor, empty});
    if (!withRecords || !withNone)
        return false;
    const auto floor = Start(
        {GLB_BARE_START, std::to_string(withRecords->width), std::to_string(withRecords->height)});
    // Which of the two timed programs goes first alternates.
    const auto again = round % 2 ? Start({editor, full}) : withRecords;
    if (!floor || !again)
        return false;
    r.editorTimes.push_back(again->seconds);
    r.bareTimes.push_back(floor->seconds);
    r.ratios.push_back(again->seconds / floor->seconds);
    r.editorProcessor.push_back(again->processorSeconds);
    r.bareProcessor.push_back(floor->processorSeconds);
    r.processorRatios.push_back(again->processorSeconds / floor->processorSeconds);
    const auto added = [](const Started& s) { return double(s.heapAtPaint - s.heapBeforeOpen); };
    r.heapPerRecord.push_back((added(*withRecords) - added(*withNone)) / kMostUniformRecords);
    r.residentPerRecord.push_back(double(withRecords->resident - withNone->resident) /
                                  kMostUniformRecords);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string platform = Option(argc, argv, "platform", "offscreen");
    ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    const int rounds = std::max(1, std::atoi(Option(argc, argv, "rounds", "11").c_str()));
    const bool memory = Flag(argc, argv, "--memory");
    const std::string startupName = "startup (" + platform + ")";
    QTemporaryDir folder;
    if (!folder.isValid())
        return 2;
    const std::string full = folder.filePath(QStringLiteral("full.bin")).toStdString();
    const std::string empty = folder.filePath(QStringLiteral("empty.bin")).toStdString();
    WriteUniformBase(QString::fromStdString(full), kMostUniformRecords);
    WriteUniformBase(QString::fromStdString(empty), 0);

    Rounds r;
    for (int round = 0; round < rounds; ++round)
        if (!MeasureRound(full, empty, round, r))
            break;
    if (r.ratios.empty()) {
        std::printf("%s: ratio failed (goal <= %.2f)\n", startupName.c_str(), kStartupGoal);
        if (memory)
            std::printf("memory: ratio failed (goal <= %.2f)\n", kMemoryGoal);
        return 1;
    }

    char note[320];
    std::snprintf(note, sizeof note,
                  "median of %zu rounds, wall clock: editor with %d records %.1f ms against "
                  "bare window %.1f ms; for the record, the processes' own processor time "
                  "%.1f ms against %.1f ms, ratio %.3f",
                  r.ratios.size(), kMostUniformRecords, Median(r.editorTimes) * 1e3,
                  Median(r.bareTimes) * 1e3, Median(r.editorProcessor) * 1e3,
                  Median(r.bareProcessor) * 1e3, Median(r.processorRatios));
    bool met = PrintFigure({startupName, Median(r.ratios), kStartupGoal, note});
    if (memory) {
        const double bytes = Median(r.heapPerRecord);
        std::snprintf(note, sizeof note,
                      "median of %zu rounds: %.0f heap bytes in use a record against %.0f; "
                      "for the record, %.2f x the %.0f bytes of a record held unpacked too, "
                      "and %.0f resident bytes a record",
                      r.heapPerRecord.size(), bytes, kFloorBytesPerRecord,
                      bytes / kUnpackedBytesPerRecord, kUnpackedBytesPerRecord,
                      Median(r.residentPerRecord));
        met = PrintFigure({"memory", bytes / kFloorBytesPerRecord, kMemoryGoal, note}) && met;
    }
    return met ? 0 : 1;
}
