#include "screen_fixture.h"

#include "helpers/gui/hgegui.h"

namespace {

using DeveloperMode = ScreenFixture;

// The mode enables every control of the current screen and, when it ends,
// gives each control back its own interactive flag.
TEST_F(DeveloperMode, EnablesEveryControlAndRestoresEachOnesOwnFlag) {
    auto screen = Load("g_dev", R"(g_dev = { controls = {
        { kind = 'button', id = 'b', rect = {0, 0, 32, 32}, sprite = 'up' },
        { kind = 'image', id = 'i', rect = {40, 0, 32, 32}, sprite = 'up' } } })");
    AGameWindow::SetCurrentScreen(screen);
    hgeGUIObject* button = screen->GetGui()->FindControl(screen->GetControlId("b"));
    hgeGUIObject* image = screen->GetGui()->FindControl(screen->GetControlId("i"));
    ASSERT_TRUE(button && image);
    const bool imageAtStart = image->bEnabled;

    Run("hge.set_developer_mode(true)");
    EXPECT_TRUE(g_developerMode);
    EXPECT_TRUE(button->bEnabled);
    EXPECT_TRUE(image->bEnabled);

    Run("hge.set_developer_mode(false)");
    EXPECT_FALSE(g_developerMode);
    EXPECT_TRUE(button->bEnabled);
    EXPECT_EQ(image->bEnabled, imageAtStart);
    EXPECT_FALSE(image->bEnabled) << "an image is not interactive";
}

}  // namespace
