// Calls of script functions by signature, and the game's share of a frame of
// the bare loop (function keys, the update work, no screen).
#include "agame_window.h"
#include "common/common.h"
#include "common/global_owner.h"
#include "larkspur_game.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "managers/cursor_manager.h"
#include "managers/schedule_event_manager.h"
#include "scene_work.h"
#include "script_api/lua_support/hge_table.h"
#include "tests/support/temp_files.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <sys/stat.h>

namespace {

const char* const kScript = "assets/data/scripts/system/g_user_data.lua";

// A program folder with a user-data script that defines `half`, removed
// when the program ends.
void EnterProgramFolder() {
    static testing_support::TempDir folder;
    static bool done = false;
    if (done) return;
    done = true;
    if (::chdir(folder.Path().c_str()) != 0) std::abort();
    testing_support::WriteFile(folder / kScript, "g_user_data = {}\nfunction half(s) return #s / 2 end\n");
}

// The schedule and cursor managers of the benchmarks, kept to the end of
// the process.
struct BenchObjects {
    GlobalOwner<ScheduleEventManager> schedule{g_scheduleManager};
    GlobalOwner<CursorManager> cursors{g_cursorManager};
};

BenchObjects& Objects() {
    static BenchObjects objects;
    return objects;
}

void SignatureCall(benchmark::State& state) {
    EnterProgramFolder();
    if (g_scheduleManager == nullptr) Objects().schedule.Reset(std::make_unique<ScheduleEventManager>());
    lua_init(hge_register);
    double result = 0;
    for (auto _ : state) {
        lua_call_function("half", "s>d", "abcd", &result);
        lua_pop(g_luaState, 1);
        benchmark::DoNotOptimize(result);
    }
    lua_shutdown();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SignatureCall);

void BareLoopFrame(benchmark::State& state) {
    EnterProgramFolder();
    ::setenv("LARKSPUR_HEADLESS", "1", 1);
    // One engine and one game window for the whole process, with what a
    // frame touches: the common engine pointer, Lua, the cursor manager and
    // the update work.
    static HGE* hge = hgeCreate(HGE_VERSION);
    static Game* game = nullptr;
    if (game == nullptr) {
        game = new Game(hge);
        InitCommon(hge);
        if (g_scheduleManager == nullptr) Objects().schedule.Reset(std::make_unique<ScheduleEventManager>());
        lua_init(hge_register);
        Objects().cursors.Reset(std::make_unique<CursorManager>());
        AGameWindow::PushSceneWork(std::make_shared<SceneWorkUpdate>());
    }
    for (auto _ : state) {
        AGameWindow::HandleHotkeys();
        benchmark::DoNotOptimize(game->Frame(0.01f));
    }
}
BENCHMARK(BareLoopFrame);

}  // namespace
