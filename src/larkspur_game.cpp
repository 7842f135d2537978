#include "larkspur_game.h"

#include "common/common.h"
#include "common/log_text.h"
#include "common/engine_state.h"
#include "common/fade.h"
#include "debug.h"
#include "engine/platform/platform.h"
#include "gui_common_controls/console.h"
#include "gui_common_controls/console_output.h"
#include "helpers/gui/hgegui.h"
#include "helpers/text/hgefont.h"
#include "iscreen.h"
#include "lua_support/fields.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "managers/audio_manager/audio_manager.h"
#include "managers/cursor_manager.h"
#include "managers/resourse_manager.h"
#include "managers/schedule_event_manager.h"
#include "particles/magic/magic_particle_manager.h"
#include "player.h"
#include "scene_work.h"
#include "screens/menu_screens.h"
#include "screens/splash_screen/splash_screen.h"
#include "script_api/lua_support/hge_table.h"


namespace {

const char* const kPackFile = "assets.dat";
const char* const kStaticResources = "assets/data/res/static.res";
const char* const kDynamicResources = "assets/data/res/dynamic.res";
const char* const kMainScreenTable = "g_main_screen";
const char* const kMainScreenScript = "assets/data/scripts/screen_main.lua";

// Deletes a file of the player folder and says so in the log.
void DeleteLogged(const std::string& path) {
    const bool deleted = platform::DeleteFile(path);
    g_hge->System_Log(deleted ? "Deleted %s" : "Could not delete %s", path.c_str());
}

// A version that a player settings file can be trusted to hold: some
// printable text. An empty or garbled one comes from a damaged file.
bool IsReadableVersion(const std::string& version) {
    if (version.empty()) return false;
    for (const char c : version) {
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

}  // namespace

// One owner for each process-wide object the game makes (the system cursor
// animation is the process's, debug.h).
struct GameObjects {
    GlobalOwner<hgeFont> systemFont{g_systemFont};
    GlobalOwner<ScheduleEventManager> schedule{g_scheduleManager};
    GlobalOwner<AudioManager> audio{g_audioManager};
    GlobalOwner<CursorManager> cursors{g_cursorManager};
    GlobalOwner<Player> player{g_player};
    ParticleManagers particles;
    GlobalOwner<ResourseManager> resources{g_resourceManager};
};

Game::Game(HGE* hge) : AGameWindow(hge, "GameWindow"), m_hge(hge), m_objects(std::make_unique<GameObjects>()) {}

Game::~Game() {
    DestroyParticleManagers(m_objects->particles);
    m_objects->resources.Reset();
    lua_shutdown();
    ReleaseDebug(m_objects->systemFont);
    // The audio, cursor and schedule managers and the player go with
    // m_objects, right after this.
}

bool Game::Init() {
    InitCommon(m_hge);
    InitDebug(m_objects->systemFont);
    AttachPack();
    // The magic particle effects (their pictures packed into an atlas) are
    // loaded after the first frame, or at a use before it.
    CreateParticleManagers(m_objects->particles, false);
    // The user-data script that the state runs may already schedule calls.
    if (g_scheduleManager == nullptr) m_objects->schedule.Reset(std::make_unique<ScheduleEventManager>());
    lua_init(hge_register);
    // What the scripts print shows in the console as well.
    ConsoleInstallPrint(g_luaState);
    if (GetConsole() != nullptr) GetConsole()->FitToScreen();
    CreateAudioManager();
    CheckSettingsVersion();

    g_exitHandlerName = m_hge->Ini_GetString("settings", "exit_game_window_handler", g_exitHandlerName.c_str());
    m_splashScript = m_hge->Ini_GetString("splash_screens", "lua_file", "");
    m_splashTable = m_hge->Ini_GetString("splash_screens", "lua_table_name", "");
    m_firstScreenAfterSplash = m_hge->Ini_GetString("splash_screens", "first_screen_id_after_splash_screen", "");

    m_objects->player.Reset(std::make_unique<Player>("Tovan", "1", 0));
    ResourseManager::Init(m_objects->resources, kStaticResources, kDynamicResources);
    const bool splash = StartSplashScreen();
    InitCursor();

    PushSceneWork(std::make_shared<SceneWorkUpdate>());
    if (!splash) {
        MagicParticlesManagerNow();
        LoadMenuScreens();
    }
    CRUSH_ASSERT_TEXT(lua_get_stack() == "", "lua stack is different.", "\"\" == lua_get_stack()");
    return true;
}

void Game::CreateAudioManager() {
    // Made when there is none yet; one made before the game stays its maker's.
    if (g_audioManager == nullptr) {
        m_objects->audio.Reset(std::make_unique<AudioManager>(
            "assets/audio/ambient/", "assets/audio/environmental/", "assets/audio/sound/effects.ini"));
    }
}

bool Game::StartSplashScreen() {
    if (m_splashScript.empty() || !IsFileExists(m_splashScript.c_str())) {
        m_hge->System_Log("No splash screen script '%s': the game starts at its menu.", m_splashScript.c_str());
        return false;
    }
    auto splash = std::make_shared<SplashScreen>(m_hge, m_splashScript, m_splashTable, FirstScreenId());
    m_splashScreen = splash.get();
    AddScreen(splash);
    SetScreenById(m_splashTable);
    return true;
}

std::string Game::FirstScreenId() const {
    return m_firstScreenAfterSplash.empty() ? kMainScreenTable : m_firstScreenAfterSplash;
}

void Game::LoadMenuScreens() {
    // A program folder without the menus (a bare installation) starts with
    // no screen.
    if (!IsFileExists(kMainScreenScript)) return;
    AddMenuScreens(m_hge);
    const std::string first = FirstScreenId();
    SetScreenById(first);
    if (!GetCurrentScreen()) CRUSH("no screen " + first + " to start the game at.");
    g_cursorManager->Hide(false);
    // The menu comes in as at the end of a screen change: its controls slide
    // to their places (they wait at their enter start until then) while the
    // picture fades in from black.
    SetFadeActive(true);
    SetFadeAlpha(0xFF000000);
    PushSceneWork(std::make_shared<SceneWorkAnimationEnter>());
    PushSceneWork(std::make_shared<SceneWorkUpdateFadeIn>());
    PushSceneWork(std::make_shared<SceneWorkLoadResources>(GetCurrentScreen(), first, ""));
}

void Game::InitCursor() {
    // Made when there is none yet; one made before the game stays its maker's.
    if (g_cursorManager == nullptr) m_objects->cursors.Reset(std::make_unique<CursorManager>());
    g_cursorManager->Add(std::make_shared<Helpers::Cursor>("default", g_systemCursor, 5.0f));
    g_cursorManager->Select("default");
    g_cursorManager->ShowSystem(!StrToBool(m_hge->Ini_GetString("settings", "use_system_cursor", "false")));
    g_cursorManager->Hide(true);
}

std::string Game::ReadInitialSetting(const char* section, const char* key, const char* def) {
    const std::string current = HGE_GetStateString(g_hge, HGE_INIFILE);
    g_hge->System_SetState(HGE_INIFILE, kInitialConfigPath);
    const std::string value = g_hge->Ini_GetString(section, key, def);
    g_hge->System_SetState(HGE_INIFILE, current.c_str());
    return value;
}

void Game::AttachPack() {
    const std::string warning = InitialSettingsWarning(kPackFile);
    if (!warning.empty()) g_hge->System_Log("%s", warning.c_str());
    // The pass phrase is the installation's; without one the pack is plain.
    const std::string password = ReadInitialSetting("game", "pack_password", "");
    g_hge->Resource_AttachPack(kPackFile, password.empty() ? nullptr : password.c_str());
}

void Game::CheckSettingsVersion() {
    const std::string userVersion = g_hge->Ini_GetString("game", "version", "");
    g_trophiesFlag = StrToBool(ReadInitialSetting("settings", "trophies", "true"));
    g_moreGamesFlag = StrToBool(ReadInitialSetting("settings", "more_games", "true"));
    const std::string installVersion = ReadInitialSetting("game", "version", "");

    if (!IsReadableVersion(userVersion) && IsReadableVersion(installVersion)) {
        // A damaged settings file says nothing about the saves: they stay,
        // and the settings take the installation's version from now on.
        g_hge->System_Log("The player settings have no readable version ('%s'): the saves are kept and the "
                          "settings take version %s.",
                          EscapedForLog(userVersion).c_str(), installVersion.c_str());
        g_hge->Ini_SetString("game", "version", installVersion.c_str());
    } else if (userVersion != installVersion) {
        const std::string folder = GetUserDataPath(HGE_GetStateString(g_hge, HGE_TITLE));
        // The names are collected first: deleting while enumerating would
        // change what the enumeration walks.
        std::vector<std::string> tables;
        for (const char* name = g_hge->Resource_EnumFiles((folder + "*.tbl").c_str()); name != nullptr;
             name = g_hge->Resource_EnumFiles()) {
            tables.push_back(name);
        }
        g_hge->System_Log("Settings version %s replaces %s: the saved tables and settings are deleted.",
                          installVersion.c_str(), userVersion.c_str());
        for (const std::string& name : tables) DeleteLogged(folder + name);
        DeleteLogged(folder + "config.ini");
        if (!platform::CopyFileOverwrite(kInitialConfigPath, folder + "config.ini")) {
            CRUSH(SettingsCopyFailure(folder + "config.ini"));
        }
        // Read again: the player's settings are the fresh copy now.
        g_hge->System_SetState(HGE_INIFILE, HGE_GetStateString(g_hge, HGE_INIFILE).c_str());
    }
    g_hge->System_Log("Config version: %s", installVersion.c_str());
}

bool Game::Frame(float dt) {
    if (m_frames < 2 && ++m_frames == 2) MagicParticlesManagerNow();
    g_cursorManager->SetOverDialog(false);
    const std::shared_ptr<ISceneWork> work = TopSceneWork();
    // A work may push others while it runs; the one that ran is the one removed.
    if (work && work->Do(dt)) PopSceneWork(work);
    return g_closeWindow;
}

bool Game::Render() {
    const std::shared_ptr<IScreen> screen = GetCurrentScreen();
    if (!screen) return false;
    m_hge->Gfx_BeginScene();
    m_hge->Gfx_Clear(0);
    screen->Render();
    if (GetConsole() != nullptr && GetConsole()->IsOpen()) GetWindowGui()->Draw();
    g_cursorManager->Render();
    m_hge->Gfx_EndScene();
    return false;
}
