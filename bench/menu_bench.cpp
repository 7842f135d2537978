// The sample game's main menu on the headless engine, run by the engine's own
// loop (input, sound mixed into the null device, update, render) as the game
// runs: one turn of the loop on the settled menu, and a whole screen change
// from the click to the new screen fully entered, at 100 frames a second of
// virtual time.
#include "agame_window.h"
#include "engine/core/engine.h"
#include "iscreen.h"
#include "larkspur_game.h"
#include "lua_support/lua_state.h"
#include "scene_work.h"
#include "tests/support/temp_files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const float kStep = 0.01f;

// The game with its engine callbacks at hand, so the benchmark's own frame
// function can run each turn through them.
class LoopGame : public Game {
public:
    using Game::Game;
    static bool EngineFrame() { return FrameFunc(); }
    static bool EngineRender() { return RenderFunc(); }
};

HGE* g_engine = nullptr;
// Checked before each turn's update: true ends the engine's loop.
std::function<bool()> g_stop;

bool BenchFrame() {
    if (g_stop && g_stop()) return true;
    return LoopGame::EngineFrame();
}

// Runs the engine's loop until `stop` says so.
void RunLoopUntil(std::function<bool()> stop) {
    g_stop = std::move(stop);
    g_engine->System_Start();
    g_stop = nullptr;
}

// One engine and one game for the whole program, started on the sample game
// of the source tree with a temporary player folder, past the splash screen.
Game& MenuGame() {
    static Game* game = nullptr;
    if (game != nullptr) return *game;
    ::setenv("LARKSPUR_HEADLESS", "1", 1);
    ::setenv("LARKSPUR_TIMESTEP", "0.01", 1);
    static testing_support::TempDir playerFolder;
    if (::chdir(LARKSPUR_SOURCE_DIR) != 0) std::abort();
    HGE* hge = hgeCreate(HGE_VERSION);
    g_engine = hge;
    static_cast<engine::Engine*>(hge)->Files().SetProgramFolder(std::string(LARKSPUR_SOURCE_DIR) + "/");
    const std::string player = playerFolder.Path();
    const std::string copy = "cp assets/system/all_user_initial_data/config.ini '" + player + "/config.ini'";
    if (std::system(copy.c_str()) != 0) std::abort();
    hge->System_SetState(HGE_LOGFILE, (player + "/game.log").c_str());
    hge->System_SetState(HGE_INIFILE, (player + "/config.ini").c_str());
    hge->System_SetState(HGE_SCREENWIDTH, 1024);
    hge->System_SetState(HGE_SCREENHEIGHT, 768);
    hge->System_SetState(HGE_USESOUND, true);
    hge->System_SetState(HGE_DONTSUSPEND, true);
    hge->System_SetState(HGE_FRAMEFUNC, BenchFrame);
    hge->System_SetState(HGE_RENDERFUNC, LoopGame::EngineRender);
    if (!hge->System_Initiate()) std::abort();
    game = new LoopGame(hge);
    if (!game->Init()) std::abort();
    // Through the splash screen to the main menu.
    int frames = 0;
    RunLoopUntil([&] {
        if (++frames > 100000) std::abort();
        return AGameWindow::GetCurrentScreen() && AGameWindow::GetCurrentScreen()->GetId() == "g_main_screen";
    });
    return *game;
}

// Turns until only the update work is left; the number of turns it took.
int RunUntilSettled() {
    int frames = 0;
    RunLoopUntil([&] {
        if (std::dynamic_pointer_cast<SceneWorkUpdate>(AGameWindow::TopSceneWork())) return true;
        if (++frames > 100000) std::abort();
        return false;
    });
    return frames;
}

void MainMenuFrame(benchmark::State& state) {
    MenuGame();
    RunUntilSettled();
    RunLoopUntil([&] { return !state.KeepRunning(); });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MainMenuFrame);

// Each change goes from the main menu to the profile or back, as the
// buttons do it: through their click handler.
void ScreenChange(benchmark::State& state) {
    MenuGame();
    RunUntilSettled();
    bool toUser = true;
    int frames = 0;
    for (auto _ : state) {
        lua_State* L = g_luaState;
        lua_getglobal(L, "MenuButtonClick");
        lua_pushstring(L, toUser ? "main_to_user" : "user_back");
        lua_pushnumber(L, 1);
        lua_pushboolean(L, false);
        lua_call(L, 3, 0);
        frames = RunUntilSettled();
        toUser = !toUser;
    }
    state.counters["frames"] = frames;
    state.counters["virtual_seconds"] = frames * kStep;
}
BENCHMARK(ScreenChange)->Unit(benchmark::kMillisecond);

}  // namespace
