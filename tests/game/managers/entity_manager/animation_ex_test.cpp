/*
 * Checks animations built from named sequences, which Lua tables describe and Lua handlers steer.
 * A table is pushed as the global t, Load reads it from the stack, and Update or FireEvent then
 * drives the animation until it calls a handler. The usual handler, record, notes its two
 * arguments in calls and takes its reply from answers, so answers must be filled before the
 * animation runs and calls read after it. The reply is a sequence's name or a word such as
 * 'pause'. The last test instead uses a handler that replaces the animation while it is being
 * called, through the global g_switchedEntity.
 */
#include "agame_window.h"
#include "managers/entity_manager/animation_ex.h"
#include "fake_screen.h"
#include "helpers/gfx/hgeanimation.h"
#include "managers/entity_manager/entity_manager.h"
#include "scene_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The entity a script switches to a frame animation through hge.switch_entity.
Entity* g_switchedEntity = nullptr;

// Called from Lua with no arguments and no results, so the entity has to be set in the global
// beforehand.
int SwitchEntity(lua_State*) {
    g_switchedEntity->SetAnimation(g_resourceManager->GetAnimation("spin"));
    return 0;
}

class AnimationExTest : public SceneFixture {
protected:
    // Replies are taken from the front of answers, one for each call. Once the list is empty
    // record returns nothing, which a finish handler is not allowed to do; one test relies on
    // that.
    std::string UserDataScript() const override {
        return "g_user_data = {}\n"
               "calls = {}\n"
               "answers = {}\n"
               "function record(a, b)\n"
               "  table.insert(calls, a .. ':' .. b)\n"
               "  return table.remove(answers, 1)\n"
               "end\n";
    }

    void TearDown() override {
        // The screen and the entity pointer are globals and would otherwise be carried into the
        // next test.
        g_currentScreen.reset();
        g_switchedEntity = nullptr;
        SceneFixture::TearDown();
    }

    std::shared_ptr<AnimationEx> Load(const std::string& table) {
        Push("t = " + table);
        auto animation = std::make_shared<AnimationEx>();
        animation->Load(g_luaState, "main");
        // Load must leave the stack as it found it, with just the table on it, which is then
        // popped here.
        EXPECT_EQ(lua_get_stack(), "TABLE ");
        lua_pop(g_luaState, 1);
        return animation;
    }
    std::string Calls() {
        Run("s = table.concat(calls, ',')");
        lua_getglobal(g_luaState, "s");
        const std::string text = lua_tostring(g_luaState, -1);
        lua_pop(g_luaState, 1);
        return text;
    }
    // Runs the current sequence of three frames at ten a second to its end.
    static void RunOut(AnimationEx& animation) {
        // The first update only shows frame 0, so three frames need a fourth update to reach the
        // end and call the handler.
        for (int i = 0; i < 4; ++i) animation.Update(0.1f);
    }

    // "walk" is there twice, the second time with the looping "spin". If a lookup by name took
    // that one, the sequence would never finish and no further calls would be noted.
    static constexpr const char* kTwoSequences =
        "{ name = 'hero', on_finish_sequence = 'record', "
        "  sequences = { { name = 'walk', hge_anim = 'walk' }, { name = 'jump', hge_anim = 'jump' }, "
        "                { name = 'walk', hge_anim = 'spin' } } }";
};

TEST_F(AnimationExTest, TheFinishHandlerChoosesWhatFollows) {
    auto animation = Load(kTwoSequences);
    EXPECT_EQ(animation->GetName(), "hero");
    EXPECT_EQ(animation->GetState(), AnimationEx::kNotStarted);
    animation->Pause();  // nothing before it plays
    EXPECT_EQ(animation->GetState(), AnimationEx::kNotStarted);
    animation->Render(0, 0, 0, 1);
    EXPECT_TRUE(engine().TakeQuads().empty());

    // The replies are used in order: walk is played again, then jump follows, then jump's end
    // halts the animation.
    Run("answers = { 'walk', 'jump', 'pause' }");
    animation->Play();
    RunOut(*animation);  // replays walk from frame 0
    EXPECT_EQ(animation->CurrentSequenceName(), "walk");
    EXPECT_EQ(animation->CurrentAnimation()->CurrentFrame(), 0);
    EXPECT_EQ(animation->GetState(), AnimationEx::kPlaying);
    RunOut(*animation);  // the first sequence of that name
    EXPECT_EQ(animation->CurrentSequenceName(), "jump");
    // "jump" has two frames, so three updates finish it.
    for (int i = 0; i < 3; ++i) animation->Update(0.1f);
    // The handler gets the animation's name and that of the sequence that has just ended, not of
    // the one to come.
    EXPECT_EQ(Calls(), "hero:walk,hero:walk,hero:jump");
    EXPECT_EQ(animation->GetState(), AnimationEx::kHalted);
    EXPECT_EQ(animation->CurrentAnimation()->CurrentFrame(), 1);  // the last frame, still drawn
    animation->Render(0, 0, 0, 1);
    EXPECT_EQ(engine().TakeQuads().size(), 1u);
}

TEST_F(AnimationExTest, ALoopingSequenceNeverCallsTheFinishHandler) {
    auto animation = Load(
        "{ name = 'hero', on_finish_sequence = 'record', sequences = { { name = 'spin', hge_anim = 'spin' } } }");
    animation->Play();
    // Two seconds go round the loop several times; no end is reported for any of the rounds.
    for (int i = 0; i < 20; ++i) animation->Update(0.1f);
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(animation->GetState(), AnimationEx::kPlaying);
}

TEST_F(AnimationExTest, HandlerAnswersThatNameNoSequenceOrNoTextFail) {
    auto animation = Load(kTwoSequences);
    animation->Play();
    Run("answers = { 'fly' }");
    ExpectFailure([&] { RunOut(*animation); }, "can't find sequence with name 'fly'.");
    EXPECT_EQ(animation->CurrentSequenceName(), "walk");  // the current one stays
    Run("answers = {}");
    // After the failed reply the sequence still stands at its end, so a single update is enough to
    // ask the handler again.
    ExpectFailure([&] { animation->Update(0.1f); }, "handler 'record' of anim_ex name: 'hero' answered no text.");
    // The handler is looked up by name at each call, so removing it after Load is noticed at the
    // next one.
    Run("record = nil");
    ExpectFailure([&] { animation->Update(0.1f); }, "can't find global function by name:record");
    // The failures above must not leave values behind on the Lua stack.
    EXPECT_EQ(lua_get_stack(), "");
}

TEST_F(AnimationExTest, SubscribedEventsCallTheHandlerOnTheOwnScreenOnly) {
    const std::string table =
        "{ name = 'door', on_event = { event_names = { 'OPEN', 'SHUT' }, handler = 'record', check_location = %s }, "
        "  sequences = { { name = 'walk', hge_anim = 'walk' }, { name = 'jump', hge_anim = 'jump' } } }";
    // The two animations differ only in check_location. The replacement works on a copy, so the
    // pattern can be used again for the second.
    auto checked = Load(std::string(table).replace(table.find("%s"), 2, "true"));
    auto anywhere = Load(std::string(table).replace(table.find("%s"), 2, "false"));
    checked->Play();
    anywhere->Play();
    AGameWindow::SetCurrentScreen(std::make_shared<FakeScreen>("market"));
    // One reply is enough: both belong to screen "main" while "market" is current, so only the
    // animation that does not check its screen calls the handler and moves to jump.
    Run("answers = { 'jump' }");
    FireEvent("OPEN", "now");
    EXPECT_EQ(Calls(), "OPEN:now");
    EXPECT_EQ(anywhere->CurrentSequenceName(), "jump");
    EXPECT_EQ(checked->CurrentSequenceName(), "walk");

    AGameWindow::SetCurrentScreen(std::make_shared<FakeScreen>("main"));
    // Now both hear the event, which takes two replies and notes two calls. The event's text is
    // empty, so nothing follows the colon.
    Run("answers = { 'stop', 'pause' }");
    FireEvent("SHUT", "");
    EXPECT_EQ(Calls(), "OPEN:now,SHUT:,SHUT:");
    EXPECT_EQ(checked->GetState(), AnimationEx::kHalted);

    Event other("OTHER", "");
    // Called directly, past the subscription, an event that the table does not list is refused.
    ExpectFailure([&] { checked->OnEvent(&other); }, "OnEvent call with error event type: OTHER");

    // A destroyed animation is no longer called.
    checked.reset();
    anywhere.reset();
    FireEvent("OPEN", "again");
    EXPECT_EQ(Calls(), "OPEN:now,SHUT:,SHUT:");
}

TEST_F(AnimationExTest, BadTablesFail) {
    // Several tables have more than one fault, and the expected text shows which is found first:
    // the name, then "on_event", then the sequences. The second one, for example, also lacks
    // sequences but fails on its event names.
    const std::pair<std::string, std::string> cases[] = {
        {"{ sequences = {} }", "anim_ex don't have 'name' tag"},
        {"{ name = 'h', on_event = { handler = 'record' } }", "can't find 'event_names' element."},
        {"{ name = 'h', on_event = 'OPEN' }",
         "'on_event' of anim_ex name: 'h' is not a table. (anim_ex 'h' of screen 'main')"},
        {"{ name = 'h', on_event = { event_names = { {} } } }", "event name 1 of anim_ex name: 'h' is not a text."},
        {"{ name = 'h', sequences = { 'walk' } }",
         "error in sequence in anim_ex name: 'h'. (anim_ex 'h' of screen 'main')"},
        {"{ name = 'h', sequences = { { hge_anim = 'walk' } } }",
         "no 'name' tag in anim_ex sequence. (sequence 1 of anim_ex 'h' of screen 'main')"},
        {"{ name = 'h', sequences = { { name = 's' } } }",
         "anim_ex with name: 'h' don't have 'hge_anim' (sequence 's' of anim_ex 'h' of screen 'main')"},
        // A name that no animation resource has is there, naming nothing.
        {"{ name = 'h', sequences = { { name = 'walk', hge_anim = 'walk' }, { name = 'glow', hge_anim = 'none' } } }",
         "'hge_anim' of sequence 'glow' of anim_ex 'h' of screen 'main' names no animation: 'none'."},
        {"{ name = 'h' }", "anim_ex with name: 'h' has no sequences. (anim_ex 'h' of screen 'main')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Push("t = " + c.first);
        AnimationEx animation;
        ExpectFailure([&] { animation.Load(g_luaState, "main"); }, c.second);
        // The pushed table, and whatever a failed Load left above it, is cleared so that the next
        // case starts with an empty stack.
        lua_settop(g_luaState, 0);
    }
}

// Keys an animation does not read, in its table, its "on_event" and its
// sequences, are named with the animation and what it belongs to.
TEST_F(AnimationExTest, UnknownKeysAreWarnedAbout) {
    // The whole log is compared below, so it has to start empty, and any extra warning would fail
    // the test too.
    engine().log.clear();
    Push("t = { id = 'lamp', animation_ex = { name = 'lamp', loop = true, "
         "on_event = { event_names = {}, hadler = 'x' }, "
         "sequences = { { name = 'glow', hge_anim = 'walk', speed = 2 } } } }");
    // Loading goes through an entity because the warnings must name the owner as well. The
    // misspelt 'hadler' and the empty event list are not failures.
    Entity entity;
    entity.LoadFromLua(g_luaState, "main");
    lua_pop(g_luaState, 1);
    const std::vector<std::string> expected = {
        "WARNING: unknown key 'loop' in anim_ex 'lamp' of entity 'lamp' on screen 'main': it is ignored.",
        "WARNING: unknown key 'hadler' in on_event of anim_ex 'lamp' of entity 'lamp' on screen 'main': it is "
        "ignored.",
        "WARNING: unknown key 'speed' in sequence 'glow' of anim_ex 'lamp' of entity 'lamp' on screen 'main': it is "
        "ignored.",
    };
    EXPECT_EQ(engine().log, expected);
}

// A handler that switches its own entity to another drawing must not pull
// the running animation out from under its own call.
TEST_F(AnimationExTest, AHandlerMaySwitchItsOwnEntityAway) {
    lua_getglobal(g_luaState, "hge");
    lua_pushcfunction(g_luaState, lua_guarded<SwitchEntity>);
    lua_setfield(g_luaState, -2, "switch_entity");
    lua_pop(g_luaState, 1);
    // The handler replaces the animation first and answers 'jump' afterwards, so the reply comes
    // back to an animation the entity has already let go. It has to live until that call has
    // returned.
    Run("function switch(a, b) table.insert(calls, a .. ':' .. b); hge.switch_entity(); return 'jump' end");

    for (const bool byEvent : {false, true}) {
        SCOPED_TRACE(byEvent ? "event handler" : "finish handler");
        Entity entity;
        g_switchedEntity = &entity;
        Push("t = { id = 'e', position = {5, 6}, animation_ex = { name = 'hero', on_finish_sequence = 'switch', "
             "  on_event = { event_names = { 'GO' }, handler = 'switch' }, "
             "  sequences = { { name = 'walk', hge_anim = 'walk' }, { name = 'jump', hge_anim = 'jump' } } } }");
        entity.LoadFromLua(g_luaState, "main");
        lua_pop(g_luaState, 1);
        if (byEvent) {
            // The event reaches the handler through the subscription; the other round gets there
            // by playing walk to its end in four updates.
            FireEvent("GO", "now");
        } else {
            for (int i = 0; i < 4; ++i) entity.Update(0.1f);
        }
        EXPECT_NE(entity.GetAnimation(), nullptr);
        EXPECT_EQ(entity.GetPosition().x, 5.0f);
        // A subscription left behind would add "GO:later" to the calls, and the final check allows
        // just one call from each round.
        FireEvent("GO", "later");  // the old animation has gone with its subscription
    }
    EXPECT_EQ(Calls(), "hero:walk,GO:now");
}

}  // namespace
