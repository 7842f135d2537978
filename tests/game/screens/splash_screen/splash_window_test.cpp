// The splash screen's picture in a real window: OpenGL on the test's
// display and the real clock, each presented frame read back.
#include "common/common.h"
#include "engine/core/engine.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image_codec.h"
#include "lua_fixture.h"
#include "process_state.h"
#include "screens/splash_screen/splash_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 256;
constexpr int kHeight = 192;

// A presented frame: when it was on screen and how bright the picture was.
struct Shown {
    Clock::time_point at;
    int brightness;   // the red channel of the white picture, 0 to 255
};

class SplashWindowTest : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        if (HasFailure()) return;
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display";
        ::setenv("LARKSPUR_HEADLESS", "0", 1);
        ::unsetenv("LARKSPUR_TIMESTEP");                // the real clock
        ::setenv("LARKSPUR_QUIT_AFTER", "30", 1);       // a bound should the picture never end
        hge_ = hgeCreate(HGE_VERSION);
        hge_->System_SetState(HGE_LOGFILE, (dir_ / "engine.log").c_str());
        hge_->System_SetState(HGE_WINDOWED, true);
        hge_->System_SetState(HGE_SCREENWIDTH, kWidth);
        hge_->System_SetState(HGE_SCREENHEIGHT, kHeight);
        hge_->System_SetState(HGE_USESOUND, false);
        hge_->System_SetState(HGE_DONTSUSPEND, true);   // other windows on the display may take the focus
        hge_->System_SetState(HGE_FRAMEFUNC, Frame);
        hge_->System_SetState(HGE_RENDERFUNC, Render);
        ASSERT_TRUE(hge_->System_Initiate()) << hge_->System_GetErrorMessage();
        ASSERT_NE(hge_->System_GetState(HGE_HWND), nullptr);   // waits for the window
        UseEngine(hge_);
        s_test = this;
    }

    void TearDown() override {
        s_test = nullptr;
        splash_.reset();
        if (hge_) {
            testing_support::PinLoadedLibraries();
            hge_->System_Shutdown();
            hge_->Release();
            UseEngine(nullptr);
        }
        ::unsetenv("LARKSPUR_QUIT_AFTER");
        ::setenv("LARKSPUR_HEADLESS", "1", 1);
        LuaFixture::TearDown();
    }

    // One white picture over the screen with these times.
    void MakeSplash(const std::string& times) {
        engine::Image white;
        white.width = white.height = 16;
        white.pixels.assign(16 * 16, 0xFFFFFFFF);
        ASSERT_TRUE(engine::WriteBmp(dir_ / "white.bmp", white));
        testing_support::WriteFile(dir_ / "splash.lua", "g_splash_screens = { { kind = 'image', back = '" +
                                                            (dir_ / "white.bmp") + "', " + times + " } }\n");
        splash_ = std::make_shared<SplashScreen>(hge_, "splash.lua", "g_splash_screens", "g_main_screen");
    }

    // The game's frame; its second is as slow as the loading that the game
    // leaves for after the first frame.
    static bool Frame() {
        if (s_test->ended_) return true;
        if (++s_test->frames_ == 2) std::this_thread::sleep_for(std::chrono::milliseconds(800));
        s_test->splash_->Update(s_test->hge_->Timer_GetDelta());
        return false;
    }

    // The game's drawing of a screen; the picture's first drawing is made as
    // slow as a software renderer's first frame can be, and slower.
    static bool Render() {
        SplashWindowTest& t = *s_test;
        t.hge_->Gfx_BeginScene(0);
        t.hge_->Gfx_Clear(0);
        t.splash_->Render();
        if (t.shown_.empty()) std::this_thread::sleep_for(std::chrono::seconds(1));
        t.hge_->Gfx_EndScene();
        const Clock::time_point at = Clock::now();
        engine::Image picture;
        if (!static_cast<engine::Engine*>(t.hge_)->GetGraphics()->ReadPicture(&picture)) {
            ADD_FAILURE() << "no picture read back";
            t.ended_ = true;
            return false;
        }
        const DWORD centre = picture.pixels[static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2];
        const int brightness = static_cast<int>((centre >> 16) & 0xFF);
        t.seen_ = t.seen_ || brightness > 0;
        t.ended_ = t.seen_ && brightness == 0;   // faded out
        t.shown_.push_back({at, brightness});
        return false;
    }

    static SplashWindowTest* s_test;
    HGE* hge_ = nullptr;
    std::shared_ptr<SplashScreen> splash_;
    std::vector<Shown> shown_;
    int frames_ = 0;
    bool seen_ = false;
    bool ended_ = false;
};

SplashWindowTest* SplashWindowTest::s_test = nullptr;

// The first frame is black, the picture then fades in from black without a
// jump, and it is on screen for its whole time counted from that frame,
// however long the first drawing and the turn after it took.
TEST_F(SplashWindowTest, ThePictureRunsWholeFromItsFirstPresentedFrame) {
    MakeSplash("fadein = 2.0, wait = 0.5, fadeout = 0.5");
    hge_->System_Start();
    ASSERT_NE(testing_support::ReadFile(dir_ / "engine.log").find("Display: OpenGL"), std::string::npos);
    ASSERT_TRUE(ended_) << shown_.size() << " frames shown";
    ASSERT_GE(shown_.size(), 3u);
    EXPECT_EQ(shown_.front().brightness, 0);
    std::size_t first = 0;
    while (shown_[first].brightness == 0) ++first;
    // A normal frame's step is a hundredth or so of the fade-in; a quarter
    // would take a stall of half a second on a loaded machine.
    EXPECT_LE(shown_[first].brightness, 64) << "the fade-in jumped at frame " << first;
    int brightest = 0;
    for (const Shown& s : shown_) brightest = std::max(brightest, s.brightness);
    EXPECT_GE(brightest, 250) << "held opaque";
    // From the first frame to the black one after the fade-out: a lower bound
    // only, which a loaded machine can but lengthen.
    const double onScreen = std::chrono::duration<double>(shown_.back().at - shown_.front().at).count();
    EXPECT_GE(onScreen, 3.0 - 0.005) << shown_.size() << " frames";
}

}  // namespace
