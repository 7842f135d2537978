/*
 * Starts programs as child processes, collects what they print, and prepares a private folder to
 * start the game from. The GameFolder constructor puts the binary and, if asked, the assets in
 * place; its two run methods then fill in the environment and hand over to RunProcess. RunProcess
 * forks, reads the child's output on a second thread and polls for its end on the calling one, up
 * to a time limit.
 */
#include "test_support.h"

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env, double timeout_seconds,
                         const std::string& working_folder) {
    ProcessResult result;
    int pipe_fds[2];
    // Close-on-exec keeps these two descriptors out of the started program. The copies that dup2
    // makes on 1 and 2 do not carry the flag, so they survive the exec.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return result;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipe_fds[1], 1);
        ::dup2(pipe_fds[1], 2);
        // Runs in the child, so the test's own environment stays as it was. The final 1 lets these
        // values replace inherited ones.
        for (const auto& [key, value] : env) ::setenv(key.c_str(), value.c_str(), 1);
        // Exit code 126 means the folder could not be entered, 127 below that the program could
        // not be started. _exit skips the exit handlers and buffered output copied from the
        // parent.
        if (!working_folder.empty() && ::chdir(working_folder.c_str()) != 0) ::_exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipe_fds[1]);
    std::atomic<bool> done{false};
    // The pipe must be drained while the child runs: a child that fills it would block in write
    // and not exit. read returns 0 once the last writing end is closed, which is why the parent
    // has closed its own.
    std::thread reader([&] {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<std::size_t>(n));
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_seconds);
    int status = 0;
    for (;;) {
        // WNOHANG returns at once while the child still runs, so the deadline is checked about
        // every 5 ms.
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            result.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The thread appends to result.output, so it must have finished before the result is used and
    // before its descriptor is closed.
    reader.join();
    ::close(pipe_fds[0]);
    done = true;
    if (!result.timed_out && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    return result;
}

// dir_ is declared before program_dir_ and so is ready when this initializer uses it.
GameFolder::GameFolder(bool link_assets) : program_dir_(dir_ / "game") {
    MakeDirs(program_dir_);
    MakeDirs(DataHome());
    const std::string built = std::string(LARKSPUR_GAME_DIR) + "/larkspur";
    if (::link(built.c_str(), Binary().c_str()) != 0) {
        // Another file system: copy instead.
        WriteFile(Binary(), ReadFile(built));
        ::chmod(Binary().c_str(), 0755);
    }
    if (link_assets) {
        LinkSampleAssets();
        const std::string pack = std::string(LARKSPUR_GAME_DIR) + "/assets.dat";
        (void)!::symlink(pack.c_str(), (program_dir_ + "/assets.dat").c_str());
    }
}

void GameFolder::LinkSampleAssets() {
    // The process id tells apart tests in separate processes, the counter folders within one:
    // "Larkspur test 4321-2".
    static int serial = 0;
    title_ = "Larkspur test " + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    const std::string source = std::string(LARKSPUR_SOURCE_DIR) + "/assets";
    // Link everything but the folders on the way to the installation settings.
    const std::vector<std::string> path = {"", "/system", "/system/all_user_initial_data"};
    // Each level becomes a real folder filled with links, except for the one entry that is made
    // here itself. At level 1 that is "all_user_initial_data", at the last level config.ini, which
    // has to be a real file: writing through a link would change the source tree.
    for (std::size_t level = 0; level < path.size(); ++level) {
        const std::string from = source + path[level];
        const std::string to = program_dir_ + "/assets" + path[level];
        MakeDirs(to);
        const std::string keep = level + 1 < path.size() ? path[level + 1].substr(path[level].size() + 1) : "config.ini";
        for (const std::string& name : ListFolder(from)) {
            if (name != keep) (void)!::symlink((from + "/" + name).c_str(), (to + "/" + name).c_str());
        }
    }
    std::string config = ReadFile(source + "/system/all_user_initial_data/config.ini");
    // The newline in the search text ties the match to the start of a line. The replacement runs
    // from after it up to the next newline, so both line ends stay.
    const std::size_t at = config.find("\ntitle=");
    const std::size_t end = config.find('\n', at + 1);
    config.replace(at + 1, end - at - 1, "title=" + title_);
    WriteFile(InitialConfigPath(), config);
}

ProcessResult GameFolder::Run(double game_seconds, std::map<std::string, std::string> env,
                              double timeout_seconds) const {
    // emplace leaves a key that is already there alone, so a test can override each of these
    // defaults through env.
    env.emplace("XDG_DATA_HOME", DataHome());
    env.emplace("LARKSPUR_HEADLESS", "1");
    env.emplace("LARKSPUR_TIMESTEP", "0.01");
    env.emplace("LARKSPUR_QUIT_AFTER", std::to_string(game_seconds));
    return RunProcess(Binary(), {}, env, timeout_seconds, "/");
}

ProcessResult GameFolder::RunOnOwnDisplay(double game_seconds, std::map<std::string, std::string> env,
                                          double timeout_seconds) const {
    // Assigned, not emplaced: this one replaces the caller's value, as the run needs a real
    // window.
    env["LARKSPUR_HEADLESS"] = "0";
    env.emplace("XDG_DATA_HOME", DataHome());
    env.emplace("LARKSPUR_TIMESTEP", "0.01");
    env.emplace("LARKSPUR_QUIT_AFTER", std::to_string(game_seconds));
    std::vector<std::string> args = OwnDisplayOptions();
    args.push_back(Binary());
    return RunProcess("/usr/bin/xvfb-run", args, env, timeout_seconds, "/");
}

std::vector<std::string> GameFolder::OwnDisplayOptions() const {
    ::mkdir(DataHome().c_str(), 0700);
    return {"-a", "-f", DataHome() + "/Xauthority", "-s", "-screen 0 1280x1024x24"};
}

void PinLoadedLibraries() {
    // Named first and opened after: dlopen inside the walk deadlocks with a
    // thread that is loading a library meanwhile (the window's opening thread).
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The main program is listed with an empty name and is skipped.
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // RTLD_NOLOAD loads nothing new and only finds what is still loaded; RTLD_NODELETE then keeps
    // it mapped through later dlclose calls.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace testing_support
