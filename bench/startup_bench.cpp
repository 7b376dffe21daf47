// Start-up and memory, measured on whole processes. Start-up: the editor
// started as a file manager starts it, with a base named on its command line,
// until the first paint of its window showing that base, against a bare main
// window of the same size with a line of text in the same font. The editor is
// the program built from its own main; a watch linked into it reports the
// paint (startwatch.cpp). Memory: the heap bytes in use at that paint with the
// base, less those with an empty base, a record, against the 602 bytes a
// record's ID and packed picture take; the editor unpacks a picture only for
// the paint that draws it, and whatever else a base open in the window holds
// counts on its side. First dialog: Change picture's first showing, a second
// after the window shows the full base, against its second showing, in one
// process each round (dialogwatch.cpp).
// The bases: 4,367 records whose pictures all differ, and photo-like pictures
// as many as fit (benchinputs.h); 4,367 copies of one picture for the record.
// All programs run on the same platform, in rounds that alternate which goes
// first; each figure is the median of its rounds. Options: --platform=NAME
// (default offscreen; xcb needs an X server, bench.sh runs one), --rounds=N
// (default 11), --memory to print the memory figures too.

#include "benchinputs.h"
#include "figures.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <signal.h>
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
constexpr double kFirstDialogGoal = 1.5;
constexpr double kFloorBytesPerRecord = 2 + kPackedSize;
// A record's picture held unpacked as well, which the editor did on reading.
constexpr double kUnpackedBytesPerRecord = kFloorBytesPerRecord + kPictureWidth * kPictureHeight;

struct Started {
    double seconds = 0;          // wall clock from the start of the process to its first paint
    double processorSeconds = 0; // the process's own processor time, to its end
    long long heapAtPaint = 0;
    long long resident = 0; // bytes resident at the first paint
    int width = 0;
    int height = 0;
    // The program that opens Change picture twice (dialogwatch.cpp): each
    // press until the dialog's first paint, in seconds.
    double firstDialog = 0;
    double secondDialog = 0;
};

// How long a program may take to its first paint before it counts as failed:
// one that shows a message box instead would wait for ever.
constexpr int kPaintTimeoutMs = 30000;

// Reads the child's lines until its first paint; false when it never came.
bool ReadReport(int fd, Started& started)
{
    std::string line;
    char c = 0;
    pollfd readable{fd, POLLIN, 0};
    while (::poll(&readable, 1, kPaintTimeoutMs) == 1 && ::read(fd, &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        std::sscanf(line.c_str(), "dialog %lf %lf", &started.firstDialog, &started.secondDialog);
        if (std::sscanf(line.c_str(), "painted %lld %lld %d %d", &started.heapAtPaint,
                        &started.resident, &started.width, &started.height) == 4)
            return true;
        line.clear();
    }
    return false;
}

// Runs command until it reports its first paint and ends, in folder where
// one is given; nothing when it fails to start, to report or to end well.
std::optional<Started> Start(const std::vector<std::string>& command,
                             const std::string& folder = {})
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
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
    if (spawned == 0 && !painted)
        ::kill(child, SIGKILL);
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

// A base the editor opens, and what the rounds measured with it.
struct Base {
    std::string name; // how the figures call it
    std::string path;
    int count = 0;
    bool recordOnly = false;
    std::vector<double> ratios = {}, editorTimes = {}, bareTimes = {};
    std::vector<double> processorRatios = {}, editorProcessor = {}, bareProcessor = {};
    std::vector<double> heapPerRecord = {}, residentPerRecord = {};
};

// One round: the editor with each base and with an empty one, and the bare
// window, the order of the two timed sides alternating.
bool MeasureRound(std::vector<Base>& bases, const std::string& empty, int round)
{
    const std::string editor = GLB_EDITOR_START;
    const auto withNone = Start({editor, empty});
    if (!withNone)
        return false;
    // The editor's window size is only known once it has run.
    const auto floor =
        Start({GLB_BARE_START, std::to_string(withNone->width), std::to_string(withNone->height)});
    if (!floor)
        return false;
    for (Base& base : bases) {
        const auto first = Start({editor, base.path});
        const auto again = round % 2 ? Start({GLB_BARE_START, std::to_string(withNone->width),
                                              std::to_string(withNone->height)})
                                     : floor;
        if (!first || !again)
            return false;
        base.editorTimes.push_back(first->seconds);
        base.bareTimes.push_back(again->seconds);
        base.ratios.push_back(first->seconds / again->seconds);
        base.editorProcessor.push_back(first->processorSeconds);
        base.bareProcessor.push_back(again->processorSeconds);
        base.processorRatios.push_back(first->processorSeconds / again->processorSeconds);
        base.heapPerRecord.push_back(double(first->heapAtPaint - withNone->heapAtPaint) /
                                     base.count);
        base.residentPerRecord.push_back(double(first->resident - withNone->resident) / base.count);
    }
    return true;
}

bool ReportBase(const Base& base, const std::string& platform, bool memory)
{
    const std::string startup = "startup (" + platform + base.name + ")";
    const std::string memoryName =
        "memory" + (base.name.empty() ? "" : " (" + base.name.substr(2) + ")");
    if (base.ratios.empty()) {
        if (base.recordOnly)
            return true;
        std::printf("%s: ratio failed (goal <= %.2f)\n", startup.c_str(), kStartupGoal);
        if (memory)
            std::printf("%s: ratio failed (goal <= %.2f)\n", memoryName.c_str(), kMemoryGoal);
        return false;
    }
    char note[400];
    std::snprintf(note, sizeof note,
                  "median of %zu rounds, wall clock: editor with %d records %.1f ms against "
                  "bare window %.1f ms; for the record, the processes' own processor time "
                  "%.1f ms against %.1f ms, ratio %.3f",
                  base.ratios.size(), base.count, Median(base.editorTimes) * 1e3,
                  Median(base.bareTimes) * 1e3, Median(base.editorProcessor) * 1e3,
                  Median(base.bareProcessor) * 1e3, Median(base.processorRatios));
    char editorTime[32];
    char bareTime[32];
    std::snprintf(editorTime, sizeof editorTime, "%.1f ms", Median(base.editorTimes) * 1e3);
    std::snprintf(bareTime, sizeof bareTime, "%.1f ms (wall clock)", Median(base.bareTimes) * 1e3);
    Figure figure{startup, Median(base.ratios), kStartupGoal, note, editorTime, bareTime};
    const double bytes = Median(base.heapPerRecord);
    char memoryNote[400];
    std::snprintf(memoryNote, sizeof memoryNote,
                  "median of %zu rounds: %.0f heap bytes in use a record against %.0f; "
                  "for the record, %.2f x the %.0f bytes of a record held unpacked too, "
                  "and %.0f resident bytes a record",
                  base.heapPerRecord.size(), bytes, kFloorBytesPerRecord,
                  bytes / kUnpackedBytesPerRecord, kUnpackedBytesPerRecord,
                  Median(base.residentPerRecord));
    char editorBytes[32];
    std::snprintf(editorBytes, sizeof editorBytes, "%.0f bytes a record", bytes);
    char floorBytes[48];
    std::snprintf(floorBytes, sizeof floorBytes, "%.0f bytes a record", kFloorBytesPerRecord);
    Figure memoryFigure{
        memoryName, bytes / kFloorBytesPerRecord, kMemoryGoal, memoryNote, editorBytes, floorBytes};
    if (base.recordOnly) {
        std::fprintf(stderr, "%s, for the record: ratio %.3f; %s\n", startup.c_str(), figure.ratio,
                     note);
        if (memory)
            std::fprintf(stderr, "%s, for the record: ratio %.3f; %s\n", memoryName.c_str(),
                         memoryFigure.ratio, memoryNote);
        return true;
    }
    bool met = PrintFigure(figure);
    if (memory)
        met = PrintFigure(memoryFigure) && met;
    return met;
}

// Change picture's first showing against its second, in one process each
// round, with the full base open; the dialog lists the base's folder.
bool ReportFirstDialog(const std::string& base, const std::string& folder,
                       const std::string& platform, int rounds)
{
    std::vector<double> ratios;
    std::vector<double> firsts;
    std::vector<double> seconds;
    for (int round = 0; round < rounds; ++round) {
        const auto run = Start({GLB_EDITOR_DIALOG, base}, folder);
        if (!run || run->secondDialog <= 0)
            break;
        firsts.push_back(run->firstDialog);
        seconds.push_back(run->secondDialog);
        ratios.push_back(run->firstDialog / run->secondDialog);
    }
    const std::string name = "first-dialog (" + platform + ")";
    if (ratios.size() < std::size_t(rounds)) {
        std::printf("%s: ratio failed (goal <= %.2f)\n", name.c_str(), kFirstDialogGoal);
        return false;
    }
    char note[200];
    std::snprintf(
        note, sizeof note,
        "median of %zu rounds, wall clock, from the click until the dialog is painted whole",
        ratios.size());
    char first[32];
    char second[48];
    std::snprintf(first, sizeof first, "%.1f ms", Median(firsts) * 1e3);
    std::snprintf(second, sizeof second, "%.1f ms (wall clock)", Median(seconds) * 1e3);
    return PrintFigure({name, Median(ratios), kFirstDialogGoal, note, first, second});
}

} // namespace

int main(int argc, char** argv)
{
    const std::string platform = Option(argc, argv, "platform", "offscreen");
    ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    const int rounds = std::max(1, std::atoi(Option(argc, argv, "rounds", "11").c_str()));
    const bool memory = Flag(argc, argv, "--memory");
    QTemporaryDir folder;
    if (!folder.isValid())
        return 2;
    const auto path = [&](const char* name) {
        return folder.filePath(QString::fromLatin1(name)).toStdString();
    };
    const std::vector<PackedPicture> different = DifferentPictures(kMostUniformRecords);
    const std::vector<PackedPicture> photoLike = PhotoLikePictures();
    std::vector<Base> bases = {
        {"", path("full.bin"), kMostUniformRecords},
        {", photo-like", path("photos.bin"), int(photoLike.size())},
        {", one picture", path("uniform.bin"), kMostUniformRecords, true},
    };
    const std::string empty = path("empty.bin");
    WriteWholeBase(QString::fromStdString(bases[0].path), different);
    WriteWholeBase(QString::fromStdString(bases[1].path), photoLike);
    WriteUniformBase(QString::fromStdString(bases[2].path), kMostUniformRecords);
    WriteWholeBase(QString::fromStdString(empty), {});

    for (int round = 0; round < rounds; ++round)
        if (!MeasureRound(bases, empty, round))
            break;
    bool met = true;
    for (const Base& base : bases)
        met = ReportBase(base, platform, memory) && met;
    met = ReportFirstDialog(bases[0].path, folder.path().toStdString(), platform, rounds) && met;
    return met ? 0 : 1;
}
