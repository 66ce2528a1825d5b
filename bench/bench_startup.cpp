// Time to the first shown window, from the start of the process to the moment its first paint
// is done: the recorder's start-up (its program entry's steps up to the first paint of the
// main window) against the smallest Qt Widgets program showing one plain window, the two run
// in turn. Each program says when it has painted with a byte on its standard output.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kMinimalWindow = MINIMAL_WINDOW_PATH;
constexpr const char* kRecorderWindow = RECORDER_WINDOW_PATH;

// Starts the program with its standard output on a new pipe and gives the time in seconds
// until its first byte arrives there, or -1 when it failed or ended without painting.
double RunSeconds(const char* path) {
    int painted[2];
    if (::pipe(painted) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, painted[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, painted[0]);
    char* argv[] = {const_cast<char*>(path), nullptr};
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(painted[1]);
    char byte = 0;
    const bool told = spawned == 0 && ::read(painted[0], &byte, 1) == 1;
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    ::close(painted[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || !told)
        return -1;
    return seconds.count();
}

// An empty state folder for the runs, so that no journal a real record left asks its question.
class EmptyStateHome {
public:
    EmptyStateHome() { ::setenv("XDG_STATE_HOME", folder_.path().toLocal8Bit().constData(), 1); }

private:
    QTemporaryDir folder_;
};

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Time: the recorder to its first painted window. Counters: the minimal window's time and
// recorder / minimal (target at most 1.3).
void BM_FirstWindowVersusMinimal(benchmark::State& state) {
    const EmptyStateHome state_home;
    // One run of each first, so that both start from a warm file cache.
    if (RunSeconds(kMinimalWindow) < 0 || RunSeconds(kRecorderWindow) < 0) {
        state.SkipWithError("a first-window program failed");
        return;
    }
    std::vector<double> minimal, recorder;
    for (auto _ : state) {
        const double minimalRun = RunSeconds(kMinimalWindow);
        const double recorderRun = RunSeconds(kRecorderWindow);
        if (minimalRun < 0 || recorderRun < 0) {
            state.SkipWithError("a first-window program failed");
            return;
        }
        minimal.push_back(minimalRun);
        recorder.push_back(recorderRun);
        state.SetIterationTime(recorderRun);
    }
    // Medians: a run that the machine stalls for a moment says nothing about either program.
    state.counters["minimal_ms"] = 1000 * Median(minimal);
    state.counters["recorder_ms"] = 1000 * Median(recorder);
    state.counters["recorder_per_minimal"] = Median(recorder) / Median(minimal);
}
BENCHMARK(BM_FirstWindowVersusMinimal)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
