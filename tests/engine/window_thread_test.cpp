// The window and its OpenGL context made on a thread of their own, or with
// LARKSPUR_WINDOW_THREAD=0 on the main thread; either way the main thread
// draws to the window and reads its events. Skipped when there is no display.
#include "display_fixture.h"
#include "image_files.h"

#include "engine/platform/run_options.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(RunOptions, OnlyAWindowThreadOf0OpensTheWindowOnTheMainThread) {
    const struct {
        const char* value;  // null: unset
        bool own_thread;
    } cases[] = {{nullptr, true}, {"1", true}, {"", true}, {"yes", true}, {"0", false}};
    for (const auto& c : cases) {
        if (c.value != nullptr) {
            setenv("LARKSPUR_WINDOW_THREAD", c.value, 1);
        } else {
            unsetenv("LARKSPUR_WINDOW_THREAD");
        }
        EXPECT_EQ(platform::ReadRunOptions().window_thread, c.own_thread) << (c.value ? c.value : "unset");
    }
    unsetenv("LARKSPUR_WINDOW_THREAD");
}

class WindowThreadTest : public DisplayEngineTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        setenv("LARKSPUR_WINDOW_THREAD", GetParam(), 1);
        DisplayEngineTest::SetUp();
    }
    void TearDown() override {
        DisplayEngineTest::TearDown();
        unsetenv("LARKSPUR_WINDOW_THREAD");
    }
};

TEST_P(WindowThreadTest, TheWindowOpensWhereTheSettingSaysAndTheMainThreadDrawsAndPumps) {
    EXPECT_EQ(window_opening_at_start_, std::string(GetParam()) != "0");

    // Events are read on the main thread: a frame pumps them without harm.
    hge_->System_SetState(HGE_FRAMEFUNC, +[]() { return true; });
    // Another test's window on the same display may take the focus, and an
    // unfocused loop waits for it to come back.
    hge_->System_SetState(HGE_DONTSUSPEND, true);
    hge_->System_Start();

    ASSERT_TRUE(hge_->Gfx_BeginScene(0));
    hge_->Gfx_Clear(0xFF204060);
    hge_->Gfx_EndScene();
    const std::string path = tmp_ / "shot.bmp";
    hge_->System_Snapshot(path.c_str());
    int width = 0, height = 0;
    std::vector<DWORD> pixels;
    ASSERT_TRUE(test_images::ReadBmp(path, &width, &height, &pixels)) << Log();
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    const DWORD middle = pixels[static_cast<std::size_t>(height / 2) * width + width / 2];
    EXPECT_EQ(middle & 0xFFFFFF, 0x204060u) << std::hex << middle;
}

INSTANTIATE_TEST_SUITE_P(Settings, WindowThreadTest, ::testing::Values("1", "0"));

}  // namespace
