// How fast the main loop turns: where presenting does not wait for the
// display (a virtual X server, even where it takes the swap interval), a real
// clock holds the loop to the display's rate (60 when unknown) rather than
// spinning; a virtual clock never waits.
#include "engine_fixture.h"

#include "engine/core/vsync_watch.h"
#include "engine/platform/platform.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

HGE* g_hge = nullptr;
engine::Engine* g_engine = nullptr;
int g_frames = 0;
int g_settled_frames = 0;   // after the first half second, once the loop knows how presenting goes
double g_waited = 0.0;      // the loop's waits before the last frame, in all

// A settled frame: how long the loop waited before it to keep to the rate,
// and its step.
struct PacedFrame {
    double wait;
    float step;
};
std::vector<PacedFrame> g_paced;

bool CountFrame() {
    ++g_frames;
    const double waited = g_engine->LoopWaited();
    if (g_hge->Timer_GetTime() >= 0.5f) {
        ++g_settled_frames;
        g_paced.push_back({waited - g_waited, g_hge->Timer_GetDelta()});
    }
    g_waited = waited;
    return false;
}

bool DrawFrame() {
    g_hge->Gfx_BeginScene(0);
    g_hge->Gfx_Clear(0xFF102030);
    g_hge->Gfx_EndScene();
    return false;
}

class WindowedLoopTest : public StartedEngineTest {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display";
        setenv("LARKSPUR_HEADLESS", "0", 1);
        StartedEngineTest::SetUp();
        if (HasFailure()) return;
        // The window opens beside its caller; asking for it waits until it
        // has, so its driver is loaded when the libraries are pinned.
        ASSERT_NE(hge_->System_GetState(HGE_HWND), nullptr);
        g_hge = hge_;
        g_engine = eng_;
        g_frames = 0;
        // Other windows on the display may take the focus.
        hge_->System_SetState(HGE_DONTSUSPEND, true);
        hge_->System_SetState(HGE_FRAMEFUNC, CountFrame);
        hge_->System_SetState(HGE_RENDERFUNC, DrawFrame);
    }


    void TearDown() override {
        testing_support::PinLoadedLibraries();
        StartedEngineTest::TearDown();
        unsetenv("LARKSPUR_TIMESTEP");
        unsetenv("LARKSPUR_QUIT_AFTER");
        setenv("LARKSPUR_HEADLESS", "1", 1);
    }

    // Restarts the engine with the run options given; then runs the loop
    // and returns its wall time in seconds.
    double Run(const char* time_step, const char* quit_after) {
        testing_support::PinLoadedLibraries();
        hge_->System_Shutdown();
        if (time_step) {
            setenv("LARKSPUR_TIMESTEP", time_step, 1);
        } else {
            unsetenv("LARKSPUR_TIMESTEP");   // a real clock, whatever ran before
        }
        setenv("LARKSPUR_QUIT_AFTER", quit_after, 1);
        EXPECT_TRUE(hge_->System_Initiate()) << hge_->System_GetErrorMessage();
        g_frames = g_settled_frames = 0;
        g_waited = eng_->LoopWaited();
        g_paced.clear();
        const auto start = std::chrono::steady_clock::now();
        hge_->System_Start();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// The rate is bounded from above only: a loaded machine may run fewer frames.
// What the loop waits is bounded both ways, by the loop's own count of it,
// which a loaded machine only makes smaller: never longer than a frame's
// period, and never so short that the next frame comes before its time.
TEST_F(WindowedLoopTest, ARealClockKeepsToTheDisplayRateAndAVirtualOneDoesNot) {
    const int refresh = platform::DisplayRefreshRate();
    const int rate = refresh > 0 ? refresh : 60;

    Run(nullptr, "1.5");
    EXPECT_LE(g_settled_frames, rate * 1.15) << g_frames << " frames in all\n" << Log();
    const double period = 1.0 / rate;
    for (std::size_t i = 0; i < g_paced.size(); ++i) {
        const PacedFrame& f = g_paced[i];
        EXPECT_LE(f.wait, period + 1e-9) << "settled frame " << i << " of " << g_paced.size();
        if (f.wait > 0.0) {
            EXPECT_GE(f.step, period - 1e-5) << "settled frame " << i << " of " << g_paced.size();
        }
    }

    // 1 s of virtual time at 1 ms a frame, nothing drawn: every frame runs,
    // and the loop never waits to keep to the display's rate.
    hge_->System_SetState(HGE_RENDERFUNC, static_cast<hgeCallback>(nullptr));
    Run("0.001", "1");
    EXPECT_GE(g_frames, 999);
    EXPECT_EQ(eng_->LoopWaited(), 0.0) << g_frames << " frames";
    const std::string log = Log();
    const std::string last_display = log.substr(log.rfind("Display: "));
    EXPECT_EQ(last_display.find("vertical sync"), std::string::npos) << last_display;
}

// A driver that takes the swap interval but presents at once is caught by
// the frame rate it gives; one that waits, or nearly, is trusted.
TEST(VsyncWatch, TrustsTheSwapIntervalOnlyWhileFramesComeNoFasterThanTheDisplay) {
    struct Case {
        const char* name;
        bool claimed;
        int refresh;
        double frame_seconds;
        bool in_effect;
        int rate;
    };
    const Case cases[] = {
        {"waits at 60 Hz", true, 60, 1.0 / 60, true, 60},
        {"waits, a late frame now and then", true, 60, 1.0 / 50, true, 60},
        {"presents at once", true, 60, 1.0 / 500, false, 60},
        {"presents at once, rate unknown", true, 0, 1.0 / 500, false, 60},
        {"waits at 144 Hz", true, 144, 1.0 / 144, true, 144},
        {"not taken", false, 75, 1.0 / 75, false, 75},
    };
    for (const Case& c : cases) {
        engine::VsyncWatch watch;
        watch.Start(c.claimed, c.refresh);
        for (int i = 0; i * c.frame_seconds <= 1.2; ++i) watch.OnFrame(i * c.frame_seconds);
        EXPECT_EQ(watch.InEffect(), c.in_effect) << c.name;
        EXPECT_EQ(watch.Rate(), c.rate) << c.name;
    }
}

}  // namespace
