// The start of the built game, headless, up to the first frame of its splash
// screen: the program is started on the sample game with a virtual clock
// that ends it after that one frame (update and render), so each time is
// the whole start, the first frame and the shutdown (an upper bound of the
// start-up time). The player folder is made by a run before the timed ones.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

char g_home[] = "/tmp/larkspur-splash-bench-XXXXXX";

void RemoveHome() {
    const std::string command = std::string("rm -rf '") + g_home + "'";
    (void)!std::system(command.c_str());
}

// Runs the game for one frame; false when it did not end well.
bool RunOneFrame() {
    const std::string binary = std::string(LARKSPUR_GAME_DIR) + "/larkspur";
    std::vector<std::string> env = {"XDG_DATA_HOME=" + std::string(g_home), "LARKSPUR_HEADLESS=1",
                                    "LARKSPUR_TIMESTEP=0.01", "LARKSPUR_QUIT_AFTER=0.01"};
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StartToFirstSplashFrame(benchmark::State& state) {
    if (!::mkdtemp(g_home)) std::abort();
    std::atexit(RemoveHome);
    if (!RunOneFrame()) {
        state.SkipWithError("the game did not run");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!RunOneFrame()) {
            state.SkipWithError("the game did not run");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["goal_ms"] = 300;
}
BENCHMARK(StartToFirstSplashFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
