#include "main/run_game.h"

#include "agame_window.h"
#include "common/common.h"
#include "process_state.h"
#include "crush.h"
#include "engine/platform/single_instance.h"
#include "larkspur_game.h"

#include <cstdio>
#include <memory>

bool run_game(HGE* hge) {
    CRUSH_ASSERT(hge != NULL, "error");
    try {
        hge->System_SetState(HGE_INIFILE, kInitialConfigPath);
        g_gameTitle = hge->Ini_GetString("game", "title", "no title...");
        platform::SingleInstance instance(g_gameTitle);
        if (instance.OtherCopyFound()) {
            // No log file is opened for this copy: standard error says why it ends.
            std::fprintf(stderr, "%s\n", instance.Report(g_gameTitle).c_str());
        } else {
            std::unique_ptr<Game> game(new Game(hge));
            game->Start(g_gameTitle);
        }
    } catch (const std::exception& e) {
        hge->System_Log("%s", EscapeBackslashes(e.what()).c_str());
        hge->System_Shutdown();
        hge->Release();
        throw;
    } catch (...) {
        hge->System_Log("unknown error.");
        hge->System_Shutdown();
        hge->Release();
        return false;
    }
    // The game is gone: what it left in the process-wide objects goes too,
    // before the engine they may hold. (After a failure they stay: the
    // failure window takes the engine that the system cursor still holds.)
    ResetProcessState();
    hge->System_Shutdown();
    hge->Release();
    return true;
}
