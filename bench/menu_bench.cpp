// The sample game's main menu on the headless engine: one frame (update and
// render) of the settled menu, and a whole screen change from the click to
// the new screen fully entered, at 100 frames a second of virtual time.
#include "agame_window.h"
#include "engine/core/engine.h"
#include "iscreen.h"
#include "larkspur_game.h"
#include "lua_support/lua_state.h"
#include "scene_work.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const float kStep = 0.01f;
char g_player[] = "/tmp/larkspur-menu-bench-XXXXXX";

void RemovePlayerFolder() {
    const std::string command = std::string("rm -rf '") + g_player + "'";
    (void)!std::system(command.c_str());
}

// One engine and one game for the whole program, started on the sample game
// of the source tree with a player folder in /tmp, past the splash screen.
Game& MenuGame() {
    static Game* game = nullptr;
    if (game != nullptr) return *game;
    ::setenv("LARKSPUR_HEADLESS", "1", 1);
    if (!::mkdtemp(g_player) || ::chdir(LARKSPUR_SOURCE_DIR) != 0) std::abort();
    std::atexit(RemovePlayerFolder);
    HGE* hge = hgeCreate(HGE_VERSION);
    static_cast<engine::Engine*>(hge)->Files().SetProgramFolder(std::string(LARKSPUR_SOURCE_DIR) + "/");
    const std::string player = g_player;
    const std::string copy = "cp assets/system/all_user_initial_data/config.ini '" + player + "/config.ini'";
    if (std::system(copy.c_str()) != 0) std::abort();
    hge->System_SetState(HGE_LOGFILE, (player + "/game.log").c_str());
    hge->System_SetState(HGE_INIFILE, (player + "/config.ini").c_str());
    hge->System_SetState(HGE_SCREENWIDTH, 1024);
    hge->System_SetState(HGE_SCREENHEIGHT, 768);
    hge->System_SetState(HGE_USESOUND, false);
    if (!hge->System_Initiate()) std::abort();
    game = new Game(hge);
    if (!game->Init()) std::abort();
    // Through the splash screen to the main menu.
    for (int frames = 0; !AGameWindow::GetCurrentScreen() ||
                         AGameWindow::GetCurrentScreen()->GetId() != "g_main_screen";
         ++frames) {
        game->Frame(kStep);
        game->Render();
        if (frames > 100000) std::abort();
    }
    return *game;
}

// Frames until only the update work is left; the number of frames it took.
int RunUntilSettled(Game& game) {
    int frames = 0;
    while (!std::dynamic_pointer_cast<SceneWorkUpdate>(AGameWindow::TopSceneWork())) {
        game.Frame(kStep);
        game.Render();
        if (++frames > 100000) std::abort();
    }
    return frames;
}

void MainMenuFrame(benchmark::State& state) {
    Game& game = MenuGame();
    RunUntilSettled(game);
    for (auto _ : state) {
        game.Frame(kStep);
        game.Render();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MainMenuFrame);

// Each change goes from the main menu to the profile or back, as the
// buttons do it: through their click handler.
void ScreenChange(benchmark::State& state) {
    Game& game = MenuGame();
    RunUntilSettled(game);
    bool toUser = true;
    int frames = 0;
    for (auto _ : state) {
        lua_State* L = g_luaState;
        lua_getglobal(L, "MenuButtonClick");
        lua_pushstring(L, toUser ? "main_to_user" : "user_back");
        lua_pushnumber(L, 1);
        lua_pushboolean(L, false);
        lua_call(L, 3, 0);
        frames = RunUntilSettled(game);
        toUser = !toUser;
    }
    state.counters["frames"] = frames;
    state.counters["virtual_seconds"] = frames * kStep;
}
BENCHMARK(ScreenChange)->Unit(benchmark::kMillisecond);

}  // namespace
