// The game window driven in this process through an engine that the tests
// control. One game window may exist per process, so the suite shares one.
#include "agame_window.h"
#include "common/common.h"
#include "debug.h"
#include "event_system.h"
#include "expect_failure.h"
#include "gui_common_controls/console.h"
#include "helpers/gui/hgegui.h"
#include "fake_screen.h"
#include "helpers/gfx/hgeanimation.h"
#include "larkspur_game.h"
#include "lua_support/fields.h"
#include "lua_support/lua_state.h"
#include "managers/audio_manager/audio_manager.h"
#include "managers/cursor_manager.h"
#include "managers/resourse_manager.h"
#include "managers/schedule_event_manager.h"
#include "particles/magic/magic_particle_manager.h"
#include "player.h"
#include "scene_work.h"
#include "system_assets.h"
#include "test_support.h"
#include "tests/support/fake_hge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

namespace {

// Each handler appends its name and a blank to the global calls, so a test can check which
// handlers ran and in what order. The loop makes f1_button_push to f12_button_push.
// ChangeVideoMode joins its argument to a text, which Lua refuses for a boolean, so the game must
// pass the window mode as a string.
const char* const kScript = R"(
g_user_data = {}
calls = ''
local function note(text) calls = calls .. text .. ' ' end
function escape_button_push() note('escape') end
for n = 1, 12 do _G['f' .. n .. '_button_push'] = function() note('f' .. n) end end
function CloseGameWindowHandler() note('exit handler') end
function SaveUserData() note('save') end
function ChangeVideoMode(windowed) note('video ' .. windowed) end
)";

// Reaches the engine callbacks, which only the game window itself installs.
struct Callbacks : AGameWindow {
    // The wrappers are static and no Callbacks object is made: deriving from the window is enough
    // to name its callbacks. Their plain bool (*)() type lets a test keep them in a list.
    static bool CallFrame() { return FrameFunc(); }
    static bool CallRender() { return RenderFunc(); }
    static bool CallExit() { return ExitFunc(); }
    static bool CallFocusLost() { return FocusLostFunc(); }
    static bool CallFocusGain() { return FocusGainFunc(); }
    static bool CallGfxRestore() { return GfxRestoreFunc(); }
};

// Stores a copy of each event's name in order of arrival, so nothing here depends on how long the
// Event lives.
class Recorder : public IEventListener {
public:
    void OnEvent(Event* event) override { events.push_back(event->GetName()); }
    std::vector<std::string> events;
};

// The statics live from the first test to the last; TearDown puts back the globals that the tests
// commonly change, so one test's keys, screen or exit handler do not reach the next.
class GameWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testing_support::TempDir();
        char buffer[4096];
        // Taken before the change of folder below, so that the teardown can go back.
        old_dir_ = ::getcwd(buffer, sizeof(buffer));
        testing_support::WriteFile(*dir_ / "assets/data/scripts/system/g_user_data.lua", kScript);
        LinkSystemAssets(dir_->Path());
        // The game looks for its settings and pack relative to the working directory, so the
        // process must be in the prepared folder before Init runs.
        EXPECT_EQ(::chdir(dir_->Path().c_str()), 0);
        hge_ = &FakeHge::Instance();
        // The engine is one instance for the process; it is reset first, so that the values set
        // below are not mixed with what other suites left.
        hge_->ResetState();
        hge_->readsDisk = false;       // the game reads its files itself
        hge_->anyImage = {128, 96};    // every texture loads
        hge_->delta = 0.01f;
        // Init must find these values, so they are set before the game is made. The pass phrase
        // comes back in the attached pack's record, and the trophies setting is what turns
        // g_trophiesFlag off.
        hge_->SetIni(kInitialConfigPath, "game", "pack_password", "secret");
        hge_->SetIni(kInitialConfigPath, "settings", "trophies", "false");
        hge_->System_SetState(HGE_INIFILE, "player.ini");
        // The suite's game makes the process's player and debug resources.
        g_debugInitCount = 0;
        game_ = new Game(hge_);
        game_->Init();
    }
    static void TearDownTestSuite() {
        // The game goes first, while its engine, folder and scripts still exist; the checks after
        // it then see what its destructor left.
        delete game_;
        // What the game made went with it, and no pointer names it any more,
        // nor the engine it was given.
        EXPECT_TRUE(g_player == nullptr && g_audioManager == nullptr && g_cursorManager == nullptr &&
                    g_scheduleManager == nullptr && g_resourceManager == nullptr && g_particleManager == nullptr &&
                    g_magicParticlesManager == nullptr && g_systemFont == nullptr && g_luaState == nullptr);
        EXPECT_EQ(g_hge, nullptr);
        EXPECT_EQ(AGameWindow::ms_hge, nullptr);
        // The system cursor animation stays for the process; it goes before
        // the engine it holds a reference to.
        EXPECT_NE(g_systemCursor, nullptr);
        SystemCursorOwner().Reset();
        hge_->ResetState();
        // The process leaves the temporary folder before dir_ removes it.
        EXPECT_EQ(::chdir(old_dir_.c_str()), 0);
        delete dir_;
    }
    void TearDown() override {
        // Released keys stay in this set until a test changes it, so keys left here would call
        // handlers in the next test's frames.
        hge_->up.clear();
        g_currentScreen.reset();
        g_closeWindow = false;
        g_exitHandlerName = "CloseGameWindowHandler";
        // A handler call that leaves a value on the Lua stack shows up in the test that made it.
        EXPECT_EQ(lua_get_stack(), "");
    }
    // The script handlers called since the last look.
    static std::string Calls() {
        lua_getglobal(g_luaState, "calls");
        // The text is copied before the pop, because Lua may free the string once nothing refers
        // to it.
        std::string text = lua_tostring(g_luaState, -1);
        lua_pop(g_luaState, 1);
        // Emptying the global makes each look independent: after "f3 " has been read, the next
        // look gives "" unless another handler ran.
        lua_pushstring(g_luaState, "");
        lua_setglobal(g_luaState, "calls");
        return text;
    }

    static testing_support::TempDir* dir_;
    static std::string old_dir_;
    static FakeHge* hge_;
    static Game* game_;
};

testing_support::TempDir* GameWindow::dir_ = nullptr;
std::string GameWindow::old_dir_;
FakeHge* GameWindow::hge_ = nullptr;
Game* GameWindow::game_ = nullptr;

// Looks at what Init alone left, so it stands before the tests that run frames: the log's last
// lines and the single scene work hold only until something adds to them.
TEST_F(GameWindow, InitLeavesTheUpdateWorkThePlayerAndAnEmptyStack) {
    EXPECT_EQ(hge_->attached, (std::vector<std::string>{"assets.dat|secret"}));
    EXPECT_EQ(hge_->strings[HGE_INIFILE], "player.ini");
    EXPECT_FALSE(g_trophiesFlag);
    EXPECT_TRUE(g_moreGamesFlag);
    // This one work stays at the bottom of the stack; the frame test below counts on it to update
    // the screen.
    ASSERT_EQ(g_sceneWorks.size(), 1u);
    EXPECT_NE(dynamic_cast<SceneWorkUpdate*>(g_sceneWorks[0].get()), nullptr);
    EXPECT_NE(g_resourceManager, nullptr);
    ASSERT_NE(g_player, nullptr);
    EXPECT_NE(g_player->Describe().find("name - Tovan episode - 1 money - 0."), std::string::npos);
    // Guards the index size() - 2 in the next check.
    ASSERT_GE(hge_->log.size(), 2u);
    EXPECT_EQ(hge_->log[hge_->log.size() - 2], "Config version: ");
    // The settings name no splash script: the game says so and has no screen.
    EXPECT_EQ(hge_->log.back(), "No splash screen script '': the game starts at its menu.");
    EXPECT_EQ(g_keyNames.size(), 256u);
    EXPECT_EQ(g_exitHandlerName, "CloseGameWindowHandler");  // the settings lack the key
    EXPECT_NE(g_systemFont, nullptr);
    ASSERT_NE(g_audioManager, nullptr);
    EXPECT_EQ(g_audioManager->GetEffects().count("click"), 1u);   // the sample effects settings
}

TEST_F(GameWindow, FunctionKeysCallTheFirstReleasedHandlerOnly) {
    // The keys form a set, so their order in the braces means nothing; the result shows the order
    // in which the game looks. Escape wins over F3, and F3 over F12. A released grave key keeps
    // F1's handler from being called.
    const struct {
        std::set<int> keys;
        const char* calls;
    } cases[] = {
        {{HGEK_ESCAPE, HGEK_F3}, "escape "},
        {{HGEK_F3, HGEK_F12}, "f3 "},
        {{HGEK_F12}, "f12 "},
        {{HGEK_F1, HGEK_GRAVE}, ""},
        {{HGEK_A}, ""},
    };
    for (const auto& c : cases) {
        hge_->up = c.keys;
        AGameWindow::HandleHotkeys();
        EXPECT_EQ(Calls(), c.calls);
    }
    // Nothing on the splash screen; other screens are no obstacle.
    hge_->up = {HGEK_F1};
    AGameWindow::SetCurrentScreen(std::make_shared<FakeScreen>("g_splash_screens"));
    AGameWindow::HandleHotkeys();
    EXPECT_EQ(Calls(), "");
    AGameWindow::SetCurrentScreen(std::make_shared<FakeScreen>("g_main_screen"));
    // F1 is still in the released set, so a whole frame through the engine callback reaches the
    // same handler. False tells the engine to keep running.
    EXPECT_TRUE(Callbacks::CallFrame() == false);
    EXPECT_EQ(Calls(), "f1 ");
}

TEST_F(GameWindow, CallbacksRefuseAMissingWindowOrEngineAndAZeroStep) {
    auto expect_assertion = [](bool (*callback)(), const char* text) {
        ExpectFailure([callback] { callback(); }, std::string("Assert error: error ") + text);
    };
    // The step is put back right after the check, since a zero step would stop every later frame
    // at this assertion.
    hge_->delta = 0.0f;
    expect_assertion(&Callbacks::CallFrame, "deltaTime != 0.f");
    hge_->delta = 0.01f;

    // TearDown does not restore the static pointers, so each is put back here as soon as its check
    // is done; the later tests need both.
    AGameWindow::ms_hge = nullptr;
    expect_assertion(&Callbacks::CallFrame, "ms_hge != NULL");
    AGameWindow::ms_hge = hge_;

    AGameWindow::ms_gameWindow = nullptr;
    for (bool (*callback)() : {&Callbacks::CallFrame, &Callbacks::CallRender, &Callbacks::CallExit,
                               &Callbacks::CallFocusLost, &Callbacks::CallFocusGain, &Callbacks::CallGfxRestore}) {
        expect_assertion(callback, "ms_gameWindow != NULL");
    }
    AGameWindow::ms_gameWindow = game_;
}

// A work that pushes others while it runs, as a screen change does.
class PushingWork : public ISceneWork {
public:
    // After the two pushes this work is no longer the top one, so a frame that simply popped the
    // top would drop a new work and keep the finished one. Returning true marks the work as done.
    bool Do(float) override {
        ++runs;
        AGameWindow::PushSceneWork(std::make_shared<PushingWork>());
        AGameWindow::PushSceneWork(std::make_shared<PushingWork>());
        return true;
    }
    int runs = 0;
};

TEST_F(GameWindow, FrameRunsTheTopWorkAndRemovesTheOneThatRan) {
    const auto screen = std::make_shared<FakeScreen>("g_main_screen");
    AGameWindow::SetCurrentScreen(screen);
    EXPECT_FALSE(game_->Frame(0.01f));
    EXPECT_EQ(screen->updates, 1);

    const auto first = std::make_shared<PushingWork>();
    AGameWindow::PushSceneWork(first);
    game_->Frame(0.01f);
    EXPECT_EQ(first->runs, 1);
    // The update work from Init plus the two pushed works make 3; the work that ran is gone.
    ASSERT_EQ(g_sceneWorks.size(), 3u);
    EXPECT_EQ(std::count(g_sceneWorks.begin(), g_sceneWorks.end(), first), 0);
    // Drops the two pushed works and keeps the update work at index 0, so that the next frame
    // updates the screen again.
    g_sceneWorks.resize(1);
    // Still 1: only the top work ran in that frame, so the update work below it had no turn.
    EXPECT_EQ(screen->updates, 1);

    // The request to close does not skip the frame's work: the screen is updated a second time and
    // the frame then returns true, which ends the engine's loop.
    g_closeWindow = true;
    EXPECT_TRUE(game_->Frame(0.01f));
    EXPECT_EQ(screen->updates, 2);

    ExpectFailure([] { AGameWindow::PushSceneWork(nullptr); }, "Assert error: error sceneWork != NULL");
}

TEST_F(GameWindow, RenderDrawsOnlyWithACurrentScreen) {
    // The count runs on through the suite's tests, so only the difference is checked.
    const int scenes = hge_->scenes;
    game_->Render();
    EXPECT_EQ(hge_->scenes, scenes);
    const auto screen = std::make_shared<FakeScreen>("g_main_screen");
    AGameWindow::SetCurrentScreen(screen);
    EXPECT_FALSE(game_->Render());
    EXPECT_EQ(hge_->scenes, scenes + 1);
    EXPECT_EQ(screen->renders, 1);
}

TEST_F(GameWindow, ExitRequest) {
    AGameWindow::SetCurrentScreen(std::make_shared<FakeScreen>("g_main_screen"));
    // False refuses the engine's own exit and leaves the decision to the script handler. On the
    // splash screen, below, the answer is true and the handler is not called.
    EXPECT_FALSE(game_->QueryExit());
    EXPECT_EQ(Calls(), "exit handler ");

    AGameWindow::SetCurrentScreen(std::make_shared<FakeScreen>("g_splash_screens"));
    EXPECT_TRUE(game_->QueryExit());
    EXPECT_EQ(Calls(), "");

    // The splash screen is still current here, so the save shows that an empty handler name has
    // its effect even there.
    g_exitHandlerName.clear();
    EXPECT_TRUE(game_->QueryExit());
    EXPECT_EQ(Calls(), "save ");

    // The missing handler's failure names the setting that names it.
    g_exitHandlerName = "NoSuchHandler";
    // The screen has to change first, because on the splash screen the named handler is not called
    // and its absence would go unnoticed.
    AGameWindow::SetCurrentScreen(std::make_shared<FakeScreen>("g_main_screen"));
    ExpectFailure([] { game_->QueryExit(); },
                  "Can't find Lua function:'NoSuchHandler'. It is the exit handler that exit_game_window_handler in "
                  "section [settings] of 'player.ini' names.");
}

TEST_F(GameWindow, FocusPausesSoundAndTellsTheListeners) {
    Recorder recorder;
    g_player->AddListener("HGE_FOCUS_LOST", &recorder);
    g_player->AddListener("HGE_FOCUS_GAIN", &recorder);
    const int pauses = hge_->pauses;
    EXPECT_FALSE(Callbacks::CallFocusLost());
    EXPECT_FALSE(game_->FocusGain());
    EXPECT_EQ(hge_->pauses, pauses + 1);
    EXPECT_EQ(hge_->resumes, 1);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"HGE_FOCUS_LOST", "HGE_FOCUS_GAIN"}));
    // The recorder lives on this test's stack, so the player, which outlives it, must drop its
    // pointer before the test returns.
    g_player->RemoveListener("HGE_FOCUS_LOST", &recorder);
    g_player->RemoveListener("HGE_FOCUS_GAIN", &recorder);
}

TEST_F(GameWindow, GraphicsRestoreTellsTheScriptsTheWindowMode) {
    hge_->System_SetState(HGE_WINDOWED, true);
    EXPECT_TRUE(game_->GfxRestore());
    hge_->System_SetState(HGE_WINDOWED, false);
    game_->GfxRestore();
    EXPECT_EQ(Calls(), "video true video false ");
}

TEST_F(GameWindow, DrainInputEventsDropsEveryPendingEvent) {
    hgeInputEvent event{};
    event.type = INPUT_KEYDOWN;
    // Three events rather than one show that the queue is read until it is empty.
    hge_->events.assign(3, event);
    AGameWindow::DrainInputEvents();
    EXPECT_TRUE(hge_->events.empty());
}

TEST_F(GameWindow, ConsoleKeyOpensTheConsoleInDeveloperModeOnly) {
    Console* console = game_->GetConsole();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(game_->GetWindowGui()->FindControl(console->id), console);
    EXPECT_NE(console->GetInputLineOffset(), 128.0f);   // Init fitted it
    EXPECT_FALSE(console->IsOpen());
    const bool developer = g_developerMode;

    // The key stays released through both frames that follow, so developer mode alone decides
    // whether the console opens.
    hge_->up = {HGEK_GRAVE};
    g_developerMode = false;
    Callbacks::CallFrame();
    EXPECT_FALSE(console->IsOpen());
    g_developerMode = true;
    Callbacks::CallFrame();
    EXPECT_TRUE(console->IsOpen());

    // Open, it has the window GUI's focus, the frame's input events are
    // dropped and the function keys still work.
    hgeInputEvent event{};
    event.type = INPUT_KEYDOWN;
    hge_->events.assign(2, event);
    // Replaces the grave key, which would otherwise close the console in this frame.
    hge_->up = {HGEK_F3};
    Callbacks::CallFrame();
    EXPECT_TRUE(console->IsOpen());
    EXPECT_EQ(game_->GetWindowGui()->FocusedControlId(), console->id);
    EXPECT_TRUE(hge_->events.empty());
    EXPECT_EQ(Calls(), "f3 ");

    // Each frame with the key released toggles the console, so two frames with the same set close
    // it and open it again.
    hge_->up = {HGEK_GRAVE};
    Callbacks::CallFrame();
    EXPECT_FALSE(console->IsOpen());
    Callbacks::CallFrame();
    EXPECT_TRUE(console->IsOpen());
    // Leaving developer mode closes it.
    hge_->up.clear();
    // With no key released, only the change of mode can close the console.
    g_developerMode = false;
    Callbacks::CallFrame();
    EXPECT_FALSE(console->IsOpen());
    g_developerMode = developer;
}

// The installation's settings file as the start finds it, in a program
// folder of the test's own: what the log is told when it is missing,
// unreadable or lacks what the start reads from it.
TEST(InitialSettings, FileThatLacksWhatTheStartReadsIsNamedInAWarning) {
    // The pack column says whether assets.dat exists. A missing pass phrase matters only then: "no
    // pack to open" lacks one and gives no warning, while "no pass phrase" differs by having the
    // pack and is warned about.
    const struct {
        const char* what;
        const char* settings;  // nullptr: no file; "/": a folder
        bool pack;
        const char* warning;   // after the file's path; "" for none
    } cases[] = {
        {"whole", "[game]\ntitle=T\npack_password=p\n", true, ""},
        {"no pack to open", "[game]\ntitle=T\n", false, ""},
        {"an empty title is a title", "[game]\ntitle=\n", false, ""},
        {"missing", nullptr, true,
         "' is missing: every setting missing there takes its default; the game is called 'no title...'; the pack "
         "assets.dat is opened without a pass phrase."},
        {"a folder", "/", false,
         "' cannot be read (it is a folder): every setting missing there takes its default; the game is called "
         "'no title...'."},
        {"garbage", "\x01\x7F\xFF binary noise\n=\n", true,
         "' holds no settings (no [section] line): every setting missing there takes its default; the game is "
         "called 'no title...'; the pack assets.dat is opened without a pass phrase."},
        {"no title", "[game]\npack_password=p\n", true,
         "' has no title in section [game]: every setting missing there takes its default; the game is called "
         "'no title...'."},
        {"no pass phrase", "[game]\ntitle=T\n[settings]\n", true,
         "' has no pack_password in section [game]: every setting missing there takes its default; the pack "
         "assets.dat is opened without a pass phrase."},
    };
    char buffer[4096];
    const std::string old = ::getcwd(buffer, sizeof(buffer));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir program;
        const std::string file = program / kInitialConfigPath;
        if (c.settings == nullptr) {
            // The folder is made without the file, so the file itself is all that is absent.
            testing_support::MakeDirs(program / "assets/system/all_user_initial_data");
        } else if (std::string(c.settings) == "/") {
            // A folder under the file's own name: the path exists but cannot be read as a file.
            testing_support::MakeDirs(file);
        } else {
            testing_support::WriteFile(file, c.settings);
        }
        if (c.pack) testing_support::WriteFile(program / "assets.dat", "PK");
        ASSERT_EQ(::chdir(program.Path().c_str()), 0);
        const std::string warning = AGameWindow::InitialSettingsWarning("assets.dat");
        // Goes back before anything is checked, so the temporary folder is not the working
        // directory when it is removed at the end of the pass.
        ASSERT_EQ(::chdir(old.c_str()), 0);
        if (c.warning[0] == '\0') {
            EXPECT_EQ(warning, "");
        } else {
            // The whole text is compared. Each case's warning begins with the quote that closes
            // the path, so "' is missing: ..." follows the full path directly.
            EXPECT_EQ(warning, "WARNING: the installation's settings file '" + file + c.warning);
        }
    }
}

}  // namespace
