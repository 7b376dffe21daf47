// Start-up and memory, timed as whole processes: the editor showing a base of
// 4,367 records until its first paint, against a bare main window of the same
// size; and the editor's resident memory with those records against with a
// base of none. Both programs run under the same offscreen platform, in
// rounds that alternate which goes first; each figure is the median of its
// rounds. --rounds=N sets the number of rounds (default 11), --platform=NAME
// the platform (default offscreen).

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
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Started {
    double seconds = 0;     // from the start of the process to its first paint
    long long resident = 0; // bytes resident at the first paint
    int width = 0;
    int height = 0;
};

// Runs program with args until it reports its first paint; nothing when it
// fails to start or to report.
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

    const auto begin = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string line;
    char c = 0;
    while (spawned == 0 && ::read(pipeEnds[0], &c, 1) == 1 && c != '\n')
        line += c;
    const auto end = std::chrono::steady_clock::now();
    ::close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;

    Started started;
    started.seconds = std::chrono::duration<double>(end - begin).count();
    if (std::sscanf(line.c_str(), "painted %lld %d %d", &started.resident, &started.width,
                    &started.height) != 3)
        return std::nullopt;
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

} // namespace

int main(int argc, char** argv)
{
    // The same platform for both programs: --platform=xcb under an X server
    // (bench.sh runs one with xvfb-run), or offscreen, which needs no server.
    const std::string platform = Option(argc, argv, "platform", "offscreen");
    ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    const int rounds = std::max(1, std::atoi(Option(argc, argv, "rounds", "11").c_str()));
    QTemporaryDir folder;
    if (!folder.isValid())
        return 2;
    const std::string full = folder.filePath(QStringLiteral("full.bin")).toStdString();
    const std::string empty = folder.filePath(QStringLiteral("empty.bin")).toStdString();
    WriteUniformBase(QString::fromStdString(full), kMostUniformRecords);
    WriteUniformBase(QString::fromStdString(empty), 0);

    const std::string editor = GLB_EDITOR_START;
    const std::string bare = GLB_BARE_START;
    std::vector<double> startRatios, editorTimes, bareTimes, bytesPerRecord;
    for (int round = 0; round < rounds; ++round) {
        // The editor's window size is only known once it has run.
        const auto withRecords = Start({editor, full});
        const auto withNone = Start({editor, empty});
        if (!withRecords || !withNone)
            break;
        const std::vector<std::string> bareCommand = {bare, std::to_string(withRecords->width),
                                                      std::to_string(withRecords->height)};
        const auto floor = Start(bareCommand);
        // Which of the two timed programs goes first alternates.
        const auto again = round % 2 ? Start({editor, full}) : withRecords;
        if (!floor || !again)
            break;
        editorTimes.push_back(again->seconds);
        bareTimes.push_back(floor->seconds);
        startRatios.push_back(again->seconds / floor->seconds);
        bytesPerRecord.push_back(double(withRecords->resident - withNone->resident) /
                                 kMostUniformRecords);
    }
    if (startRatios.empty()) {
        std::printf("startup: ratio failed (goal <= 1.50)\n");
        std::printf("memory: ratio failed (goal <= 1.00)\n");
        return 1;
    }

    char note[240];
    std::snprintf(note, sizeof note,
                  "median of %zu rounds on the %s platform: editor with %d records %.1f ms "
                  "against bare window %.1f ms",
                  startRatios.size(), platform.c_str(), kMostUniformRecords,
                  Median(editorTimes) * 1e3, Median(bareTimes) * 1e3);
    const bool started = PrintFigure({"startup", Median(startRatios), 1.5, note});
    const double bytes = Median(bytesPerRecord);
    std::snprintf(note, sizeof note,
                  "median of %zu rounds: %.0f resident bytes a record against 4 KiB (the ratio)",
                  bytesPerRecord.size(), bytes);
    const bool small = PrintFigure({"memory", bytes / 4096, 1.0, note});
    return started && small ? 0 : 1;
}
