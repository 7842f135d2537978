#include "process_state.h"

#include "common/common.h"
#include "common/developer_mode_flag.h"
#include "common/fade.h"
#include "common/game_settings.h"
#include "helpers/gfx/hgeanimation.h"
#include "lua_support/event_listener.h"
#include "lua_support/guard.h"
#include "lua_support/lua_state.h"
#include "lua_support/trophy_objects.h"
#include "screen_registry.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

// What the pointers below name is declared by their users; the pointers own
// nothing.
class AudioManager;
class CursorManager;
class hgeFont;
class hgeParticlePool;
class MagicParticlesManager;
class Player;
class ResourseManager;
class ScheduleEventManager;

namespace {

// Start values that ResetProcessState puts back.
const char* const kExitHandlerName = "CloseGameWindowHandler";
constexpr float kFadeSeconds = 1.0f;
constexpr int kServerTimeOutSeconds = 5;
constexpr int kFirstScheduledId = 1;

}  // namespace

// The engine and key names (common.h).
HGE* g_hge = nullptr;
std::vector<std::string> g_keyNames;

// The game window (agame_window.h) and its settings (game_settings.h).
GameWindowStatics g_gameWindowStatics;
std::string g_userDataPath;
const std::string g_logFileName = "game.log";
const std::string g_iniFileName = "config.ini";
std::string g_gameTitle;
bool g_closeWindow = false;
std::string g_exitHandlerName = kExitHandlerName;
bool g_trophiesFlag = true;
bool g_moreGamesFlag = true;
bool g_developerMode = false;  // developer_mode_flag.h

// The screens, the history and the scene works (screen_registry.h).
std::list<std::shared_ptr<IScreen>> g_screens;
std::vector<std::shared_ptr<IScreen>> g_prevScreens;
std::shared_ptr<IScreen> g_currentScreen;
std::shared_ptr<IScreen> g_oldScreen;
std::shared_ptr<IScreen> g_nextScreen;
std::string g_nextScreenId;
std::string g_fadeMode;
std::vector<std::shared_ptr<ISceneWork>> g_sceneWorks;

// The screen fade (fade.h).
float g_fadeTime = kFadeSeconds;
FadeTimer g_fadeTimer = FadeTimer::Started(kFadeSeconds);
DWORD g_fadeAlpha = 0;
bool g_fadeActive = false;

// The scripts: the Lua state (lua_state.h), the scheduled callback running
// (guard.h), the script listeners (event_listener.h) and the trophy objects
// (trophy_objects.h), the logger made before the sender and gone after it.
lua_State* g_luaState = nullptr;
std::string g_runningScheduledCallback;
std::list<std::shared_ptr<LuaEventListener>> g_luaEventListeners;
Logger g_trophyLogger;
HallOfFameData g_hallOfFameData;
TrophySender g_trophySender;
int g_serverTimeOut = kServerTimeOutSeconds;

// The player (player.h), the managers (managers/*.h, magic_particle_manager.h)
// and the debug resources (debug.h).
Player* g_player = nullptr;
AudioManager* g_audioManager = nullptr;
CursorManager* g_cursorManager = nullptr;
ResourseManager* g_resourceManager = nullptr;
ScheduleEventManager* g_scheduleManager = nullptr;
MagicParticlesManager* g_magicParticlesManager = nullptr;
hgeParticlePool* g_particleManager = nullptr;
hgeFont* g_systemFont = nullptr;
hgeAnimation* g_systemCursor = nullptr;
int g_debugInitCount = 0;

// The items (items/*.h).
ItemCommonData g_itemCommonData;
std::vector<std::shared_ptr<InteractiveItem>> g_panelItems;

// The ids of controls and of scheduled calls, and the console's output.
int g_nextControlId = kFirstAutomaticControlId;
int g_nextScheduledId = kFirstScheduledId;
std::string g_consoleOutput;

GlobalOwner<hgeAnimation>& SystemCursorOwner() {
    static GlobalOwner<hgeAnimation> owner(g_systemCursor);
    return owner;
}

void UseEngine(HGE* hge) {
    g_hge = hge;
    g_gameWindowStatics.hge = hge;
}

void ResetProcessState() {
    ScreenRegistry::Clear();
    g_panelItems.clear();
    g_itemCommonData = ItemCommonData();
    g_nextScreenId.clear();
    g_fadeMode.clear();
    g_fadeTimer = FadeTimer::Started(kFadeSeconds);
    g_fadeAlpha = 0;
    g_fadeActive = false;
    g_fadeTime = kFadeSeconds;
    g_userDataPath.clear();
    g_exitHandlerName = kExitHandlerName;
    g_closeWindow = false;
    g_gameTitle.clear();
    g_trophiesFlag = true;
    g_moreGamesFlag = true;
    g_developerMode = false;
    g_luaEventListeners.clear();
    g_runningScheduledCallback.clear();
    // A send still running goes on, with its own copy of the data; the
    // sender then stays as it is.
    g_trophySender.Rearm();
    g_hallOfFameData.Clear();
    g_serverTimeOut = kServerTimeOutSeconds;
    lua_shutdown();
    g_consoleOutput.clear();
    if (g_scheduleManager == nullptr) g_nextScheduledId = kFirstScheduledId;
    if (g_gameWindowStatics.window == nullptr) {
        g_gameWindowStatics.hge = nullptr;
        g_gameWindowStatics.counter = 0;
        g_hge = nullptr;
        g_keyNames.clear();
        g_nextControlId = kFirstAutomaticControlId;
        SystemCursorOwner().Reset();
        g_debugInitCount = 0;
    }
}
