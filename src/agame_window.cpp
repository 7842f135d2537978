/*
 * Sets up the engine for the game and turns its callbacks into calls on the one window object.
 * Start prepares the player folder, log and settings first, because the engine states set
 * afterwards read from those settings, and then runs the main loop. Each frame updates the cursor,
 * hotkeys and console before the derived class's Frame. The static callbacks find the window
 * through ms_gameWindow, which the constructor sets and the destructor clears.
 */
#include "agame_window.h"

#include "common/common.h"
#include "common/engine_state.h"
#include "common/fade.h"
#include "process_state.h"
#include "common/volume_setting.h"
#include "crush.h"
#include "engine/hge_util.h"
#include "engine/platform/platform.h"
#include "gui_common_controls/console.h"
#include "helpers/gui/hgegui.h"
#include "iscreen.h"
#include "lua_support/global_function.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"
#include "lua_support/run_bound.h"
#include "managers/cursor_manager.h"
#include "player.h"
#include "scene_work.h"
#include "script_api/lua_support/hge_table.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

// These are references to process-wide storage, so assigning to one of them changes the shared
// object itself.
HGE*& AGameWindow::ms_hge = g_gameWindowStatics.hge;
AGameWindow*& AGameWindow::ms_gameWindow = g_gameWindowStatics.window;
int& AGameWindow::counter = g_gameWindowStatics.counter;


namespace {
// The program's icon resource number.
const char* const kIconResource = "104";
}  // namespace

std::string AGameWindow::InitialSettingsPath() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(kInitialConfigPath, error);
    // The error_code form does not throw; when the path cannot be made absolute, the relative one
    // is reported instead.
    return error ? kInitialConfigPath : path.string();
}

std::string AGameWindow::InitialSettingsProblem() {
    const std::string file = "the installation's settings file '" + InitialSettingsPath() + "'";
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(kInitialConfigPath, error);
    if (!std::filesystem::exists(status)) return file + " is missing";
    // A folder is told apart before the read is tried, so the message can give the precise reason.
    if (std::filesystem::is_directory(status)) return file + " cannot be read (it is a folder)";
    std::string text;
    if (!engine::ReadWholeFile(kInitialConfigPath, &text)) return file + " cannot be read";
    return "";
}

std::string AGameWindow::InitialSettingsWarning(const std::string& packFile) {
    const std::string file = "the installation's settings file '" + InitialSettingsPath() + "'";
    std::string what = InitialSettingsProblem();
    std::string text;
    const bool read = what.empty() && engine::ReadWholeFile(kInitialConfigPath, &text);
    // An unreadable file counts as lacking the title too, so the defaults listed at the end cover
    // that case. The password is missed only when the pack exists.
    const bool noTitle = !read || !engine::IniLookup(text, "game", "title");
    const bool noPassword = (!read || !engine::IniLookup(text, "game", "pack_password")) && IsFileExists(packFile);
    // Without any section both keys are missing as well; this test comes first so that the broader
    // fault is the one named.
    if (read && engine::IniSectionNames(text).empty()) {
        what = file + " holds no settings (no [section] line)";
    } else if (read && (noTitle || noPassword)) {
        what = file + " has no " +
               (noTitle && noPassword ? "title or pack_password" : noTitle ? "title" : "pack_password") +
               " in section [game]";
    }
    // With a readable file that has a title but no password beside an existing pack, the text says
    // it has no pack_password in section [game], and only the pass phrase default is added.
    if (what.empty()) return "";
    std::string taken;
    if (noTitle) taken += "; the game is called 'no title...'";
    if (noPassword) taken += "; the pack " + packFile + " is opened without a pass phrase";
    return "WARNING: " + what + ": every setting missing there takes its default" + taken + ".";
}

std::string AGameWindow::SettingsCopyFailure(const std::string& target) {
    // The source file is examined first; the target is blamed only when the source turns out to be
    // readable.
    std::string why = InitialSettingsProblem();
    if (why.empty()) why = "the copy cannot be written to '" + target + "'";
    // The reason now starts a sentence, so "the copy" becomes "The copy". The cast keeps toupper
    // defined for bytes above 127.
    why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    return "can't copy config.ini to user folder. " + why + ".";
}

AGameWindow::AGameWindow(HGE* hge, const std::string& name)
    : Object(name), m_windowGui(std::make_unique<hgeGUIContainer>()) {
    // Raised before the check, so the first window sees 1 and another one built while that count
    // stands fails the assertion.
    ++counter;
    CRUSH_ASSERT(counter == 1, "second initialization of AGameWindow.");
    CRUSH_ASSERT(hge != NULL, "Null pointer: hge - initialization of AGameWindow.");
    ms_hge = hge;
    ms_gameWindow = this;
    auto console = std::make_unique<Console>();
    console->SetCompleter(lua_api_names_containing);
    // The plain pointer is taken before release hands the console to the container, and serves
    // GetConsole from then on.
    m_console = console.get();
    m_windowGui->AddControl(console.release());   // the container owns its controls
}

AGameWindow::~AGameWindow() {
    // Runs while ms_gameWindow and ms_hge are still set; they are cleared only afterwards.
    Clear();
    ms_gameWindow = nullptr;
    // The engine is released right after its window: no pointer is left
    // naming it.
    if (g_hge == ms_hge) g_hge = nullptr;
    ms_hge = nullptr;
}

void AGameWindow::HandleHotkeys() {
    static const struct {
        int key;
        const char* handler;
    } kHotkeys[] = {
        {HGEK_ESCAPE, "escape_button_push"}, {HGEK_F1, "f1_button_push"},   {HGEK_F2, "f2_button_push"},
        {HGEK_F3, "f3_button_push"},         {HGEK_F4, "f4_button_push"},   {HGEK_F5, "f5_button_push"},
        {HGEK_F6, "f6_button_push"},         {HGEK_F7, "f7_button_push"},   {HGEK_F8, "f8_button_push"},
        {HGEK_F9, "f9_button_push"},         {HGEK_F10, "f10_button_push"}, {HGEK_F11, "f11_button_push"},
        {HGEK_F12, "f12_button_push"},
    };
    // A frame in which the console key is released calls no hotkey handler.
    if (ms_hge->Input_KeyUp(HGEK_GRAVE)) return;
    const std::shared_ptr<IScreen> screen = GetCurrentScreen();
    if (screen && screen->GetId() == kSplashScreenId) return;
    // Table order decides and one handler runs per frame: if Escape and F1 are released together,
    // only Escape's is called.
    for (const auto& hotkey : kHotkeys) {
        if (ms_hge->Input_KeyUp(hotkey.key)) {
            lua_call_function(hotkey.handler, "");
            return;
        }
    }
}

void AGameWindow::HandleConsoleKey() {
    Console* console = ms_gameWindow != nullptr ? ms_gameWindow->GetConsole() : nullptr;
    if (console == nullptr) return;
    if (ms_hge->Input_KeyUp(HGEK_GRAVE)) {
        // An open console always closes here, whatever the mode; a closed one opens only in
        // developer mode.
        console->SetOpen(!console->IsOpen() && g_developerMode);
    } else if (console->IsOpen() && !g_developerMode) {
        console->SetOpen(false);
    }
}

void AGameWindow::DrainInputEvents() {
    hgeInputEvent event;
    while (g_hge->Input_GetEvent(&event)) {
    }
}

void AGameWindow::Start(const std::string& title) {
    CRUSH_ASSERT_TEXT(ms_hge != NULL, "assert", "ms_hge != NULL");
    g_hge = ms_hge;
    ms_hge->System_SetState(HGE_SHOWSPLASH, false);

    g_userDataPath = GetUserDataPath(title);
    // Saves, settings and the log all go here: a folder or log that cannot be
    // written is a failure now, not lost progress later.
    if (!platform::IsWritableFolder(g_userDataPath)) CRUSH("can't write to the player folder '" + g_userDataPath + "'.");
    ms_hge->System_SetState(HGE_LOGFILE, (g_userDataPath + g_logFileName).c_str());
    if (!platform::IsWritableFile(g_userDataPath + g_logFileName)) {
        CRUSH("can't write the log file '" + g_userDataPath + g_logFileName + "'.");
    }
    // Must precede the Ini_GetString calls below, which read from the file named here.
    ms_hge->System_SetState(HGE_INIFILE, (g_userDataPath + g_iniFileName).c_str());
    // The installation's settings are copied only when the player has no settings file, so an
    // existing one is never overwritten here.
    if (!platform::PathExists(g_userDataPath + g_iniFileName)) {
        const std::string target = GetUserDataPath(title) + "config.ini";
        if (!platform::CopyFileOverwrite(kInitialConfigPath, target)) CRUSH(SettingsCopyFailure(target));
    }

    ms_hge->System_SetState(HGE_FRAMEFUNC, &AGameWindow::FrameFunc);
    ms_hge->System_SetState(HGE_RENDERFUNC, &AGameWindow::RenderFunc);
    ms_hge->System_SetState(HGE_EXITFUNC, &AGameWindow::ExitFunc);
    ms_hge->System_SetState(HGE_FOCUSLOSTFUNC, &AGameWindow::FocusLostFunc);
    ms_hge->System_SetState(HGE_FOCUSGAINFUNC, &AGameWindow::FocusGainFunc);
    ms_hge->System_SetState(HGE_GFXRESTOREFUNC, &AGameWindow::GfxRestoreFunc);

    ms_hge->System_SetState(HGE_TITLE, title.c_str());
    // The setting is stored as full screen and the engine wants the opposite; a missing entry
    // means full screen.
    ms_hge->System_SetState(HGE_WINDOWED, !StrToBool(ms_hge->Ini_GetString("settings", "full_screen", "true")));
    ms_hge->Ini_GetString("settings", "icon_path", "");
    ms_hge->System_SetState(HGE_ICON, kIconResource);
    ms_hge->System_SetState(HGE_SCREENWIDTH, 1024);
    ms_hge->System_SetState(HGE_SCREENHEIGHT, 768);
    ms_hge->System_SetState(HGE_SCREENBPP, 32);
    ms_hge->System_SetState(HGE_ZBUFFER, false);
    ms_hge->System_SetState(HGE_HIDEMOUSE, true);
    ms_hge->System_SetState(HGE_DONTSUSPEND, false);
    ms_hge->System_SetState(HGE_FPS, 0);
    ms_hge->System_SetState(HGE_TEXTUREFILTER, true);
    ms_hge->System_SetState(HGE_USESOUND, true);
    ms_hge->System_SetState(HGE_FXVOLUME, ReadVolumeSetting(ms_hge, "effect_volume", 75));
    ms_hge->System_SetState(HGE_MUSVOLUME, 100);
    ms_hge->System_SetState(HGE_SAMPLERATE, 44100);
    ms_hge->System_SetState(HGE_STREAMVOLUME, ReadVolumeSetting(ms_hge, "stream_volume", 75));
    g_fadeTime = ReadFadeTimeSetting(ms_hge, g_fadeTime);

    // PreInit runs before the engine is initiated and Init after it, so work that needs a running
    // engine belongs in Init.
    CRUSH_ASSERT(PreInit(), "Error: PreInit() failed.");
    CRUSH_ASSERT(ms_hge->System_Initiate(), "Call System_Initiate() return error.");
    ms_hge->Random_Seed(0);
    CRUSH_ASSERT(Init(), "Error! Engine not Init().");
    ms_hge->System_Start();
}

AGameWindow* AGameWindow::Window() {
    CRUSH_ASSERT(ms_gameWindow != NULL, "error");
    return ms_gameWindow;
}

// In HGE a frame function that returns true ends the main loop, so the result of Frame decides
// whether the game goes on.
bool AGameWindow::FrameFunc() {
    // The frame's script callbacks are one entry: together they stay under
    // the scripts' run bound.
    const ScriptEntry scripts;
    AGameWindow* window = Window();
    CRUSH_ASSERT(ms_hge != NULL, "error");
    const float deltaTime = ms_hge->Timer_GetDelta();
    CRUSH_ASSERT(deltaTime != 0.f, "error");
    if (g_cursorManager != nullptr) g_cursorManager->Update(deltaTime);
    // Runs before the console key is handled, so hotkeys are judged by the console state of the
    // previous frame and still work while it is open.
    HandleHotkeys();
    HandleConsoleKey();
    Console* console = window->GetConsole();
    // A console opened just above already takes this frame's input.
    if (console != nullptr && console->IsOpen()) {
        // The console takes the frame's keys; the screen sees no input.
        window->m_windowGui->SetFocusControl(console->id);
        window->m_windowGui->Tick(deltaTime);
        // Draining comes after the Tick, which would otherwise find no events left, and before
        // Frame.
        DrainInputEvents();
    }
    return window->Frame(deltaTime);
}

// The engine takes plain function pointers, so these static functions forward to the window
// object.
bool AGameWindow::RenderFunc() { return Window()->Render(); }

bool AGameWindow::ExitFunc() { return Window()->QueryExit(); }

bool AGameWindow::FocusLostFunc() { return Window()->FocusLost(); }

bool AGameWindow::FocusGainFunc() { return Window()->FocusGain(); }

bool AGameWindow::GfxRestoreFunc() { return Window()->GfxRestore(); }

bool AGameWindow::FocusLost() { return FocusChanged(false); }

bool AGameWindow::FocusGain() { return FocusChanged(true); }

bool AGameWindow::FocusChanged(bool gained) {
    if (g_hge == nullptr) return false;
    // The sound changes before the event fires, so listeners run with the channels already paused
    // or resumed.
    if (gained) {
        g_hge->Channel_ResumeAll();
    } else {
        g_hge->Channel_PauseAll();
    }
    // A listener may drop the current screen; it lives until the dispatch ends.
    const std::shared_ptr<IScreen> screen = GetCurrentScreen();
    FireEvent(gained ? "HGE_FOCUS_GAIN" : "HGE_FOCUS_LOST", "");
    return false;
}

bool AGameWindow::GfxRestore() {
    // The window mode is passed to the script as text, not as a boolean.
    lua_call_function("ChangeVideoMode", "s", ToString(HGE_GetStateBool(ms_hge, HGE_WINDOWED)).c_str());
    return true;
}

bool AGameWindow::QueryExit() {
    // With a handler configured the answer is false, so the window stays open and the script has
    // to bring about the exit. The splash screen is the exception, since it closes without asking
    // the script.
    if (!g_exitHandlerName.empty()) {
        const std::shared_ptr<IScreen> screen = GetCurrentScreen();
        if (screen && screen->GetId() == kSplashScreenId) return true;
        // The name comes from the settings: a missing function names them.
        if (g_luaState != nullptr) {
            // Serves only to report a missing function with a helpful message. The pop below takes
            // the pushed function off the stack again, as the call afterwards goes by name.
            LUA_PUSH_GLOBAL_FUNCTION(g_luaState, g_exitHandlerName,
                                     "Can't find Lua function:'" + g_exitHandlerName +
                                         "'. It is the exit handler that exit_game_window_handler in section "
                                         "[settings] of '" + HGE_GetStateString(ms_hge, HGE_INIFILE) + "' names.");
            lua_pop(g_luaState, 1);
        }
        lua_call_function(g_exitHandlerName.c_str(), "");
        return false;
    }
    lua_call_function("SaveUserData", "");
    return true;
}
