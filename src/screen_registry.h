// The screen registry: the loaded screens, the current one, the history for
// the scripts' back navigation and the scene-work stack that changes screens.
// It knows screens only through IScreen.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

class IScreen;
class ISceneWork;

class ScreenRegistry {
public:
    // The screens, in order of addition.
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

    // Begins a change to the screen of that id (FadeToScreen of
    // scene_work.h runs it): puts the current screen on the history when
    // asked and notes the old and next screens, the id and the mode for the
    // change's steps; gives the next screen, none when not loaded.
    static std::shared_ptr<IScreen> BeginChange(const std::string& id, bool pushHistory, const std::string& mode);

    // The scene-work stack; the top is the last pushed.
    static void PushSceneWork(const std::shared_ptr<ISceneWork>& work);
    static std::shared_ptr<ISceneWork> TopSceneWork();
    // Removes that work, wherever the works it pushed have put it.
    static void PopSceneWork(const std::shared_ptr<ISceneWork>& work);

    // Empties the registry, the history, the change in progress and the
    // scene-work stack.
    static void Clear();
};

// Screens, their history and the change in progress.
extern std::list<std::shared_ptr<IScreen>> g_screens;
extern std::vector<std::shared_ptr<IScreen>> g_prevScreens;  // a stack: the last is the top
extern std::shared_ptr<IScreen> g_currentScreen;
extern std::shared_ptr<IScreen> g_oldScreen;
extern std::shared_ptr<IScreen> g_nextScreen;
extern std::string g_nextScreenId;
extern std::string g_fadeMode;
extern std::vector<std::shared_ptr<ISceneWork>> g_sceneWorks;  // a stack: the last is the top

// The splash screen's id: no function keys there, and closing ends the game at once.
extern const char* const kSplashScreenId;
