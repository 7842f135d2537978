// Program entry: prepares the process, runs the game and turns every failure
// that escapes into the error box. The exit code is 0 after a clean run and
// 1 after a failure that reached the box or the log.
#include "crush.h"
#include "engine/platform/platform.h"
#include "main/failure_window.h"
#include "main/run_game.h"

namespace {

// The system's box, or the game's own window where that box cannot be shown.
void ShowFailure(const std::string& text) {
    platform::DiscardPendingEvents();
    if (platform::ShowErrorBox("Exception", text)) return;
    try {
        ShowFailureWindow("Exception", text);
    } catch (...) {
        // The text is on standard error already.
    }
}

}  // namespace

int main(int, char**) {
    bool failed = false;
    try {
        HGE* hge = hgeCreate(HGE_VERSION);
        CRUSH_ASSERT(hge != NULL, "error");
        const std::string path = platform::ProgramPath();
        CRUSH_ASSERT_TEXT(!path.empty(), "error", "GetModuleFileNameW(0, buffer, MAX_PATH) != 0");
        const std::string dir = path.substr(0, path.find_last_of('/') + 1);
        CRUSH_ASSERT_TEXT(platform::SetWorkingFolder(dir), "error", "SetCurrentDirectoryW(dir.c_str()) != 0");
        failed = !run_game(hge);
    } catch (const std::exception& e) {
        ShowFailure(e.what());
        failed = true;
    } catch (...) {
        ShowFailure("Unknown error");
        failed = true;
    }
    return failed ? 1 : 0;
}
