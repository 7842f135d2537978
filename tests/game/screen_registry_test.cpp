// The screen registry, the history and the six works of a screen change.
#include "fake_screen.h"
#include "scene_work.h"
#include "gui_common_controls/acontrol.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

namespace {

// Notes each step the change asks of it.
class StepScreen : public FakeScreen {
public:
    // The log is borrowed, not owned. Several screens write to one string, which is how the order
    // of steps across two screens can be checked.
    StepScreen(std::string id, std::string* log) : FakeScreen(std::move(id)), log_(log) {}
    bool LoadResources(float) override { return Note("load"); }
    bool UpdateFadeIn(float) override { return Note("in"); }
    bool AnimationEnter(float) override { return Note("enter"); }
    bool AnimationLeave(float) override { return Note("leave"); }
    bool UpdateFadeOut(float) override { return Note("out"); }
    bool FreeResources(float) override { return Note("free"); }

private:
    // Returning true reports the step as finished at once, so each step of a change adds one entry
    // to the log however many frames the works run. The entry reads id, colon, step, space, as in
    // "a:leave ".
    bool Note(const char* step) {
        *log_ += GetId() + ":" + step + " ";
        return true;
    }
    // The registry keeps the screens until TearDown, after the string in the test body is gone, so
    // this pointer may be used in the steps but not in a destructor.
    std::string* log_;
};

// Runs the scene works until only `keep` remain.
void RunWorks(std::size_t keep = 0) {
    // The limit of 1000 frames keeps a work that does not finish from hanging the test run; the
    // checks after the call then see the wrong state.
    for (int frame = 0; frame < 1000 && g_sceneWorks.size() > keep; ++frame) {
        const auto work = AGameWindow::TopSceneWork();
        // Do may push more works on top, since a script handler can start another fade. The
        // finished work is therefore handed over explicitly; the top of the stack may be another
        // one by now.
        if (work->Do(0.05f)) AGameWindow::PopSceneWork(work);
    }
}

// hge.add_screen(id, file): a menu screen of kind "selector" from a script,
// as the episode scripts add them.
int AddSelector(lua_State* L) {
    // The script passes the id first and the file second, while the screen's constructor takes the
    // file before the table name, hence the swapped indexes.
    AGameWindow::AddScreen(std::make_shared<SelectorScreen>(&FakeHge::Instance(), lua_tostring(L, 2),
                                                            lua_tostring(L, 1)));
    return 0;
}

// hge.drop_current(): drops the current screen from the registry.
int DropCurrent(lua_State*) {
    // The current screen is dereferenced here, so a script may call this only while one is set.
    AGameWindow::DeleteScreenById(AGameWindow::GetCurrentScreen()->GetId());
    return 0;
}

class Registry : public ScreenFixture {
protected:
    // The base SetUp must come first, because it prepares the Lua state used here. Each setfield
    // pops the function it stores and leaves the hge table at -2 for the next push; the last pop
    // removes the table, as TearDown expects an empty Lua stack.
    void SetUp() override {
        ScreenFixture::SetUp();
        lua_getglobal(g_luaState, "hge");
        lua_pushcfunction(g_luaState, lua_guarded<AddSelector>);
        lua_setfield(g_luaState, -2, "add_screen");
        lua_pushcfunction(g_luaState, lua_guarded<DropCurrent>);
        lua_setfield(g_luaState, -2, "drop_current");
        lua_pop(g_luaState, 1);
    }
};

TEST_F(Registry, FadeRunsTheSixStepsInOrderAndKeepsTheHistory) {
    std::string log;
    auto a = std::make_shared<StepScreen>("a", &log), b = std::make_shared<StepScreen>("b", &log);
    AGameWindow::AddScreen(a);
    AGameWindow::AddScreen(b);
    // A fade needs a screen to leave, and none is current yet. The failed call must also queue
    // nothing, or the count of six below would be higher.
    ExpectFailure([&] { FadeToScreen("b", true, ""); },
                  "Assert error: Can't get current screen. NULL pointer. currentScreen != NULL");
    AGameWindow::SetScreenById("a");
    FadeToScreen("b", true, "");
    // FadeToScreen just queues the works; no step has run until RunWorks drives them.
    EXPECT_EQ(g_sceneWorks.size(), 6u);
    RunWorks();
    EXPECT_EQ(log, "a:leave a:out a:free b:load b:in b:enter ");
    EXPECT_EQ(AGameWindow::GetCurrentScreen(), b);
    EXPECT_EQ(g_oldScreen, nullptr);
    // GetPrevScreenId reads the newest entry and leaves it in place, PopPrevScreenId removes it,
    // and an empty history gives an empty id. Pushing an id that no screen has leaves the history
    // empty.
    EXPECT_EQ(AGameWindow::GetPrevScreenId(), "a");
    EXPECT_EQ(AGameWindow::PopPrevScreenId(), "a");
    EXPECT_EQ(AGameWindow::PopPrevScreenId(), "");
    AGameWindow::PushPrevScreenId("nothing");
    EXPECT_EQ(AGameWindow::GetPrevScreenId(), "");
}

// Uniqueness is by object, not by id: two screens may share an id, but the same object is refused
// a second time. Lookup and deletion by id take the one added first, so deleting "same" once
// uncovers the second screen, and deleting an unknown id changes nothing.
TEST_F(Registry, AddingFindingAndDeleting) {
    auto first = std::make_shared<FakeScreen>("same"), second = std::make_shared<FakeScreen>("same");
    AGameWindow::AddScreen(first);
    AGameWindow::AddScreen(second);
    EXPECT_EQ(AGameWindow::FindScreenById("same"), first);
    ExpectFailure([&] { AGameWindow::AddScreen(first); }, "Second time add screen to game. screen id: 'same'.");
    ExpectFailure([] { AGameWindow::AddScreen(nullptr); }, "Assert error: Null pointer. screen is NULL. screen");
    ExpectFailure([] { AGameWindow::SetScreenById("none"); }, "Assert error: Null pointer. Screen is NULL. screen");
    AGameWindow::SetScreenById("same");
    AGameWindow::PushPrevScreenId("same");
    AGameWindow::DeleteScreenById("same");
    EXPECT_EQ(AGameWindow::GetCurrentScreen(), nullptr);
    EXPECT_EQ(AGameWindow::FindScreenById("same"), second);
    EXPECT_EQ(AGameWindow::GetPrevScreenId(), "same");  // the history keeps its own
    AGameWindow::DeleteScreenById("none");
    EXPECT_EQ(g_screens.size(), 1u);
}

TEST_F(Registry, AFadeToAScreenNotLoadedLoadsTheNextEpisode) {
    testing_support::WriteFile(dir_ / "sel.lua", "g_sel2 = {} g_sel3 = {}");
    Run(R"(
        episodes = ''
        function LoadNextEpisodeScreens(id)
            episodes = episodes .. id .. ' '
            hge.add_screen('g_sel2', 'sel.lua')
            hge.add_screen('g_sel3', 'sel.lua')
        end)");
    testing_support::WriteFile(dir_ / "old.lua", "g_old = {}");
    auto menu = Load<MainScreen>("g_menu", "g_menu = {}");
    auto old = std::make_shared<SelectorScreen>(&engine(), "old.lua", "g_old");
    AGameWindow::AddScreen(menu);
    AGameWindow::AddScreen(old);
    AGameWindow::SetScreenById("g_old");
    // The history is filled by hand with one screen of each kind, to show that loading an episode
    // removes the selector from it and keeps the main screen.
    g_prevScreens = {menu, old};
    FadeToScreen("g_sel3", false, "nosync");
    RunWorks();
    // The loader ran once and got the id that was asked for, although it added two screens.
    EXPECT_EQ(Global("episodes"), "g_sel3 ");
    EXPECT_EQ(AGameWindow::FindScreenById("g_old"), nullptr);
    EXPECT_EQ(g_prevScreens, (std::vector<std::shared_ptr<IScreen>>{menu}));
    EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), "g_sel3");

    // The loader now exists but adds nothing, so the second lookup after it fails, with a
    // different message from that of a missing loader.
    Run("function LoadNextEpisodeScreens(id) end");
    FadeToScreen("g_gone", false, "");
    ExpectFailure([] { RunWorks(); }, "can't find next location even in next episode: screen id = g_gone.");
}

TEST_F(Registry, AFadeToAnUnknownIdWithoutTheEpisodeLoaderNamesTheId) {
    const struct {
        const char* from;
        const char* message;
    } cases[] = {
        {"g_menu", "Can't find Lua function:'LoadNextEpisodeScreens'. (fading from screen 'g_menu' to screen id "
                   "'g_gone', which is not loaded)"},
        // The splash fades to the first screen of its settings.
        {kSplashScreenId, "Can't find Lua function:'LoadNextEpisodeScreens'. (the first screen after the splash, "
                          "first_screen_id_after_splash_screen = 'g_gone', is not loaded)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // The failure leaves RunWorks before the pop, so works of the previous case are still
        // queued and must be cleared along with its screens.
        ClearRegistry();
        AGameWindow::AddScreen(std::make_shared<FakeScreen>(c.from));
        AGameWindow::SetScreenById(c.from);
        FadeToScreen("g_gone", false, "");
        // FadeToScreen itself accepts the unknown id; the failure comes when the works run, and
        // its text depends on the screen being left.
        ExpectFailure([] { RunWorks(); }, c.message, "");
    }
}

// A menu screen that counts its synchronisations.
class SyncedMenu : public MainScreen {
public:
    using MainScreen::MainScreen;
    // Replaces the real synchronisation with a count. A main screen is used because it stays
    // registered when the next episode loads.
    void Sync() override { ++syncs; }
    int syncs = 0;
};

TEST_F(Registry, AModeWithSyncInItSynchronisesTheScreensAfterTheNextEpisodeLoads) {
    testing_support::WriteFile(dir_ / "sel.lua", "g_sel2 = {}");
    Run("function LoadNextEpisodeScreens(id) hge.add_screen('g_sel2', 'sel.lua') end");
    // The mode is searched for the lower-case text "sync" anywhere in it, so "nosync" counts as
    // well, while "SYNC" and "syn" do not.
    const struct {
        const char* mode;
        int syncs;
    } cases[] = {{"sync", 1}, {"nosync", 1}, {"fast sync now", 1}, {"", 0}, {"SYNC", 0}, {"syn", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Without this, g_sel2 would still be registered from the previous case, and the fade
        // would neither load an episode nor synchronise.
        ClearRegistry();
        auto menu = Load<SyncedMenu>("g_menu", "g_menu = {}");
        AGameWindow::AddScreen(menu);
        AGameWindow::SetScreenById("g_menu");
        FadeToScreen("g_sel2", false, c.mode);
        RunWorks();
        EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), "g_sel2");
        EXPECT_EQ(menu->syncs, c.syncs);
        // A fade to a loaded screen synchronises nothing, whatever its mode.
        FadeToScreen("g_menu", false, c.mode);
        RunWorks();
        EXPECT_EQ(menu->syncs, c.syncs);
    }
}

// The out handler runs when g_a frees its resources. It starts the second fade there, whose six
// works go on top of the first's remaining ones. They free g_a again (the second "out") and load
// g_c, then the first change loads g_b. The flag again stops the handler from starting a fade each
// time it runs.
TEST_F(Registry, AFadeStartedInAFadeHandlerRunsWholeBeforeTheRestOfTheFirst) {
    Run(R"(
        entered = ''
        again = true
        function Again()
            entered = entered .. 'out '
            if again then again = false hge.fade('g_c', true) end
        end
        function In() entered = entered .. hge.get_current_screen_id() .. ' ' end)");
    auto a = Load("g_a", "g_a = { on_fade_out = 'Again' }");
    auto b = Load("g_b", "g_b = { on_fade_in = 'In' }");
    auto c = Load("g_c", "g_c = { on_fade_in = 'In' }");
    for (const auto& screen : {a, b, c}) AGameWindow::AddScreen(screen);
    AGameWindow::SetScreenById("g_a");
    FadeToScreen("g_b", true, "");
    RunWorks();
    // The second change leaves the first's screen again, comes to g_c, and
    // then the first change goes on to g_b.
    EXPECT_EQ(Global("entered"), "out out g_c g_b ");
    EXPECT_EQ(AGameWindow::GetCurrentScreen()->GetId(), "g_b");
    // Both changes set out from g_a and both asked for history, so it is recorded twice; g_c was
    // left by the resumed first change, which had already recorded its origin.
    ASSERT_EQ(g_prevScreens.size(), 2u);
    EXPECT_EQ(g_prevScreens[0]->GetId(), "g_a");
    EXPECT_EQ(g_prevScreens[1]->GetId(), "g_a");
}

TEST_F(Registry, AScreenDroppedFromItsOwnHandlerLivesUntilTheCallReturns) {
    auto screen = Load<MainScreen>("g_self", R"(
        function Drop(name, button, down) if not down then hge.drop_current() end end
        g_self = { controls = { { kind = 'button', id = 'drop', rect = {0, 0, 32, 32}, on_click = 'Drop' } } })");
    AGameWindow::AddScreen(screen);
    AGameWindow::SetScreenById("g_self");
    // The test gives up its own reference, so that dropping the screen from the registry could
    // destroy it in the middle of its own click handler.
    screen.reset();
    AGameWindow::PushSceneWork(std::make_shared<SceneWorkUpdate>());
    const auto frame = [] {
        const auto work = AGameWindow::TopSceneWork();
        if (work->Do(0.01f)) AGameWindow::PopSceneWork(work);
    };
    // A click takes two frames: the press edge with the button held, then the release edge. The
    // handler ignores calls with down set, so the drop happens on the second frame.
    Mouse(10, 10, {HGEK_LBUTTON}, {}, {HGEK_LBUTTON});
    frame();
    Mouse(10, 10, {}, {HGEK_LBUTTON});
    frame();  // the click drops the screen inside the button's own call
    EXPECT_EQ(AGameWindow::GetCurrentScreen(), nullptr);
    EXPECT_TRUE(g_screens.empty());
    frame();  // no current screen: nothing to update
    ExpectFailure([] { get_control_by_id<AControl>("drop"); }, "can't find control with id:'drop'. on screen: ''.");
}

}  // namespace
