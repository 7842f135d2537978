// A screen's background and the graphic entities of its controls: loaded
// with the screen, updated, drawn, moved, tinted and hidden with it.
#include "back_ground.h"
#include "gui_common_controls/acontrol.h"
#include "helpers/gfx/hgeanimation.h"
#include "managers/entity_manager/entity_manager.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

namespace {

class ScreenParts : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A looping two-frame animation besides the fixture's sprites.
        engine().files["static.res"] +=
            "Animation flash { texture = pics rect = 0, 0, 32, 32 frames = 2 fps = 10 mode = FORWARD, LOOP }\n";
        resources_.Reset();
        ResourseManager::Init(resources_, "static.res", "");
    }
    // Where each quad drawn since the last call starts.
    std::vector<std::pair<float, float>> Drawn() {
        std::vector<std::pair<float, float>> corners;
        for (const hgeQuad& quad : engine().TakeQuads()) corners.emplace_back(quad.v[0].x, quad.v[0].y);
        return corners;
    }
};

const char* const kScreen = R"(
g_parts = {
    background = {
        sprite = 'wide',
        parts = { { id = 'glow', animation = 'flash', position = {10, 12} } },
    },
    controls = {
        { kind = 'image', id = 'panel', rect = {100, 50, 32, 32},
          graphics_entities = { { id = 'spark', sprite = 'over', position = {5, 6} } } },
    },
}
)";

using Corners = std::vector<std::pair<float, float>>;

TEST_F(ScreenParts, BackgroundAndControlEntitiesLoadUpdateDrawAndMove) {
    const auto screen = Load("g_parts", kScreen);
    auto* background = dynamic_cast<BackGround*>(screen->GetBackground());
    ASSERT_NE(background, nullptr);
    ASSERT_EQ(background->GetParts().size(), 1u);
    auto* panel = dynamic_cast<AControl*>(screen->GetGui()->FindControl(screen->GetControlId("panel")));
    ASSERT_NE(panel, nullptr);
    const std::shared_ptr<Entity> spark = panel->FindGraphicsEntity("spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->GetPosition().x, 105);  // relative to the control
    EXPECT_EQ(spark->GetPosition().y, 56);

    engine().TakeQuads();
    screen->Render();
    // The background sprite, its animated part, then the control's entity.
    EXPECT_EQ(Drawn(), (Corners{{0, 0}, {10, 12}, {105, 56}}));

    // The screen's update advances the background's parts.
    const std::shared_ptr<Entity> glow = background->GetParts().front();
    const int firstFrame = glow->GetAnimation()->CurrentFrame();
    screen->Update(0.15f);  // an animation's first step only starts its clock
    screen->Update(0.15f);
    EXPECT_NE(glow->GetAnimation()->CurrentFrame(), firstFrame);

    // Moving the control carries its entity along; the tint reaches it.
    panel->Move(10, -6);
    panel->SetTint(0x80FF0000);
    EXPECT_EQ(spark->GetColor(), 0x80FF0000u);
    screen->Render();
    const std::vector<hgeQuad> quads = engine().TakeQuads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[2].v[0].x, 115);
    EXPECT_EQ(quads[2].v[0].y, 50);
    EXPECT_EQ(quads[2].v[0].col, 0x80FF0000u);

    // A hidden control's entities rest: not drawn, not updated.
    panel->SetHidden(true);
    EXPECT_TRUE(spark->IsSuspended());
    screen->Render();
    EXPECT_EQ(Drawn(), (Corners{{0, 0}, {10, 12}}));
    panel->SetHidden(false);
    EXPECT_FALSE(spark->IsSuspended());
    EXPECT_EQ(spark->GetPosition().x, 115);
}

TEST_F(ScreenParts, ABrokenEntityOrBackgroundFailsTheScreen) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"g_bad = { background = 5 }", "background is not a table. (background is 5; screen 'g_bad')"},
        {"g_bad = { background = { parts = { 5 } } }",
         "part have error row. (part 1 is 5; the background of screen 'g_bad')"},
        {"g_bad = { controls = { { kind = 'image', id = 'a', graphics_entities = { { sprite = 'up' } } } } }",
         "no 'id' tag in lua entity table. (control 'a' on screen 'g_bad')"},
        {"g_bad = { controls = { { kind = 'image', id = 'a' }, { kind = 'image', id = 'b', "
         "graphics_entities = { { id = 'a', sprite = 'up' } } } } }",
         "entity with id:a collide with control with this id. (control 'b' on screen 'g_bad')"},
    };
    for (const auto& c : cases) ExpectFailure([&] { Load("g_bad", c.script); }, c.message);
}

TEST_F(ScreenParts, EveryScreenHasItsOwnEmptyDialogQueue) {
    const auto first = Load("g_first", "g_first = {}");
    const auto second = Load("g_second", "g_second = {}");
    ASSERT_NE(first->GetDialogQueue(), nullptr);
    EXPECT_NE(first->GetDialogQueue(), second->GetDialogQueue());
    EXPECT_EQ(first->GetDialogQueue()->Size(), 0u);
    EXPECT_EQ(first->GetDialogQueue()->PopFront(true), nullptr);
}

}  // namespace
