// replicgen against soxi: the built tool, as a whole process, measures a
// tree of 300 short Ogg Vorbis files (0.5 to 3 s, made with sox, in nested
// folders), and `soxi -D` tells the durations of the same files in one
// process, in the same run. The two run in alternated pairs (each goes first
// every other time); an iteration's time is replicgen's, and `ratio` is
// replicgen's total time over soxi's. The goal is a ratio of at most 2.
#include "tests/support/temp_files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kFiles = 300;

// The folder of the tree, removed when the program ends.
const std::string& Root() {
    static testing_support::TempDir root;
    return root.Path();
}

// Runs a program with its output thrown away; false unless it ended with 0.
bool Run(const std::vector<std::string>& args, const std::string& folder, bool headless) {
    std::vector<std::string> env = {"LARKSPUR_HEADLESS=1"};
    if (!headless) env.clear();
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Seconds(const std::vector<std::string>& args, const std::string& folder, bool headless, bool* ok) {
    const auto start = std::chrono::steady_clock::now();
    *ok = Run(args, folder, headless) && *ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The tree: the tool in its program folder, and the sounds below it in
// folders three deep. 26 distinct lengths, 0.5 to 3 s in steps of 0.1 s,
// made once with sox and copied.
bool MakeTree(std::vector<std::string>* files) {
    const std::string program = Root() + "/program";
    const std::string made = Root() + "/made";
    std::string script = "set -e; mkdir -p '" + program + "' '" + made + "'; ln '" REPLICGEN_PATH "' '" + program +
                         "/replicgen' 2>/dev/null || cp '" REPLICGEN_PATH "' '" + program + "/replicgen'\n";
    for (int tenths = 5; tenths <= 30; ++tenths) {
        script += "sox -D -q -n -r 44100 -c 1 '" + made + "/" + std::to_string(tenths) + ".ogg' synth " +
                  std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " sine " +
                  std::to_string(200 + 10 * tenths) + " vol 0.5\n";
    }
    for (int i = 0; i < kFiles; ++i) {
        const std::string folder = program + "/voice" + std::to_string(i % 4) + "/scene" + std::to_string(i % 5) +
                                   "/part" + std::to_string(i % 3);
        const std::string file = folder + "/line" + std::to_string(i) + ".ogg";
        script += "mkdir -p '" + folder + "'; cp '" + made + "/" + std::to_string(5 + i % 26) + ".ogg' '" + file + "'\n";
        files->push_back(file);
    }
    return std::system(script.c_str()) == 0;
}

// The entries replicgen wrote, counted by their line starts.
int Entries(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    int entries = 0, c, last = '\n';
    while ((c = std::fgetc(f)) != EOF) {
        if (last == '\n' && c == '[') ++entries;
        last = c;
    }
    std::fclose(f);
    return entries;
}

void ReplicgenAgainstSoxi(benchmark::State& state) {
    if (std::system("command -v sox >/dev/null 2>&1 && command -v soxi >/dev/null 2>&1") != 0) {
        state.SkipWithError("sox is not installed");
        return;
    }
    std::vector<std::string> files;
    if (!MakeTree(&files)) {
        state.SkipWithError("sox could not make the sounds");
        return;
    }
    const std::string out = Root();
    const std::vector<std::string> tool = {out + "/program/replicgen"};
    std::vector<std::string> soxi = {"soxi", "-D"};
    soxi.insert(soxi.end(), files.begin(), files.end());
    bool ok = true;
    // A first pair that fills the caches, untimed.
    Seconds(tool, out, true, &ok);
    Seconds(soxi, out, false, &ok);
    if (!ok || Entries(out + "/replecs_length.lua") != kFiles) {
        state.SkipWithError("replicgen or soxi did not run");
        return;
    }
    double ours = 0, theirs = 0;
    bool tool_first = true;
    for (auto _ : state) {
        double t = 0;
        if (tool_first) {
            t = Seconds(tool, out, true, &ok);
            theirs += Seconds(soxi, out, false, &ok);
        } else {
            theirs += Seconds(soxi, out, false, &ok);
            t = Seconds(tool, out, true, &ok);
        }
        tool_first = !tool_first;
        ours += t;
        state.SetIterationTime(t);
    }
    if (!ok) {
        state.SkipWithError("replicgen or soxi failed");
        return;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["replicgen_ms"] = 1000 * ours / n;
    state.counters["soxi_ms"] = 1000 * theirs / n;
    state.counters["ratio"] = ours / theirs;
    state.counters["goal_ratio"] = 2;
    state.counters["files"] = kFiles;
}
BENCHMARK(ReplicgenAgainstSoxi)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
