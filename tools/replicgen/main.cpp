// replicgen: measures every Ogg file in the tree of the program's own folder
// through the engine and writes their lengths to replecs_length.lua in the
// current folder, for the game's scripts (GetReplicLength). It takes no
// command line; it starts the engine, but never its main loop. It exits with
// 1 when the file was not written (the engine did not start, or the file
// could not be written), so that a build stops there; a sound that cannot
// be measured is written as 0 and told, and is no failure.
#include "engine/hge.h"
#include "engine/platform/platform.h"
#include "engine_log.h"
#include "lua_file.h"
#include "sound_scan.h"

namespace {

HGE* g_hge = nullptr;

// The main loop never runs; were it started, Escape would end it.
bool FrameFunc() { return g_hge->Input_GetKeyState(HGEK_ESCAPE); }

// The program's folder as the engine gives it, without its trailing '/'.
std::string ProgramFolder() {
    std::string folder = g_hge->Resource_MakePath(nullptr);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

int main() {
    g_hge = hgeCreate(HGE_VERSION);
    g_hge->System_SetState(HGE_FRAMEFUNC, FrameFunc);
    g_hge->System_SetState(HGE_TITLE, "Generate lua file for all replics.");
    g_hge->System_SetState(HGE_WINDOWED, true);
    g_hge->System_SetState(HGE_USESOUND, true);
    g_hge->System_SetState(HGE_SHOWSPLASH, false);

    bool written = false;
    if (!g_hge->System_Initiate()) {
        platform::ShowErrorBox("Error", g_hge->System_GetErrorMessage());
    } else {
        SoundList list;
        EngineLog log(g_hge);
        SoundScan(g_hge, log).CollectAllOggFileNames(ProgramFolder(), list);
        written = GenerateLuaFile("replecs_length.lua", list);
    }

    g_hge->System_Shutdown();
    g_hge->Release();
    return written ? 0 : 1;
}
