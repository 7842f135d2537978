/*
 * Builds backgrounds from Lua table texts, draws them on the test engine and checks the quads this
 * leaves. A test pushes a screen table, lets the constructor read its "background" field, then
 * calls Render and collects the quads with TakeQuads, which also empties the record for the next
 * drawing. Position, order and the alpha byte of the vertex colours tell which sprite was drawn
 * and how far it has faded. The sprites come from the shared resource manager, so several checks
 * make sure that one background's fading does not reach the manager's sprites or another
 * background.
 */
#include "back_ground.h"
#include "common/common.h"
#include "helpers/gfx/hgeanimation.h"
#include "helpers/gfx/hgesprite.h"
#include "managers/entity_manager/entity_manager.h"
#include "scene_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

class BackGroundTest : public SceneFixture {
protected:
    // The constructor must leave just the screen table on the Lua stack. It is popped here, so
    // that a test can make several backgrounds in a row from the same stack depth.
    std::unique_ptr<BackGround> Make(const std::string& background) {
        Push("screen = { background = " + background + " }", "screen");
        auto result = std::make_unique<BackGround>(&engine(), g_luaState, "background", "main");
        EXPECT_EQ(lua_get_stack(), "TABLE ");
        lua_pop(g_luaState, 1);
        return result;
    }
    // A constructor that throws may leave values on the Lua stack at any depth, so the whole stack
    // is cleared rather than one entry popped.
    void ExpectMakeFailure(const std::string& background, const std::string& message) {
        Push("screen = { background = " + background + " }", "screen");
        ExpectFailure([&] { BackGround(&engine(), g_luaState, "background", "main"); }, message);
        lua_settop(g_luaState, 0);
    }
    // The alpha is the top byte of the ARGB colour. It is read from the manager's own sprite, not
    // from a background's copy.
    static DWORD Alpha(const char* sprite) { return g_resourceManager->GetSprite(sprite)->VertexColor(0) >> 24; }
};

TEST_F(BackGroundTest, TheCrossFadeBlendsNeighboursAndWrapsToTheFirst) {
    auto background = Make("{ position = {10, 20}, sprites_liner_interpolation = { 'p', 'q', 'r' } }");
    background->Render();
    auto quads = engine().TakeQuads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].v[0].x, 10.0f);
    EXPECT_EQ(quads[0].v[0].col, 0xFF102030u);  // the sprite's own colour kept
    EXPECT_EQ(quads[1].v[0].col >> 24, 0u);

    // The index runs past the third entry towards the first again: r keeps 0.75 of 255, cut to
    // 191, and p gets 0.25 of 255, cut to 63 (0x3F).
    background->SetCurrentSpritesIndex(2.25f);
    background->Render();
    quads = engine().TakeQuads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].v[0].col >> 24, 191u);   // r
    EXPECT_EQ(quads[0].v[3].col & 0xFFFFFFu, 0x708090u);
    EXPECT_EQ(quads[1].v[0].col, 0x3F102030u);  // p again, at the end of the cycle
    // An index equal to the number of sprites is still accepted and shows p in full. It gives a
    // single quad, whereas index 0 above also drew the neighbour with alpha 0.
    background->SetCurrentSpritesIndex(3.0f);
    background->Render();
    quads = engine().TakeQuads();
    ASSERT_EQ(quads.size(), 1u);  // the last entry alone
    EXPECT_EQ(quads[0].v[0].col, 0xFF102030u);
    EXPECT_EQ(background->GetCurrentSpritesIndex(), 3.0f);
    // The resource manager's sprites are left as they were.
    for (const char* name : {"p", "q", "r"}) EXPECT_EQ(Alpha(name), 255u) << name;

    // NaN has to be refused explicitly, since its comparisons with a range are false. Both signs
    // must read "nan", although printf may write "-nan" for the negative one.
    const struct {
        float index;
        const char* shown;
    } bad[] = {{3.5f, "3.5"}, {-0.5f, "-0.5"}, {std::nanf(""), "nan"}, {-std::nanf(""), "nan"}};
    for (const auto& c : bad) {
        ExpectFailure([&] { background->SetCurrentSpritesIndex(c.index); },
                      std::string("incorrect index for SetCurrentSpritesIndex. index = ") + c.shown +
                          " index should be in range (0:2) (sprites_liner_interpolation of the background of "
                          "screen 'main')");
    }
    // A refused index leaves the last accepted one in place.
    EXPECT_EQ(background->GetCurrentSpritesIndex(), 3.0f);
}

TEST_F(BackGroundTest, ASpriteAloneIsDrawnAtTheOriginAndTheColourIsOnlyStored) {
    auto background = Make("{ sprite = 'picture' }");
    // The arguments go alpha, red, green, blue. The quad below stays white, so Render does not
    // apply this colour.
    background->SetColor(1, 1, 0, 0);
    const hgeFloatColor color = background->GetColor();
    EXPECT_EQ(color.a, 1.0f);
    EXPECT_EQ(color.r, 1.0f);
    EXPECT_EQ(color.g, 0.0f);
    background->Render();
    auto quads = engine().TakeQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].v[0].x, -4.0f);  // the resource's hot spot at (0, 0)
    EXPECT_EQ(quads[0].v[0].col, 0xFFFFFFFFu);
    // Without a list to fade through, even index 0 is refused.
    ExpectFailure([&] { background->SetCurrentSpritesIndex(0); },
                  "incorrect index for SetCurrentSpritesIndex. index = 0 index should be in range (0:-2) "
                  "(the background of screen 'main' has no sprites_liner_interpolation)");

    // A null sprite is allowed and simply draws nothing.
    background->SetSprite(nullptr);
    background->Render();
    EXPECT_TRUE(engine().TakeQuads().empty());
}

// All three backgrounds name the same resources p and q. If they shared the sprite objects, an
// alpha set by one would show up in the drawing of the others.
TEST_F(BackGroundTest, ACrossFadeLeavesAnotherBackgroundsSpritesAsTheyAre) {
    auto fading = Make("{ sprites_liner_interpolation = { 'p', 'q' } }");
    auto plain = Make("{ sprite = 'p' }");
    auto other = Make("{ sprites_liner_interpolation = { 'q', 'p' } }");
    fading->SetCurrentSpritesIndex(1.0f);   // p fully faded out here
    // Drops whatever has been recorded so far, so that the count below covers the Render of
    // `plain` alone.
    engine().TakeQuads();
    plain->Render();
    auto quads = engine().TakeQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].v[0].col, 0xFF102030u);
    // This list has q first, so index 0 means q in full and p at alpha 0, the opposite of what
    // index 0 gives in `fading`.
    other->SetCurrentSpritesIndex(0.0f);
    other->Render();
    quads = engine().TakeQuads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].v[0].col >> 24, 255u);   // q
    EXPECT_EQ(quads[1].v[0].col >> 24, 0u);     // p
    // A sprite given later is copied as well.
    plain->SetSprite(g_resourceManager->GetSprite("q"));
    // Index 0 makes p full and q clear in `fading`, while `plain` must still draw its q at 255.
    fading->SetCurrentSpritesIndex(0.0f);       // q faded out there
    plain->Render();
    EXPECT_EQ(engine().TakeQuads().at(0).v[0].col >> 24, 255u);
}

TEST_F(BackGroundTest, PartsAreEntitiesUpdatedAndDrawnAfterTheSprites) {
    auto background = Make(
        "{ sprite = 'picture', parts = { { id = 'bird', animation = 'walk', position = {50, 60} }, "
        "                                { id = 'tree', sprite = 'q' } } }");
    ASSERT_EQ(background->GetParts().size(), 2u);
    EXPECT_EQ(background->GetParts()[0]->GetName(), "bird");
    background->Update(0.0f);
    // After 0.15 s in all the bird's animation has moved on to frame 1, which shows that Update
    // reaches the parts.
    background->Update(0.15f);
    EXPECT_EQ(background->GetParts()[0]->GetAnimation()->CurrentFrame(), 1);
    background->Render();
    auto quads = engine().TakeQuads();
    // One quad for the picture, then one for each part in table order, so index 1 is the bird at
    // its own position.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[1].v[0].x, 50.0f);
}

// An absent field is no error, unlike the string given in BadTablesFail. The name comes from the
// constructor's argument, so it is set even without a table.
TEST_F(BackGroundTest, AMissingFieldGivesAnEmptyBackground) {
    Push("screen = {}", "screen");
    BackGround background(&engine(), g_luaState, "background", "main");
    EXPECT_EQ(lua_get_stack(), "TABLE ");
    lua_pop(g_luaState, 1);
    EXPECT_EQ(background.GetName(), "background");
    background.Render();
    EXPECT_TRUE(engine().TakeQuads().empty());
}

TEST_F(BackGroundTest, BadTablesFail) {
    ExpectMakeFailure("'back'", "background is not a table. (background is 'back'; screen 'main')");
    ExpectMakeFailure("{ parts = { 'bird' } }",
                      "part have error row. (part 1 is 'bird'; the background of screen 'main')");
    ExpectMakeFailure("{ parts = { { sprite = 'q' } } }",
                      "no 'id' tag in lua entity table. (part 1 of the background of screen 'main')");
    // An unknown sprite name and an entry that is a table fail with the same text as a list that
    // is too short: two entries are not enough unless both give a sprite.
    for (const char* list : {"{ 'p', 'unknown' }", "{ 'p' }", "{ 'p', {} }"}) {
        ExpectMakeFailure(std::string("{ sprites_liner_interpolation = ") + list + " }",
                          "Minimum 2 sprites needed for sprites_liner_interpolation in screen: main");
    }
}

}  // namespace
