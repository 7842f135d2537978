/*
 * Creates the debug font and the animated system cursor through InitDebug and checks their
 * properties, the refusal of a second call and the failures for missing files. The fixture enters
 * the source folder, registers both textures with the fake engine by size only, and resets the
 * count of calls. After each test it frees the font and the cursor while the engine is still
 * there, then returns to the old folder.
 */
#include "common/common.h"
#include "debug.h"
#include "expect_failure.h"
#include "tests/support/fake_hge.h"
#include "helpers/gfx/hgeanimation.h"
#include "helpers/text/hgefont.h"

#include <unistd.h>

#include <string>

namespace {

// InitDebug reads the sample game's files relative to the working folder.
class DebugResourcesTest : public FakeEngineTest {
protected:
    void SetUp() override {
        FakeEngineTest::SetUp();
        InitCommon(&engine());
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        ASSERT_EQ(chdir(LARKSPUR_SOURCE_DIR), 0);
        engine().images["assets/system/font/font.png"] = {256, 256};
        engine().images["assets/system/cursor/system_cursor.png"] = {128, 96};
        // The count outlives a test, and a second InitDebug is refused, so each test has to start
        // from zero.
        g_debugInitCount = 0;
    }
    void TearDown() override {
        ReleaseDebug(font_);
        // ReleaseDebug takes only the font's owner, so the cursor is freed separately through its
        // own.
        SystemCursorOwner().Reset();  // kept for the whole run by the game
        EXPECT_EQ(g_systemCursor, nullptr);
        ASSERT_EQ(chdir(oldDir), 0);
        FakeEngineTest::TearDown();
    }
    void Init() { InitDebug(font_); }
    char oldDir[4096] = {};
    // Owns the font and is tied to the global pointer, which is null again after ReleaseDebug.
    GlobalOwner<hgeFont> font_{g_systemFont};
};

TEST_F(DebugResourcesTest, CreatesFontAndCursorOnce) {
    Init();
    ASSERT_NE(g_systemFont, nullptr);
    EXPECT_NE(g_systemFont->TextureHandle(), 0u);
    EXPECT_NE(g_systemFont->Glyph('A'), nullptr);
    EXPECT_EQ(g_systemFont->Tint(), 0xFF000000u);
    ASSERT_NE(g_systemCursor, nullptr);
    EXPECT_FLOAT_EQ(g_systemCursor->Width(), 32);
    EXPECT_FLOAT_EQ(g_systemCursor->Height(), 32);  // 96 / 3 rows
    // The texture of 128 by 96 holds 128 / 32 = 4 columns and 3 rows, which makes 12 frames.
    EXPECT_EQ(g_systemCursor->FrameCount(), 12);
    EXPECT_EQ(g_systemCursor->PlayMode(), 0);
    EXPECT_FALSE(g_systemCursor->IsRunning());
    float x, y;
    g_systemCursor->HotSpot(&x, &y);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 3);

    hgeFont* font = g_systemFont;
    // The refused call must leave the first font in place, hence the comparison of pointers after
    // it.
    ExpectFailure([this] { Init(); }, "Second time init debug.");
    EXPECT_EQ(g_systemFont, font);
    ReleaseDebug(font_);
    EXPECT_EQ(g_systemFont, nullptr);
}

TEST_F(DebugResourcesTest, MissingFontFileIsReported) {
    // Leaving the source folder is enough to make the relative path of the font lead nowhere.
    ASSERT_EQ(chdir("/"), 0);
    ExpectFailure([this] { Init(); }, "not found system font file: assets/system/font/font.fnt");
    EXPECT_EQ(g_systemFont, nullptr);
}

TEST_F(DebugResourcesTest, MissingCursorTextureIsReported) {
    engine().images.erase("assets/system/cursor/system_cursor.png");
    ExpectFailure([this] { Init(); }, "can't load texture for SYSTEM_CURSOR_PATH");
}

}  // namespace
