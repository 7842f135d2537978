// The start of the built game in its real window (on the display given, as
// run_bench.sh gives a virtual one), with its sound device, up to its first
// presented frame: the time from starting the process until its first
// SDL_GL_SwapWindow returns, taken by the preloaded first-swap shim, which
// then ends the program. A run counts only when its log shows that the
// splash screen was reached. The player folder is made by a run before the
// timed ones.
#include "tests/support/temp_files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The player's data home, removed when the program ends.
const std::string& Home() {
    static testing_support::TempDir home;
    return home.Path();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Starts the game and returns the milliseconds to its first presented frame;
// a negative number, with `why`, when it did not get there or the splash was
// not reached.
double RunToFirstFrame(std::string* why) {
    const std::string home = Home();
    const std::string log_path = home + "/Tarsel/Larkspur/game.log";
    const std::string out = home + "/first_swap.txt";
    std::remove(out.c_str());
    std::remove(log_path.c_str());
    const std::string binary = std::string(LARKSPUR_GAME_DIR) + "/larkspur";
    const long long t0 = MonotonicNs();
    std::vector<std::string> env = {"XDG_DATA_HOME=" + home, "LARKSPUR_HEADLESS=0",
                                    "LD_PRELOAD=" + std::string(LARKSPUR_FIRST_SWAP_SHIM),
                                    "FIRST_SWAP_OUT=" + out, "FIRST_SWAP_EXIT=1",
                                    "FIRST_SWAP_T0_NS=" + std::to_string(t0), "LARKSPUR_QUIT_AFTER=20"};
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string(*e).rfind("LARKSPUR_", 0) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        *why = "the game did not start";
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *why = "the game did not end well";
        return -1;
    }
    const std::string first = ReadAll(out);
    if (first.empty()) {
        *why = "no frame was presented";
        return -1;
    }
    const std::string log = ReadAll(log_path);
    if (log.find("\nSplash ") == std::string::npos) {
        *why = "the log does not show the splash screen: " + log_path;
        return -1;
    }
    return std::atof(first.c_str());
}

void StartToFirstSplashFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run_bench.sh gives a virtual one)");
        return;
    }
    std::string why;
    if (RunToFirstFrame(&why) < 0) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        const double ms = RunToFirstFrame(&why);
        if (ms < 0) {
            state.SkipWithError(why.c_str());
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(StartToFirstSplashFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
