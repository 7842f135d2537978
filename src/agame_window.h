// The application window base: holds the engine for the whole program,
// prepares the player folder and settings, configures the engine, installs
// its callbacks and runs the main loop.
#pragma once

#include "engine/hge.h"
#include "object.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class Console;
class IScreen;
class ISceneWork;
class hgeGUIContainer;

class AGameWindow : public Object {
public:
    AGameWindow(HGE* hge, const std::string& name);
    ~AGameWindow() override;

    // Returns when the engine's main loop has ended.
    void Start(const std::string& title);

    virtual bool PreInit() = 0;
    virtual bool Init() = 0;
    virtual bool Frame(float dt) = 0;
    virtual bool Render() = 0;
    virtual bool FocusLost() = 0;
    virtual bool FocusGain() = 0;
    virtual bool GfxRestore() = 0;
    virtual bool QueryExit() = 0;

    // The developer console, kept in the window's own GUI container apart
    // from the screens'.
    Console* GetConsole() const { return m_console; }
    hgeGUIContainer* GetWindowGui() const { return m_windowGui.get(); }

    // The screen registry, in order of addition.
    static void AddScreen(const std::shared_ptr<IScreen>& screen);
    // The first added screen of that id; none when not loaded.
    static std::shared_ptr<IScreen> FindScreenById(const std::string& id);
    static const std::list<std::shared_ptr<IScreen>>& GetScreens();
    // Drops the screens of kinds "selector" and "location" from the registry
    // and the history.
    static void DeleteCurrentEpisodeScreens();
    // Drops the screen from the registry; the history keeps its own.
    static void DeleteScreenById(const std::string& id);
    // Asks the scripts to load the screens of the episode that holds the id.
    static void LoadNextEpisodeScreens(const std::string& id);

    // The current screen, possibly none.
    static std::shared_ptr<IScreen> GetCurrentScreen();
    // Makes the screen current at once, without a transition.
    static void SetCurrentScreen(const std::shared_ptr<IScreen>& screen);
    static void SetScreenById(const std::string& id);

    // The history of screens for the scripts' back navigation.
    static void PushPrevScreenId(const std::string& id);
    // "" when the history is empty.
    static std::string GetPrevScreenId();
    static std::string PopPrevScreenId();

    // Starts a change to the screen of that id through the six scene works:
    // leave animation, fade-out, freeing, loading, fade-in, enter animation.
    static void Fade(const std::string& id, bool pushHistory, const std::string& mode);

    // The scene-work stack; the top is the last pushed.
    static void PushSceneWork(const std::shared_ptr<ISceneWork>& work);
    static std::shared_ptr<ISceneWork> TopSceneWork();
    // Removes that work, wherever the works it pushed have put it.
    static void PopSceneWork(const std::shared_ptr<ISceneWork>& work);

    // Calls the script handler of the first of Escape and F1 to F12 released
    // in this frame; nothing when the console key was released or on the
    // splash screen.
    static void HandleHotkeys();
    // Drops every input event pending in the engine.
    static void DrainInputEvents();
    // The console key (grave) opens the console in developer mode and
    // closes it; it closes by itself when developer mode ends.
    static void HandleConsoleKey();

    static HGE* ms_hge;
    static AGameWindow* ms_gameWindow;
    static int counter;

protected:
    // The window of the process; fails the assertion when there is none.
    static AGameWindow* Window();
    // The engine callbacks; each reaches ms_gameWindow.
    static bool FrameFunc();
    static bool RenderFunc();
    static bool ExitFunc();
    static bool FocusLostFunc();
    static bool FocusGainFunc();
    static bool GfxRestoreFunc();

private:
    std::unique_ptr<hgeGUIContainer> m_windowGui;
    Console* m_console = nullptr;  // owned by m_windowGui
};

extern std::string g_userDataPath;
extern const std::string g_logFileName;
extern const std::string g_iniFileName;
extern float g_fadeTime;
extern std::string g_gameTitle;
extern bool g_closeWindow;
extern std::string g_exitHandlerName;
// Screens, their history and the change in progress.
extern std::list<std::shared_ptr<IScreen>> g_screens;
extern std::vector<std::shared_ptr<IScreen>> g_prevScreens;  // a stack: the last is the top
extern std::shared_ptr<IScreen> g_currentScreen;
extern std::shared_ptr<IScreen> g_oldScreen;
extern std::shared_ptr<IScreen> g_nextScreen;
extern std::string g_nextScreenId;
extern std::string g_fadeMode;
extern std::vector<std::shared_ptr<ISceneWork>> g_sceneWorks;  // a stack: the last is the top
// The screens' fade: timer in seconds, overlay colour and whether it shows.
extern float g_fadeTimer;
extern DWORD g_fadeAlpha;
extern bool g_fadeActive;
// Developer mode: control outlines, editing and the overlay under the mouse.
extern bool g_developerMode;

// The splash screen's id: no function keys there, and closing ends the game at once.
extern const char* const kSplashScreenId;

// The installation's settings file, relative to the program folder.
extern const char* const kInitialConfigPath;
