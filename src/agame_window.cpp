#include "agame_window.h"

#include "common/ascreen.h"
#include "common/common.h"
#include "debug.h"
#include "engine/platform/platform.h"
#include "gui_common_controls/console.h"
#include "helpers/hgegui.h"
#include "iscreen.h"
#include "lua_support/lua_support.h"
#include "managers/cursor_manager.h"
#include "scene_work.h"

#include <algorithm>

HGE* AGameWindow::ms_hge = nullptr;
AGameWindow* AGameWindow::ms_gameWindow = nullptr;
int AGameWindow::counter = 0;

std::string g_userDataPath;
const std::string g_logFileName = "game.log";
const std::string g_iniFileName = "config.ini";
float g_fadeTime = 1.0f;
std::string g_gameTitle;
bool g_closeWindow = false;
std::string g_exitHandlerName = "CloseGameWindowHandler";
std::list<std::shared_ptr<IScreen>> g_screens;
std::vector<std::shared_ptr<IScreen>> g_prevScreens;
std::shared_ptr<IScreen> g_currentScreen;
std::shared_ptr<IScreen> g_oldScreen;
std::shared_ptr<IScreen> g_nextScreen;
std::string g_nextScreenId;
std::string g_fadeMode;
std::vector<std::shared_ptr<ISceneWork>> g_sceneWorks;
float g_fadeTimer = 0.0f;
DWORD g_fadeAlpha = 0;
bool g_fadeActive = false;
bool g_developerMode = false;

const char* const kInitialConfigPath = "assets/system/all_user_initial_data/config.ini";
const char* const kSplashScreenId = "g_splash_screens";

namespace {
// The program's icon resource number.
const char* const kIconResource = "104";
}  // namespace

AGameWindow::AGameWindow(HGE* hge, const std::string& name)
    : Object(name), m_windowGui(std::make_unique<hgeGUIContainer>()) {
    ++counter;
    CRUSH_ASSERT(counter == 1, "second initialization of AGameWindow.");
    CRUSH_ASSERT(hge != NULL, "Null pointer: hge - initialization of AGameWindow.");
    ms_hge = hge;
    ms_gameWindow = this;
    m_console = new Console();
    m_windowGui->AddControl(m_console);
}

AGameWindow::~AGameWindow() {
    g_prevScreens.clear();
    g_currentScreen.reset();
    g_oldScreen.reset();
    g_nextScreen.reset();
    g_screens.clear();
    g_sceneWorks.clear();
    ms_gameWindow = nullptr;
}

namespace {

bool IsOfKind(const std::shared_ptr<IScreen>& screen, const char* kind) {
    const AScreen* base = dynamic_cast<const AScreen*>(screen.get());
    return base != nullptr && base->GetKind() == kind;
}

template <class Container>
void RemoveOfKind(Container& screens, const char* kind) {
    screens.erase(std::remove_if(screens.begin(), screens.end(),
                                 [kind](const std::shared_ptr<IScreen>& s) { return IsOfKind(s, kind); }),
                  screens.end());
}

}  // namespace

void AGameWindow::AddScreen(const std::shared_ptr<IScreen>& screen) {
    CRUSH_ASSERT_TEXT(screen != nullptr, "Null pointer. screen is NULL.", "screen");
    if (std::find(g_screens.begin(), g_screens.end(), screen) != g_screens.end()) {
        CRUSH("Second time add screen to game. screen id: '" + screen->GetId() + "'.");
    }
    g_screens.push_back(screen);
}

std::shared_ptr<IScreen> AGameWindow::FindScreenById(const std::string& id) {
    for (const auto& screen : g_screens) {
        if (screen->GetId() == id) return screen;
    }
    return nullptr;
}

const std::list<std::shared_ptr<IScreen>>& AGameWindow::GetScreens() { return g_screens; }

void AGameWindow::DeleteCurrentEpisodeScreens() {
    if (IsOfKind(g_currentScreen, "selector") || IsOfKind(g_currentScreen, "location")) g_currentScreen.reset();
    for (const char* kind : {"selector", "location"}) {
        RemoveOfKind(g_screens, kind);
        RemoveOfKind(g_prevScreens, kind);
    }
}

void AGameWindow::DeleteScreenById(const std::string& id) {
    const std::shared_ptr<IScreen> screen = FindScreenById(id);
    if (!screen) return;
    if (screen == g_currentScreen) g_currentScreen.reset();
    g_screens.remove(screen);
}

void AGameWindow::LoadNextEpisodeScreens(const std::string& id) {
    lua_call_function("LoadNextEpisodeScreens", "s", id.c_str());
}

void AGameWindow::SetScreenById(const std::string& id) { SetCurrentScreen(FindScreenById(id)); }

void AGameWindow::PushPrevScreenId(const std::string& id) {
    if (std::shared_ptr<IScreen> screen = FindScreenById(id)) g_prevScreens.push_back(screen);
}

std::string AGameWindow::GetPrevScreenId() { return g_prevScreens.empty() ? "" : g_prevScreens.back()->GetId(); }

std::string AGameWindow::PopPrevScreenId() {
    if (g_prevScreens.empty()) return "";
    const std::string id = g_prevScreens.back()->GetId();
    g_prevScreens.pop_back();
    return id;
}

void AGameWindow::Fade(const std::string& id, bool pushHistory, const std::string& mode) {
    const std::shared_ptr<IScreen> next = FindScreenById(id);
    CRUSH_ASSERT_TEXT(g_currentScreen != nullptr, "Can't get current screen. NULL pointer.", "currentScreen != NULL");
    if (pushHistory) g_prevScreens.push_back(g_currentScreen);
    g_oldScreen = g_currentScreen;
    g_nextScreen = next;
    g_nextScreenId = id;
    g_fadeMode = mode;
    PushSceneWork(std::make_shared<SceneWorkAnimationEnter>());
    PushSceneWork(std::make_shared<SceneWorkUpdateFadeIn>());
    PushSceneWork(std::make_shared<SceneWorkLoadResources>(next, id, mode));
    PushSceneWork(std::make_shared<SceneWorkFreeResources>());
    PushSceneWork(std::make_shared<SceneWorkUpdateFadeOut>());
    PushSceneWork(std::make_shared<SceneWorkAnimationLeave>());
}

std::shared_ptr<IScreen> AGameWindow::GetCurrentScreen() { return g_currentScreen; }

void AGameWindow::SetCurrentScreen(const std::shared_ptr<IScreen>& screen) {
    CRUSH_ASSERT_TEXT(screen != nullptr, "Null pointer. Screen is NULL.", "screen");
    g_currentScreen.reset();
    g_oldScreen.reset();
    g_currentScreen = screen;
}

void AGameWindow::PushSceneWork(const std::shared_ptr<ISceneWork>& work) {
    CRUSH_ASSERT_TEXT(work != nullptr, "error", "sceneWork != NULL");
    g_sceneWorks.push_back(work);
}

std::shared_ptr<ISceneWork> AGameWindow::TopSceneWork() {
    return g_sceneWorks.empty() ? nullptr : g_sceneWorks.back();
}

void AGameWindow::PopSceneWork(const std::shared_ptr<ISceneWork>& work) {
    auto found = std::find(g_sceneWorks.rbegin(), g_sceneWorks.rend(), work);
    if (found != g_sceneWorks.rend()) g_sceneWorks.erase(std::next(found).base());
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
    if (ms_hge->Input_KeyUp(HGEK_GRAVE)) return;
    const std::shared_ptr<IScreen> screen = GetCurrentScreen();
    if (screen && screen->GetId() == kSplashScreenId) return;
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
    ms_hge->System_SetState(HGE_INIFILE, (g_userDataPath + g_iniFileName).c_str());
    if (!platform::PathExists(g_userDataPath + g_iniFileName)) {
        if (!platform::CopyFileOverwrite(kInitialConfigPath, GetUserDataPath(title) + "config.ini")) {
            CRUSH("can't copy config.ini to user folder.");
        }
    }

    ms_hge->System_SetState(HGE_FRAMEFUNC, &AGameWindow::FrameFunc);
    ms_hge->System_SetState(HGE_RENDERFUNC, &AGameWindow::RenderFunc);
    ms_hge->System_SetState(HGE_EXITFUNC, &AGameWindow::ExitFunc);
    ms_hge->System_SetState(HGE_FOCUSLOSTFUNC, &AGameWindow::FocusLostFunc);
    ms_hge->System_SetState(HGE_FOCUSGAINFUNC, &AGameWindow::FocusGainFunc);
    ms_hge->System_SetState(HGE_GFXRESTOREFUNC, &AGameWindow::GfxRestoreFunc);

    ms_hge->System_SetState(HGE_TITLE, title.c_str());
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
    ms_hge->System_SetState(HGE_FXVOLUME, ms_hge->Ini_GetInt("settings", "effect_volume", 75));
    ms_hge->System_SetState(HGE_MUSVOLUME, 100);
    ms_hge->System_SetState(HGE_SAMPLERATE, 44100);
    ms_hge->System_SetState(HGE_STREAMVOLUME, ms_hge->Ini_GetInt("settings", "stream_volume", 75));
    g_fadeTime = ms_hge->Ini_GetFloat("settings", "fade_time", g_fadeTime);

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

bool AGameWindow::FrameFunc() {
    AGameWindow* window = Window();
    CRUSH_ASSERT(ms_hge != NULL, "error");
    const float deltaTime = ms_hge->Timer_GetDelta();
    CRUSH_ASSERT(deltaTime != 0.f, "error");
    if (g_cursorManager != nullptr) g_cursorManager->Update(deltaTime);
    HandleHotkeys();
    HandleConsoleKey();
    Console* console = window->GetConsole();
    if (console != nullptr && console->IsOpen()) {
        // The console takes the frame's keys; the screen sees no input.
        window->m_windowGui->SetFocusControl(console->id);
        window->m_windowGui->Tick(deltaTime);
        DrainInputEvents();
    }
    return window->Frame(deltaTime);
}

bool AGameWindow::RenderFunc() { return Window()->Render(); }

bool AGameWindow::ExitFunc() { return Window()->QueryExit(); }

bool AGameWindow::FocusLostFunc() { return Window()->FocusLost(); }

bool AGameWindow::FocusGainFunc() { return Window()->FocusGain(); }

bool AGameWindow::GfxRestoreFunc() { return Window()->GfxRestore(); }
