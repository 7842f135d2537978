/*
 * Keeps the loaded screens, the history and the scene works in process-wide containers that all
 * these static methods share. BeginChange records both ends of a change, and SetCurrentScreen
 * completes the switch and lets go of the old screen. Shared pointers hold the screens, so one
 * removed from the registry lives on while the history or a running step still holds it.
 */
#include "screen_registry.h"

#include "crush.h"
#include "iscreen.h"
#include "lua_support/global_function.h"
#include "lua_support/lua_call.h"
#include "lua_support/lua_state.h"

#include <algorithm>


const char* const kSplashScreenId = "g_splash_screens";

namespace {

// The script function that loads the screens of the episode holding an id.
const char* const kEpisodeLoader = "LoadNextEpisodeScreens";

// An empty pointer is of no kind, so callers may pass g_currentScreen without testing it first.
bool IsOfKind(const std::shared_ptr<IScreen>& screen, const char* kind) {
    return screen != nullptr && screen->GetKind() == kind;
}

template <class Container>
void RemoveOfKind(Container& screens, const char* kind) {
    // remove_if moves the screens to keep to the front in their old order, and erase cuts off the
    // rest. The pair works on both the list of screens and the history vector.
    screens.erase(std::remove_if(screens.begin(), screens.end(),
                                 [kind](const std::shared_ptr<IScreen>& s) { return IsOfKind(s, kind); }),
                  screens.end());
}

}  // namespace

void ScreenRegistry::AddScreen(const std::shared_ptr<IScreen>& screen) {
    CRUSH_ASSERT_TEXT(screen != nullptr, "Null pointer. screen is NULL.", "screen");
    // Compares pointers, not ids: a different screen with an id already in use is accepted, and
    // FindScreenById then keeps giving the earlier one.
    if (std::find(g_screens.begin(), g_screens.end(), screen) != g_screens.end()) {
        CRUSH("Second time add screen to game. screen id: '" + screen->GetId() + "'.");
    }
    g_screens.push_back(screen);
}

std::shared_ptr<IScreen> ScreenRegistry::FindScreenById(const std::string& id) {
    for (const auto& screen : g_screens) {
        if (screen->GetId() == id) return screen;
    }
    return nullptr;
}

const std::list<std::shared_ptr<IScreen>>& ScreenRegistry::GetScreens() { return g_screens; }

void ScreenRegistry::DeleteCurrentEpisodeScreens() {
    // g_oldScreen is left alone, so LoadNextEpisodeScreens, which the loading step calls next, can
    // still name the screen the change came from.
    if (IsOfKind(g_currentScreen, "selector") || IsOfKind(g_currentScreen, "location")) g_currentScreen.reset();
    for (const char* kind : {"selector", "location"}) {
        RemoveOfKind(g_screens, kind);
        RemoveOfKind(g_prevScreens, kind);
    }
}

void ScreenRegistry::DeleteScreenById(const std::string& id) {
    // This copy keeps the screen alive while both other holders let go of it.
    const std::shared_ptr<IScreen> screen = FindScreenById(id);
    if (!screen) return;
    if (screen == g_currentScreen) g_currentScreen.reset();
    g_screens.remove(screen);
}

void ScreenRegistry::LoadNextEpisodeScreens(const std::string& id) {
    lua_State* L = g_luaState;
    CRUSH_ASSERT(L != NULL, "Lua is not started.");
    // Without the scripts' loader the id is simply not loaded: say which,
    // and from where the change came.
    const std::string from = g_oldScreen ? g_oldScreen->GetId() : std::string();
    std::string where = "screen id '" + id + "' is not loaded";
    if (from == kSplashScreenId) {
        where = "the first screen after the splash, first_screen_id_after_splash_screen = '" + id + "', is not loaded";
    } else if (!from.empty()) {
        where = "fading from screen '" + from + "' to screen id '" + id + "', which is not loaded";
    }
    // The push serves as a check that the loader exists, with a message that says where the change
    // came from. The call below finds the function again by its name, so the pushed value is
    // popped first.
    LUA_PUSH_GLOBAL_FUNCTION(L, kEpisodeLoader, std::string("Can't find Lua function:'") + kEpisodeLoader + "'. (" +
                                                    where + ")");
    lua_pop(L, 1);
    lua_call_function(kEpisodeLoader, "s", id.c_str());
}

// An id that is not loaded gives a null screen, which the assertion in SetCurrentScreen reports.
void ScreenRegistry::SetScreenById(const std::string& id) { SetCurrentScreen(FindScreenById(id)); }

void ScreenRegistry::PushPrevScreenId(const std::string& id) {
    // An id that is not loaded leaves the history unchanged.
    if (std::shared_ptr<IScreen> screen = FindScreenById(id)) g_prevScreens.push_back(screen);
}

std::string ScreenRegistry::GetPrevScreenId() { return g_prevScreens.empty() ? "" : g_prevScreens.back()->GetId(); }

std::string ScreenRegistry::PopPrevScreenId() {
    if (g_prevScreens.empty()) return "";
    // Copy the id before the pop, since the history may be the screen's last owner.
    const std::string id = g_prevScreens.back()->GetId();
    g_prevScreens.pop_back();
    return id;
}

std::shared_ptr<IScreen> ScreenRegistry::BeginChange(const std::string& id, bool pushHistory,
                                                     const std::string& mode) {
    // A null result is allowed here: SceneWorkLoadResources, given no screen, loads the episode
    // that holds the id.
    const std::shared_ptr<IScreen> next = FindScreenById(id);
    CRUSH_ASSERT_TEXT(g_currentScreen != nullptr, "Can't get current screen. NULL pointer.", "currentScreen != NULL");
    if (pushHistory) g_prevScreens.push_back(g_currentScreen);
    g_oldScreen = g_currentScreen;
    g_nextScreen = next;
    g_nextScreenId = id;
    g_fadeMode = mode;
    return next;
}

std::shared_ptr<IScreen> ScreenRegistry::GetCurrentScreen() { return g_currentScreen; }

void ScreenRegistry::SetCurrentScreen(const std::shared_ptr<IScreen>& screen) {
    CRUSH_ASSERT_TEXT(screen != nullptr, "Null pointer. Screen is NULL.", "screen");
    // The argument is a reference and must not be g_currentScreen or g_oldScreen itself, because
    // the resets below would empty it before it is assigned.
    g_currentScreen.reset();
    g_oldScreen.reset();
    g_currentScreen = screen;
}

void ScreenRegistry::PushSceneWork(const std::shared_ptr<ISceneWork>& work) {
    CRUSH_ASSERT_TEXT(work != nullptr, "error", "sceneWork != NULL");
    g_sceneWorks.push_back(work);
}

std::shared_ptr<ISceneWork> ScreenRegistry::TopSceneWork() {
    return g_sceneWorks.empty() ? nullptr : g_sceneWorks.back();
}

void ScreenRegistry::PopSceneWork(const std::shared_ptr<ISceneWork>& work) {
    // Searches from the top of the stack down. A reverse iterator's base() lies one place after
    // its element, hence the std::next: in a stack A, B, C with B found, found.base() is C, while
    // std::next(found).base() is B, the one to erase.
    auto found = std::find(g_sceneWorks.rbegin(), g_sceneWorks.rend(), work);
    if (found != g_sceneWorks.rend()) g_sceneWorks.erase(std::next(found).base());
}

// The id and mode of the change stay as they are; ResetProcessState clears those itself.
void ScreenRegistry::Clear() {
    g_prevScreens.clear();
    g_currentScreen.reset();
    g_oldScreen.reset();
    g_nextScreen.reset();
    g_screens.clear();
    g_sceneWorks.clear();
}
