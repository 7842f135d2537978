/*
 * Builds entities from Lua tables and compares the drawable, transform, properties and error texts
 * they end up with against literals. A table goes into the global t, is loaded for the screen
 * 'main', and is then taken off the Lua stack, so a test can load several entities in turn. Later
 * tests change a loaded entity through its setters, then read it back through getters or through
 * the quads the fake engine has recorded. Recorded quads pile up until they are taken, so a test
 * takes and drops the old ones before the render it wants to measure.
 */
#include "managers/entity_manager/animation_ex.h"
#include "helpers/gfx/hgeanimation.h"
#include "helpers/particles/hgeparticle.h"
#include "helpers/gfx/hgesprite.h"
#include "managers/entity_manager/entity_manager.h"
#include "scene_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Adds the loading helpers to the scene fixture. The resource names in the tables, such as
// 'picture', 'walk' and 'sparks', must exist in the manager before an entity is loaded.
class EntityTest : public SceneFixture {
protected:
    // Loads an entity from the table written in Lua; the table must stay on the stack.
    void Load(Entity& entity, const std::string& table) {
        Push("t = " + table);
        entity.LoadFromLua(g_luaState, "main");
        // Exactly one table may remain: the load must neither pop its argument nor leave a value
        // behind. The pop below then empties the stack; without it a second Load in the same test
        // would find two tables and fail here.
        EXPECT_EQ(lua_get_stack(), "TABLE ");
        lua_pop(g_luaState, 1);
    }
    // Takes a new entity for each table, so nothing set by an earlier failed load can influence
    // the next one.
    void ExpectLoadFailure(const std::string& table, const std::string& message) {
        Entity entity;
        Push("t = " + table);
        ExpectFailure([&] { entity.LoadFromLua(g_luaState, "main"); }, message);
        // A load that stops half-way may leave values above the table, so the stack is emptied
        // whole instead of popped by one.
        lua_settop(g_luaState, 0);
    }

    // Holds the field alone, without the braces of the entity, so that a test can put it after an
    // id of its own.
    static constexpr const char* kAnimationEx =
        "animation_ex = { name = 'hero', sequences = { { name = 'walk', hge_anim = 'walk' } } }";
};

// Tables with two drawable keys fix the precedence: sprite wins over animation, and animation wins
// over particles, whatever else the table holds.
TEST_F(EntityTest, TheFirstDrawableKeyChoosesTheKindAndItsTransform) {
    struct Case {
        const char* table;
        const char* kind;
        // Rotation is expected in radians although the tables give degrees: 90 becomes 1.5707963
        // and 180 becomes 3.1415926.
        float x, y, scale, rotation;
        int layer;
    };
    // The expected numbers also show what a kind ignores. Particles are given scale 3 and rotation
    // 90 but report 1 and 0; animation_ex keeps its scale of 0.5 but reports rotation 0. The
    // second case has no position and no scale, which gives 0, 0 and 1.
    const Case cases[] = {
        {"{ id = 'a', sprite = 'picture', animation = 'walk', position = {3, 4}, scale = 2, rotation = 90, layer = 5 }",
         "sprite", 3, 4, 2, 1.5707963f, 5},
        {"{ id = 'a', animation = 'walk', particles = 'sparks', rotation = 180, layer = -2 }", "animation", 0, 0, 1,
         3.1415926f, -2},
        {"{ id = 'a', particles = 'sparks', position = {7, 8}, scale = 3, rotation = 90, layer = 4 }", "particles", 7,
         8, 1, 0, 0},
        {"{ id = 'a', position = {1, 2}, scale = 0.5, rotation = 90, layer = 3, animation_ex = { name = 'h', "
         "sequences = { { name = 's', hge_anim = 'walk' } } } }",
         "animation_ex", 1, 2, 0.5f, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Entity entity;
        Load(entity, c.table);
        EXPECT_EQ(entity.GetName(), "a");
        // The copy into a string makes the comparisons below compare text; two char pointers would
        // be compared by address.
        const std::string kind = c.kind;
        // Only the getter of the expected kind is called, because a getter of another kind fails
        // instead of returning null.
        if (kind == "sprite") {
            EXPECT_NE(entity.GetSprite(), nullptr);
        }
        if (kind == "animation") {
            EXPECT_NE(entity.GetAnimation(), nullptr);
        }
        if (kind == "particles") {
            EXPECT_NE(entity.GetParticles(), nullptr);
        }
        if (kind == "animation_ex") {
            EXPECT_NE(entity.GetAnimationEx(), nullptr);
        }
        EXPECT_FLOAT_EQ(entity.GetPosition().x, c.x);
        EXPECT_FLOAT_EQ(entity.GetPosition().y, c.y);
        EXPECT_FLOAT_EQ(entity.GetScale(), c.scale);
        // The conversion from degrees rounds and the literals are cut short, so an absolute margin
        // is used. Neighbouring floats near 3.14 lie about 2.4e-7 apart, so 1e-6 allows roughly
        // four steps.
        EXPECT_NEAR(entity.GetRotation(), c.rotation, 1e-6);
        EXPECT_EQ(entity.GetLayer(), c.layer);
    }
}

// If the entity held the resource's own sprite, moving the hot spot to 0, 0 would move it for
// whoever else uses that sprite. So the pointers must differ, and the shared sprite must still
// report 4.
TEST_F(EntityTest, LoadedSpritesAreOwnCopiesWithTheHotSpotAtTheOrigin) {
    Entity entity;
    Load(entity, "{ id = 'a', sprite = 'picture' }");
    EXPECT_EQ(entity.GetHotSpot().x, 0.0f);
    EXPECT_EQ(entity.GetHotSpot().y, 0.0f);
    hgeSprite* shared = g_resourceManager->GetSprite("picture");
    EXPECT_NE(entity.GetSprite(), shared);
    float hx = 0, hy = 0;
    shared->HotSpot(&hx, &hy);
    EXPECT_EQ(hx, 4.0f);  // the resource keeps its own
}

TEST_F(EntityTest, PropertiesAreTakenAsTexts) {
    Entity entity;
    // Numbers are turned into text on both sides: the key 3 is found as "3" and the value 4.5 as
    // "4.5".
    Load(entity, "{ id = 'a', sprite = 'picture', properties = { kind = 'key', [3] = 4.5 } }");
    EXPECT_EQ(entity.GetProperties().at("kind"), "key");
    EXPECT_EQ(entity.GetProperties().at("3"), "4.5");
    // A properties field that is not a table counts as no properties and the load goes on, whereas
    // a boolean inside a table, as below, fails it.
    Entity ignored;
    Load(ignored, "{ id = 'b', sprite = 'picture', properties = 'none' }");
    EXPECT_TRUE(ignored.GetProperties().empty());
    ExpectLoadFailure("{ id = 'c', sprite = 'picture', properties = { flag = true } }",
                      "properties of entity 'c' must hold texts and numbers. (entity 'c' on screen 'main')");
}

TEST_F(EntityTest, BadTablesFailNamingTheEntityAndScreen) {
    // An empty id counts as a missing one, and neither message can name the entity. A table
    // without a drawable key falls through to the animation_ex check, hence that message for a
    // bare id. The magic_particles case needs g_magicParticlesManager to be null in this fixture.
    const std::pair<std::string, std::string> cases[] = {
        {"{ sprite = 'picture' }", "no 'id' tag in lua entity table."},
        {"{ id = '', sprite = 'picture' }", "no 'id' tag in lua entity table."},
        {"{ id = 'a', sprite = 'nothing' }",
         "can't find sprite from lua entity: 'a'. (sprite is 'nothing'; entity 'a' on screen 'main')"},
        {"{ id = 'a', animation = 'nothing' }",
         "can't find animation from lua entity: 'a' id: a on screen: main. (animation is 'nothing'; entity 'a' on "
         "screen 'main')"},
        {"{ id = 'a', particles = 'nothing' }",
         "can't find particles from lua entity: 'a' id: a on screen: main. (particles is 'nothing'; entity 'a' on "
         "screen 'main')"},
        {"{ id = 'a' }", "animation_ex is incorrect in entity with id:'a' id: a on screen: main."},
        {"{ id = 'a', animation_ex = 'hero' }", "animation_ex is incorrect in entity with id:'a' id: a on screen: main."},
        {"{ id = 'a', magic_particles = 'fire' }", "Assert error: error NULL != g_magicParticlesManager"},
        {"{ id = 'a', sprite = 'picture', position = 5 }",
         "ERROR: not table. (position is 5; entity 'a' on screen 'main')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ExpectLoadFailure(c.first, c.second);
    }
}

TEST_F(EntityTest, EachStrategyRefusesWhatItDoesNotHold) {
    Entity sprite, animation, animationEx, particles;
    Load(sprite, "{ id = 's', sprite = 'picture' }");
    Load(animation, "{ id = 'a', animation = 'walk' }");
    Load(animationEx, std::string("{ id = 'x', ") + kAnimationEx + " }");
    Load(particles, "{ id = 'p', particles = 'sparks' }");
    bool fx = false, fy = false;
    // The lambdas hold the entities, fx and fy by reference and run only inside ExpectFailure
    // below, so building the list calls nothing.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { sprite.GetAnimation(); }, "can't get animation from Sprite Entity"},
        {[&] { sprite.GetAnimationEx(); }, "can't get animationEx from Sprite Entity"},
        {[&] { sprite.GetParticles(); }, "can't get GetParticles from Sprite Entity"},
        {[&] { animation.GetSprite(); }, "can't get sprite from Animation Entity"},
        {[&] { animation.GetAnimationEx(); }, "can't get AnimationEx from Animation Entity"},
        {[&] { animation.GetParticles(); }, "can't get Particles from Animation Entity"},
        {[&] { animationEx.SetFlip(true, false, false); }, "animationEx not support SetFlip method."},
        {[&] { animationEx.SetHotSpot(1, 1); }, "animationEx not support SetHotSpot method."},
        {[&] { animationEx.GetSprite(); }, "animationEx not support GetSprite method."},
        {[&] { animationEx.GetAnimation(); }, "animationEx not support GetAnimation method."},
        {[&] { animationEx.GetParticles(); }, "animationEx not support GetParticles method."},
        {[&] { animationEx.GetFlip(&fx, &fy); }, "animationEx not support GetFlip method."},
        {[&] { animationEx.GetHotSpot(); }, "animationEx not support GetHotSpot method."},
        {[&] { particles.SetFlip(true, false, false); }, "Particles Entry not support SetFlip method."},
        {[&] { particles.SetHotSpot(1, 1); }, "Particles Entry not support SetHotSpot method."},
        {[&] { particles.GetSprite(); }, "Particles Entry not support GetSprite method."},
        {[&] { particles.GetAnimation(); }, "Particles Entry not support GetAnimation method."},
        {[&] { particles.GetAnimationEx(); }, "Particles Entry not support GetAnimationEx method."},
        {[&] { particles.GetFlip(&fx, &fy); }, "Particles Entry not support GetFlip method."},
        {[&] { particles.GetHotSpot(); }, "Particles Entry not support GetHotSpot method."},
        // Switching to a sprite asks the old strategy for its hot spot first.
        {[&] { particles.SetSprite(nullptr); }, "Particles Entry not support GetHotSpot method."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        ExpectFailure(c.first, c.second);
    }
    EXPECT_NE(particles.GetParticles(), nullptr);  // the failed switch changed nothing

    // An entity that was never loaded answers instead of failing: a fixed name, null drawables and
    // no hit.
    Entity none;
    EXPECT_EQ(none.GetName(), "empty entity");
    EXPECT_EQ(none.GetSprite(), nullptr);
    EXPECT_EQ(none.GetAnimationEx(), nullptr);
    EXPECT_FALSE(none.HitTest(0, 0));
    // A sprite does accept a flip, unlike the two kinds above that refuse it. fx started as false,
    // so true shows that GetFlip wrote the new state.
    sprite.SetFlip(true, false, false);
    sprite.GetFlip(&fx, &fy);
    EXPECT_TRUE(fx);
    EXPECT_FALSE(fy);
}

// Position, rotation, scale and layer must survive the change of drawable, while the colour goes
// back to opaque white and the text is dropped.
TEST_F(EntityTest, SwitchesKeepTheTransformButNotColourFontOrText) {
    Entity entity;
    Load(entity, "{ id = 'a', sprite = 'picture', font = 'f', text = 'ab', position = {10, 20}, layer = 2 }");
    entity.SetColor(0x80FF0000);
    entity.SetRotation(0.5f);
    entity.SetScale(2.0f);
    entity.SetHotSpot(3, 3);
    entity.SetAnimation(g_resourceManager->GetAnimation("walk"));
    EXPECT_EQ(entity.GetPosition().x, 10.0f);
    EXPECT_EQ(entity.GetRotation(), 0.5f);
    EXPECT_EQ(entity.GetScale(), 2.0f);
    EXPECT_EQ(entity.GetLayer(), 2);
    EXPECT_EQ(entity.GetColor(), 0xFFFFFFFFu);
    // These values differ from the 3, 3 set before the first switch, so finding 5, 6 on the sprite
    // proves they came from the animation.
    entity.SetHotSpot(5, 6);
    entity.SetSprite(g_resourceManager->GetSprite("picture"));
    EXPECT_EQ(entity.GetHotSpot().x, 5.0f);  // the hot spot moves over to the sprite
    EXPECT_EQ(entity.GetHotSpot().y, 6.0f);
    // Drops quads recorded earlier, so that the count below belongs to this render alone.
    engine().TakeQuads();
    entity.Render();
    EXPECT_EQ(engine().TakeQuads().size(), 1u);  // no text any more

    // Clearing, unlike switching, does not carry the transform over: the position returns to 0 and
    // the scale to 1.
    entity.ClearStrategy();
    EXPECT_EQ(entity.GetPosition().x, 0.0f);
    EXPECT_EQ(entity.GetScale(), 1.0f);
}

TEST_F(EntityTest, RenderTintsTheDrawableAndDrawsTheTextLast) {
    Entity entity;
    Load(entity, "{ id = 'a', sprite = 'picture', font = 'f', text = 'ab', position = {100, 50} }");
    entity.SetColor(0x80FFFFFF);
    engine().TakeQuads();
    entity.Render();
    const std::vector<hgeQuad> quads = engine().TakeQuads();
    // One quad for the sprite and one for each letter of "ab". The sprite comes first, so the text
    // lies over it.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].v[0].col, 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(quads[0].v[0].x, 100.0f);
    EXPECT_FLOAT_EQ(quads[1].v[0].x, 92.0f);  // "ab" is 16 wide, centred on x

    entity.SetSuspended(true);
    entity.Render();
    EXPECT_TRUE(engine().TakeQuads().empty());
    // The hot spot is at the origin, so the picture begins at x = 100: 101 is inside and 99 is
    // just left of it.
    EXPECT_TRUE(entity.HitTest(101, 51));  // a suspended entity still answers
    EXPECT_FALSE(entity.HitTest(99, 51));
}

TEST_F(EntityTest, SuspendedAnimationsDoNotAdvance) {
    Entity entity;
    Load(entity, "{ id = 'a', animation = 'walk' }");
    entity.Update(0.0f);  // the first step starts the clock
    entity.SetSuspended(true);
    entity.Update(0.15f);
    EXPECT_EQ(entity.GetAnimation()->CurrentFrame(), 0);
    entity.SetSuspended(false);
    // The same step of 0.15 that changed nothing while suspended now leads from frame 0 to frame
    // 1, so the earlier result came from the suspension and not from too short a step.
    entity.Update(0.15f);
    EXPECT_EQ(entity.GetAnimation()->CurrentFrame(), 1);
}

TEST_F(EntityTest, AParticleEmitterMovedAwayIsPulledBackOnUpdate) {
    Entity entity;
    Load(entity, "{ id = 'a', particles = 'sparks', position = {40, 30} }");
    hgeParticleSystem* system = entity.GetParticles();
    float x = 0, y = 0;
    system->ReadLocation(&x, &y);
    EXPECT_EQ(x, 40.0f);
    // One pixel off the entity's x of 40 is beyond the half-pixel limit, so the update puts the
    // emitter back. The 0.4 further down is within it and stays.
    system->MoveOrigin(41.0f, 30.0f);
    entity.Update(0.01f);
    system->ReadLocation(&x, &y);
    EXPECT_EQ(x, 40.0f);
    system->MoveOrigin(40.4f, 30.0f);  // closer than half a pixel stays
    entity.Update(0.01f);
    system->ReadLocation(&x, &y);
    EXPECT_FLOAT_EQ(x, 40.4f);
    // Particles give no hit even at the entity's own position.
    EXPECT_FALSE(entity.HitTest(40, 30));
}

}  // namespace
