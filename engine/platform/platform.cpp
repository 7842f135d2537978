/*
 * Wraps the POSIX and SDL calls the engine needs and reports failure through the return value:
 * false, 0 or an empty string. The display, clipboard and event-queue functions first ask whether
 * SDL's subsystem is running, so they can be called before it starts. Closing by signal works
 * through two shared flags: the handler set by InstallCloseSignals counts signals, and the game
 * polls TakeCloseSignal to learn of the first.
 */
#include "engine/platform/platform.h"

#include "engine/platform/run_options.h"
#include "engine/system/file_util.h"

#include <SDL.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

std::string ProgramPath() {
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    // readlink writes no terminating zero, so the length has to come from n.
    return std::string(buffer, static_cast<std::size_t>(n));
}

bool SetWorkingFolder(const std::string& folder) { return !folder.empty() && ::chdir(folder.c_str()) == 0; }

bool PathExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool CreateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    struct stat st;
    // errno is tested before stat can overwrite it. EEXIST also comes up for a plain file of that
    // name, hence the folder test.
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ApplicationDataFolder() {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and HOME used, so the result doesn't hang on the working
    // folder.
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return std::string();
        base = std::string(home) + "/.local/share";
    }
    // Create every missing folder on the way.
    for (std::size_t pos = 1; pos <= base.size(); ++pos) {
        // mkdir makes one level at a time, so each prefix is made in turn: /home, /home/u,
        // /home/u/.local, /home/u/.local/share. CreateFolder accepts those already there, and
        // starting at 1 skips the root.
        if (pos == base.size() || base[pos] == '/') {
            if (!CreateFolder(base.substr(0, pos))) return std::string();
        }
    }
    return base;
}

bool IsWritableFolder(const std::string& folder) {
    std::string probe = folder;
    if (probe.empty() || probe.back() != '/') probe += '/';
    probe += ".write-test-XXXXXX";
    // Making a real file also catches a read-only mount, which permission bits don't show. mkstemp
    // writes the chosen name into probe, which the unlink then needs.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool IsWritableFile(const std::string& path) {
    // Without O_CREAT or O_TRUNC the check neither makes the file nor changes its contents.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::string SafeFolderName(const std::string& title) {
    std::string name = title;
    for (char& c : name) {
        // Where char is signed, UTF-8 bytes would be negative and fall under 0x20; as unsigned
        // they are kept.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) c = '_';
    }
    // "." and ".." would name existing folders; they become "_." and "_..", and an empty title
    // "_".
    if (name.find_first_not_of('.') == std::string::npos) name = "_" + name;
    return name;
}

bool CopyFileOverwrite(const std::string& from, const std::string& to) {
    std::string data;
    return engine::ReadWholeFile(from, &data) && engine::WriteFileAtomically(to, data);
}

bool DeleteFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

namespace {

// Only the handler writes this counter and only TakeCloseSignal writes the flag below, so neither
// can undo the other's change.
volatile std::sig_atomic_t g_close_signals = 0;
volatile std::sig_atomic_t g_close_taken = 0;

void OnCloseSignal(int signal_number) {
    // The old value is compared: the first signal sees 0 and returns, the second sees 1 and goes
    // on. SIGINT and SIGTERM share the count, so one of each is enough.
    if (g_close_signals++ == 0) return;
    // Second signal: the game did not close. The log is written line by line
    // and flushed, so nothing is lost by ending here; only async-signal-safe
    // calls below.
    static const char kText[] = "Second close signal: the game ends at once.\n";
    (void)!::write(STDERR_FILENO, kText, sizeof kText - 1);
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
    ::_exit(128 + signal_number);
}

}  // namespace

void InstallCloseSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool TakeCloseSignal() {
    if (g_close_signals == 0 || g_close_taken) return false;
    g_close_taken = 1;
    return true;
}

int DisplayRefreshRate() {
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetCurrentDisplayMode(0, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

namespace {

bool g_debug_output_silenced = false;

// A debugger (or another tracer) is attached: the status file names its process.
bool DebuggerAttached() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return false;
    bool attached = false;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        // The 10 is the length of "TracerPid:"; the number after it is 0 when no process is
        // tracing.
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            attached = std::atol(line + 10) != 0;
            break;
        }
    }
    std::fclose(status);
    return attached;
}

}  // namespace

void DebugOutput(const std::string& text) {
    // The flag comes first, so silenced runs don't open the status file. Otherwise it is read on
    // every call, which notices a debugger attached later.
    if (g_debug_output_silenced || !DebuggerAttached()) return;
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

void SilenceDebugOutput() { g_debug_output_silenced = true; }

bool ShowErrorBox(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    const RunOptions options = ReadRunOptions();
    // Tested before system_error_box: without a display, the text on standard error counts as
    // shown, and the caller isn't sent to draw a window.
    if (options.headless) return true;
    if (!options.system_error_box) return false;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0) return true;
    std::fprintf(stderr, "The message box could not be shown: %s\n", SDL_GetError());
    std::fflush(stderr);
    return false;
}

void DiscardPendingEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

bool ClipboardText(std::string* utf8) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return false;
    char* text = SDL_GetClipboardText();
    if (!text) return false;
    *utf8 = text;
    // The text is SDL's allocation, so it is copied out first and then freed with SDL_free.
    SDL_free(text);
    return true;
}

bool Launch(const std::string& target) {
    if (target.empty()) return false;
    char opener[] = "xdg-open";
    // argv wants writable strings, hence the copy. The target stays one argument, so spaces and
    // quotes in it need no escaping.
    std::string arg = target;
    char* argv[] = {opener, arg.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
    // The opener hands over to the desktop and ends soon; reap it so no
    // zombie stays behind.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // posix_spawnp can succeed even though the program couldn't be run; the child then exits with
    // 127, which this test turns into false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool PrimaryDisplaySize(int* width, int* height) {
    SDL_DisplayMode mode;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    *width = mode.w;
    *height = mode.h;
    return true;
}

}  // namespace platform
