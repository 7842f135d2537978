/*
 * Drives the engine through its game-facing interface, without a window, and checks what a game
 * can observe: states, settings files, the log, resources, random numbers, the main loop and
 * shutdown. A fixture creates the engine with a virtual clock of 0.01 s a frame and releases it
 * after the test. The loop tests pass plain functions as callbacks, which report through globals
 * that the tests reset before starting the loop. Where a test runs the loop, the order is create,
 * set states and run options, initiate, start, and then shut down or simply release.
 */
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/system/frame_timer.h"
#include "test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <thread>
#include <unistd.h>

using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

// Each test holds the process's engine and gives it back at the end, so the
// next test starts from a fresh one.
class EngineTest : public ::testing::Test {
protected:
    // Environment variables outlive a test, and some tests below change the time step or the quit
    // time without restoring them. Setting all three here keeps one test's run options from
    // reaching the next.
    void SetUp() override {
        ::setenv("LARKSPUR_HEADLESS", "1", 1);
        ::setenv("LARKSPUR_TIMESTEP", "0.01", 1);
        ::unsetenv("LARKSPUR_QUIT_AFTER");
        hge = hgeCreate(HGE_VERSION);
        ASSERT_NE(hge, nullptr);
        hge->System_SetState(HGE_LOGFILE, (dir / "game.log").c_str());
    }
    // Existing() must be null after this one Release, so a test that creates or keeps a further
    // reference fails here.
    void TearDown() override {
        if (hge) hge->Release();
        EXPECT_EQ(engine::Engine::Existing(), nullptr);
    }
    std::string Log() const { return ReadFile(dir / "game.log"); }

    // Destroyed with the fixture object, after TearDown, so the folder is still there for the log
    // while the engine is being released.
    TempDir dir;
    HGE* hge = nullptr;
};

// Creation counts references: both calls return the same object, the first Release leaves it alive
// and the second ends it. This is a plain TEST because the fixture's own reference would keep the
// engine alive past the last check.
TEST(EngineCreate, OnlyTheKnownVersionGivesTheOneEngine) {
    EXPECT_EQ(hgeCreate(0x181), nullptr);
    HGE* a = hgeCreate(HGE_VERSION);
    HGE* b = hgeCreate(HGE_VERSION);
    EXPECT_EQ(a, b);
    b->Release();
    EXPECT_NE(engine::Engine::Existing(), nullptr);
    a->Release();
    EXPECT_EQ(engine::Engine::Existing(), nullptr);
}

TEST_F(EngineTest, StatesReadBackWhatWasSet) {
    hge->System_SetState(HGE_TITLE, "Larkspur");
    hge->System_SetState(HGE_WINDOWED, true);
    hge->System_SetState(HGE_DISABLEBUTTONS, true);
    hge->System_SetState(HGE_FXVOLUME, 42);
    // The string is changed after the call, so the state reads back as "copied" only if the engine
    // took its own copy instead of keeping the pointer.
    std::string title = "copied";
    hge->System_SetState(HGE_TITLE, title.c_str());
    title = "changed";
    EXPECT_STREQ(hge->System_GetState(HGE_TITLE), "copied");
    EXPECT_TRUE(hge->System_GetState(HGE_WINDOWED));
    EXPECT_TRUE(hge->System_GetState(HGE_DISABLEBUTTONS));
    EXPECT_EQ(hge->System_GetState(HGE_FXVOLUME), 42);
}

TEST_F(EngineTest, RelativeSettingsPathIsTakenFromTheWorkingFolder) {
    testing_support::WriteFile(dir / "cfg/config.ini", "[game]\ntitle=From cwd\n");
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    // The working folder is changed back before anything is read, so the path has to be made
    // absolute when the state is set. The backslash must also become a folder separator, and the
    // lookup below finds section and key in another letter case.
    hge->System_SetState(HGE_INIFILE, "cfg\\config.ini");
    ASSERT_EQ(::chdir(old), 0);
    EXPECT_EQ(std::string(hge->System_GetState(HGE_INIFILE)), dir / "cfg/config.ini");
    EXPECT_STREQ(hge->Ini_GetString("GAME", "Title", "none"), "From cwd");
}

TEST_F(EngineTest, SettingsReadLikeAtoiAndAtofAndWriteThrough) {
    // Numbers stop at the first character that doesn't fit: "12abc" gives 12 and "0.5x" gives 0.5.
    // A key that is present but empty gives an empty string; the default is for missing keys and
    // sections.
    testing_support::WriteFile(dir / "config.ini", "[s]\nint=12abc\nneg= -7 \nfloat=0.5x\nempty=\n");
    hge->System_SetState(HGE_INIFILE, (dir / "config.ini").c_str());
    EXPECT_EQ(hge->Ini_GetInt("s", "int", 99), 12);
    EXPECT_EQ(hge->Ini_GetInt("s", "neg", 99), -7);
    EXPECT_EQ(hge->Ini_GetInt("s", "missing", 99), 99);
    EXPECT_FLOAT_EQ(hge->Ini_GetFloat("s", "float", 9.0f), 0.5f);
    EXPECT_STREQ(hge->Ini_GetString("s", "empty", "default"), "");
    EXPECT_STREQ(hge->Ini_GetString("none", "x", "default"), "default");
    hge->Ini_SetString("s", "int", "5");
    EXPECT_EQ(hge->Ini_GetInt("s", "int", 99), 5);
    // Writing replaces that one value and leaves the other lines byte for byte, including the
    // spaces around -7.
    EXPECT_EQ(ReadFile(dir / "config.ini"), "[s]\nint=5\nneg= -7 \nfloat=0.5x\nempty=\n");
}

TEST_F(EngineTest, LogWritesOneFlushedLinePerCallAndNothingBeforeAFileIsSet) {
    hge->System_SetState(HGE_LOGFILE, "");
    hge->System_Log("lost");
    hge->System_SetState(HGE_LOGFILE, (dir / "game.log").c_str());
    hge->System_Log("%s=%d", "answer", 42);
    // The percent sign arrives as an argument, so it must come out as text and not be taken as a
    // format again.
    hge->System_Log("%s", "100% literal");
    EXPECT_EQ(Log(), "answer=42\n100% literal\n");
}

TEST_F(EngineTest, ResourcesLoadWithATrailingZeroAndFreeTakesNull) {
    // The length is given because a string built from the bare literal would end at the embedded
    // zero, after "ab".
    testing_support::WriteFile(dir / "data.bin", std::string("ab\0c", 4));
    DWORD size = 0;
    auto* data = static_cast<char*>(hge->Resource_Load((dir / "data.bin").c_str(), &size));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::string(data, 4), std::string("ab\0c", 4));
    // The extra zero lies just past the reported size, so text files can be used as C strings
    // while size still counts the file's own bytes.
    EXPECT_EQ(data[4], '\0');
    hge->Resource_Free(data);
    hge->Resource_Free(nullptr);
    EXPECT_EQ(hge->Resource_Load((dir / "missing.bin").c_str(), &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(EngineTest, EnumerationRunsUntilNullAndRestartsWithAMask) {
    testing_support::WriteFile(dir / "a.tbl", "");
    testing_support::WriteFile(dir / "b.tbl", "");
    // A set, since the order in which files are listed is not part of the check. The upper-case
    // mask must match the lower-case names.
    std::set<std::string> seen;
    for (const char* name = hge->Resource_EnumFiles((dir / "*.TBL").c_str()); name; name = hge->Resource_EnumFiles()) {
        seen.insert(name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a.tbl", "b.tbl"}));
    EXPECT_EQ(hge->Resource_EnumFiles(), nullptr);
    // The folder has no subfolders, so its files must not be listed, nor the "." and ".." entries.
    EXPECT_EQ(hge->Resource_EnumFolders((dir / "*").c_str()), nullptr);
    const std::string made = hge->Resource_MakePath(nullptr);
    EXPECT_EQ(made.back(), '/');
}

TEST_F(EngineTest, RandomNumbersStayInTheirRanges) {
    hge->Random_Seed(1234);
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        const int v = hge->Random_Int(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        ints.insert(v);
        const float f = hge->Random_Float(5.0f, 1.0f);   // the ends may come in either order
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 5.0f);
    }
    // With 2000 draws over five values, a missing one points to a wrong range rather than bad
    // luck.
    EXPECT_EQ(ints.size(), 5u);   // both ends are reached
    hge->Random_Seed(1234);
    const int first = hge->Random_Int(0, 1000000);
    hge->Random_Seed(1234);
    EXPECT_EQ(hge->Random_Int(0, 1000000), first);
}

// The main loop's callbacks see the engine through these.
HGE* g_loop_hge = nullptr;
int g_frames = 0;
int g_renders = 0;
// The frame count taken between System_Initiate and System_Start, to show that initiating runs no
// frame.
int g_frames_before_start = 0;
float g_render_delta = -1;

// Returning true ends the loop, here on the fifth call.
bool CountingFrame() {
    ++g_frames;
    EXPECT_GT(g_loop_hge->Timer_GetDelta(), 0.0f);
    return g_frames == 5;
}

bool CountingRender() {
    ++g_renders;
    g_render_delta = g_loop_hge->Timer_GetDelta();
    g_loop_hge->Gfx_BeginScene(0);
    g_loop_hge->Gfx_Clear(0);
    g_loop_hge->Gfx_EndScene();
    return false;
}

TEST_F(EngineTest, MainLoopRunsFrameThenRenderUntilTheFrameSaysStop) {
    g_loop_hge = hge;
    g_frames = g_renders = 0;
    hge->System_SetState(HGE_FRAMEFUNC, CountingFrame);
    hge->System_SetState(HGE_RENDERFUNC, CountingRender);
    EXPECT_FALSE(hge->System_Start());   // not initiated yet
    ASSERT_TRUE(hge->System_Initiate());
    g_frames_before_start = g_frames;
    EXPECT_TRUE(hge->System_Start());
    EXPECT_EQ(g_frames_before_start, 0);
    EXPECT_EQ(g_frames, 5);
    EXPECT_EQ(g_renders, 4);   // the last frame ended the loop before its render
    EXPECT_FLOAT_EQ(g_render_delta, 0.01f);
    // Five frames of 0.01 s; the tolerance covers rounding in the summed floats.
    EXPECT_NEAR(hge->Timer_GetTime(), 0.05f, 1e-5);
    hge->System_Shutdown();
    EXPECT_NE(Log().find("Engine shut down."), std::string::npos);
}

float g_first_step = -1;

// The game sets itself up between the engine's start and its first frame;
// that time is not the first frame's step, on a real clock or a virtual one.
TEST_F(EngineTest, TheFirstFramesStepLeavesTheSetUpOut) {
    const struct {
        const char* time_step;
        float step;   // the virtual clock's own, or 0 for a real clock
    } cases[] = {{"", 0.0f}, {"0.01", 0.01f}};
    // The second pass initiates the same engine again after a shutdown, so it also checks that the
    // clock starts afresh.
    for (const auto& c : cases) {
        ::setenv("LARKSPUR_TIMESTEP", c.time_step, 1);
        g_loop_hge = hge;
        g_first_step = -1;
        // The plus sign turns the lambda into a plain function pointer, which is possible because
        // it captures nothing.
        hge->System_SetState(HGE_FRAMEFUNC, +[]() {
            g_first_step = g_loop_hge->Timer_GetDelta();
            return true;
        });
        ASSERT_TRUE(hge->System_Initiate());
        std::this_thread::sleep_for(std::chrono::milliseconds(400));   // a slow set-up
        EXPECT_TRUE(hge->System_Start());
        EXPECT_GT(g_first_step, 0.0f) << c.time_step;
        if (c.step > 0) {
            EXPECT_FLOAT_EQ(g_first_step, c.step);
        } else {
            // The limit is half the 400 ms sleep: a counted set-up would exceed it, while a slow
            // machine still has room.
            EXPECT_LT(g_first_step, 0.2f) << "the set-up's 0.4 s counted as the first step";
        }
        // One frame has run, so the total time must equal its step; any set-up time added to the
        // clock would show here.
        EXPECT_FLOAT_EQ(hge->Timer_GetTime(), g_first_step) << c.time_step;
        hge->System_Shutdown();
    }
}

bool ThrowingFrame() { throw std::runtime_error("from the frame"); }

// The engine is left initiated when the exception leaves the loop, so TearDown's Release also has
// to cope without a System_Shutdown before it.
TEST_F(EngineTest, ExceptionsFromCallbacksPassThroughTheLoop) {
    hge->System_SetState(HGE_FRAMEFUNC, ThrowingFrame);
    ASSERT_TRUE(hge->System_Initiate());
    EXPECT_THROW(hge->System_Start(), std::runtime_error);
}

TEST_F(EngineTest, QuitAfterEndsTheLoopOnTheGameClock) {
    ::setenv("LARKSPUR_QUIT_AFTER", "0.1", 1);
    g_loop_hge = hge;
    g_frames = 0;
    // This callback never asks to stop, so the quit time alone ends the loop: 0.1 s at 0.01 s a
    // frame is 10 frames.
    hge->System_SetState(HGE_FRAMEFUNC, +[]() { ++g_frames; return false; });
    ASSERT_TRUE(hge->System_Initiate());
    EXPECT_TRUE(hge->System_Start());
    EXPECT_EQ(g_frames, 10);
    EXPECT_EQ(static_cast<engine::Engine*>(hge)->LoopWaited(), 0.0) << "a virtual clock never waits";
}

TEST(FrameTimer, StepsAreNeverZeroAndAHeldClockSkipsTheTimeAway) {
    engine::FrameTimer timer;
    timer.Start();
    EXPECT_GT(timer.NextFrame(), 0.0f);
    EXPECT_GT(timer.NextFrame(), 0.0f);
    const float before = timer.Time();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Hold comes after the 300 ms sleep and before the next frame, so that frame's step leaves the
    // sleep out. Both the step and the total time are checked, as either could take it in.
    timer.Hold();
    const float step = timer.NextFrame();
    EXPECT_GT(step, 0.0f);
    EXPECT_LT(step, 0.2f) << "the time away does not reach the next step";
    EXPECT_LT(timer.Time() - before, 0.2f);
}

TEST_F(EngineTest, QuitAfterBoundsARealClockRunAlsoWhileSuspended) {
    ::unsetenv("LARKSPUR_TIMESTEP");
    ::setenv("LARKSPUR_QUIT_AFTER", "0.2", 1);
    hge->System_SetState(HGE_FRAMEFUNC, +[]() { return false; });
    ASSERT_TRUE(hge->System_Initiate());
    std::string error;
    // The scripted loss of focus is there to suspend the loop, so the quit time has to work even
    // when frames are not running.
    ASSERT_TRUE(static_cast<engine::Engine*>(hge)->GetInput()->Script().Load("0 focus lost\n", &error)) << error;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(hge->System_Start());
    // Far above the 0.2 s asked for, so a loaded machine passes and a loop that never ends its
    // wait does not.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(EngineTest, EverythingStaysHarmlessAfterShutdown) {
    ASSERT_TRUE(hge->System_Initiate());
    hge->System_Shutdown();
    // The second call must do nothing, which the single "Engine shut down." line in the log
    // confirms at the end.
    hge->System_Shutdown();
    hge->Texture_Free(12345);
    hge->Effect_Free(0);
    hge->Channel_Stop(99);
    EXPECT_EQ(hge->Texture_Load("nothing.png", 0, false), 0u);
    EXPECT_FALSE(hge->Gfx_BeginScene(0));
    size_t count = 0;
    // Each search starts one character past the last match, so the same line is not counted twice.
    for (size_t pos = Log().find("Engine shut down."); pos != std::string::npos; pos = Log().find("Engine shut down.", pos + 1)) ++count;
    EXPECT_EQ(count, 1u);
}

}  // namespace
