// How fast the main loop turns: where presenting does not wait for the
// display (a virtual X server), a real clock holds the loop to the display's
// rate (60 when unknown) rather than spinning; a virtual clock never waits.
#include "engine_fixture.h"

#include "engine/core/vsync_watch.h"
#include "engine/platform/platform.h"

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace {

int g_frames = 0;

bool CountFrame() {
    ++g_frames;
    return false;
}

HGE* g_hge = nullptr;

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
        // The OpenGL libraries stay loaded, so the leak check can name them.
        for (const char* name : {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0",
                                 "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
            dlopen(name, RTLD_LAZY | RTLD_NODELETE);
        }
        StartedEngineTest::SetUp();
        if (HasFailure()) return;
        g_hge = hge_;
        g_frames = 0;
        hge_->System_SetState(HGE_FRAMEFUNC, CountFrame);
        hge_->System_SetState(HGE_RENDERFUNC, DrawFrame);
    }

    void TearDown() override {
        StartedEngineTest::TearDown();
        unsetenv("LARKSPUR_TIMESTEP");
        unsetenv("LARKSPUR_QUIT_AFTER");
        setenv("LARKSPUR_HEADLESS", "1", 1);
    }

    // Restarts the engine with the run options given; then runs the loop
    // and returns its wall time in seconds.
    double Run(const char* time_step, const char* quit_after) {
        hge_->System_Shutdown();
        if (time_step) setenv("LARKSPUR_TIMESTEP", time_step, 1);
        setenv("LARKSPUR_QUIT_AFTER", quit_after, 1);
        EXPECT_TRUE(hge_->System_Initiate()) << hge_->System_GetErrorMessage();
        g_frames = 0;
        const auto start = std::chrono::steady_clock::now();
        hge_->System_Start();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

TEST_F(WindowedLoopTest, ARealClockKeepsToTheDisplayRateAndAVirtualOneDoesNot) {
    if (Log().find("vertical sync") != std::string::npos) GTEST_SKIP() << "this display paces the frames itself";
    const int refresh = platform::DisplayRefreshRate();
    const int rate = refresh > 0 ? refresh : 60;

    const double seconds = Run(nullptr, "1.5");
    const double fps = g_frames / seconds;
    EXPECT_LE(fps, rate * 1.15) << g_frames << " frames in " << seconds << " s";
    EXPECT_GE(fps, 5) << g_frames << " frames in " << seconds << " s";

    // 1 s of virtual time at 1 ms a frame, nothing drawn: far fewer wall
    // seconds than held to the display.
    hge_->System_SetState(HGE_RENDERFUNC, static_cast<hgeCallback>(nullptr));
    const double virtual_seconds = Run("0.001", "1");
    EXPECT_GE(g_frames, 999);
    EXPECT_LT(virtual_seconds, 1000.0 / rate / 2) << g_frames << " frames";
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
