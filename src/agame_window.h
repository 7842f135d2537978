// The application window base: holds the engine for the whole program,
// prepares the player folder and settings, configures the engine, installs
// its callbacks and runs the main loop.
#pragma once

#include "common/developer_mode_flag.h"
#include "common/fade.h"
#include "common/game_settings.h"
#include "engine/hge.h"
#include "object.h"
#include "screen_registry.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class Console;
class hgeGUIContainer;

// The window is also the screen registry's face, so AGameWindow::AddScreen
// and the like stay one name for the whole game.
class AGameWindow : public Object, public ScreenRegistry {
public:
    AGameWindow(HGE* hge, const std::string& name);
    ~AGameWindow() override;

    // Returns when the engine's main loop has ended.
    void Start(const std::string& title);

    // Before the engine starts: nothing to prepare unless a game has.
    virtual bool PreInit() { return true; }
    virtual bool Init() = 0;
    virtual bool Frame(float dt) = 0;
    virtual bool Render() = 0;

    // The window's answers to the engine: on losing and regaining the focus
    // the sound pauses and resumes and the scripts hear "HGE_FOCUS_LOST" or
    // "HGE_FOCUS_GAIN"; after the graphics are restored the scripts'
    // "ChangeVideoMode" learns the window mode; on closing, the scripts' exit
    // handler decides (the splash screen closes at once), or without one the
    // user data is saved and the window closes.
    bool FocusLost();
    bool FocusGain();
    bool GfxRestore();
    bool QueryExit();

    // The developer console, kept in the window's own GUI container apart
    // from the screens'.
    Console* GetConsole() const { return m_console; }
    hgeGUIContainer* GetWindowGui() const { return m_windowGui.get(); }

    // Calls the script handler of the first of Escape and F1 to F12 released
    // in this frame; nothing when the console key was released or on the
    // splash screen.
    static void HandleHotkeys();
    // Drops every input event pending in the engine.
    static void DrainInputEvents();
    // The console key (grave) opens the console in developer mode and
    // closes it; it closes by itself when developer mode ends.
    static void HandleConsoleKey();

    // The warning for the log when the installation's settings file is
    // missing, unreadable or holds no settings, or lacks the game's title or,
    // while there is a pack `packFile`, its pass phrase: what is wrong, with
    // the file's path, and the defaults taken for it. "" when all is there.
    static std::string InitialSettingsWarning(const std::string& packFile);

    // Kept in process_state.cpp, with the other process-wide objects.
    static HGE*& ms_hge;
    static AGameWindow*& ms_gameWindow;
    static int& counter;

protected:
    // The installation's settings file, with the program folder in front.
    static std::string InitialSettingsPath();
    // "" when the installation's settings file can be read, else what is
    // wrong with it, naming it ("the installation's settings file '...' is
    // missing").
    static std::string InitialSettingsProblem();
    // The failure text of a copy of the installation's settings file to
    // `target` that did not come about, with the reason.
    static std::string SettingsCopyFailure(const std::string& target);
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
    // Pauses or resumes the channels and tells the scripts.
    bool FocusChanged(bool gained);
    std::unique_ptr<hgeGUIContainer> m_windowGui;
    Console* m_console = nullptr;  // owned by m_windowGui
};

