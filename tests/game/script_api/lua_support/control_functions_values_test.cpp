// The functions of the table "hge" for labels, inputs, checks, sliders,
// progress bars, counters and dialogs, run from scripts on one screen.
#include "controls_fixture.h"
#include "expect_failure.h"
#include "gui_common_controls/label.h"
#include "gui_common_controls/number.h"
#include "helpers/text/hgefont.h"
#include "script_api/lua_support/hge_table.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const kForm = R"(
g_form = { controls = {
    { kind = 'label', id = 'intro', rect = {0, 0, 200, 50}, text = 'hello' },
    { kind = 'input', id = 'name', rect = {10, 60, 200, 30} },
    { kind = 'check', id = 'sound', rect = {10, 100, 20, 20} },
    { kind = 'slider', id = 'music', rect = {10, 130, 200, 20} },
    { kind = 'progress', id = 'bar', rect = {10, 160, 100, 10}, time_to_fill = 1000, middle_sprite = 'wide' },
    { kind = 'number', id = 'coins', rect = {10, 180, 50, 10} },
    { kind = 'dialog', id = 'offer', rect = {312, 200, 200, 100}, back_sprite = 'up', priority = 1,
      on_show_event = {'SHOW_OFFER'}, on_hide_event = {'HIDE_OFFER'}, controls = {} },
} }
typed = ''
function Typed(name) typed = typed .. name .. ';' end
function Join(...)
  local t = {}
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    t[i] = type(v) == 'number' and string.format('%g', v) or tostring(v)
  end
  return table.concat(t, ',')
end
)";

class ValueFunctions : public Controls_ {
protected:
    void SetUp() override {
        Controls_::SetUp();
        OnScreen("g_form", kForm);
    }
    void Frames(int count, float dt) {
        for (int n = 0; n < count; ++n) Frame(dt);
    }
};

TEST_F(ValueFunctions, ReadAndChangeTheControlsFromScripts) {
    const struct {
        const char* chunk;
        const char* out;
    } cases[] = {
        // Label text, numbers as their text; alignment keywords in any case add their bits.
        {"local a = hge.label_get_string('intro') hge.label_set_string('intro', 12.5) "
         "out = Join(a, hge.label_get_string('intro'), hge.label_get_state('intro'))",
         "hello,12.5,finish_typing"},
        {"hge.label_set_align('intro', 'center, Middle') out = 'x'", "x"},
        // Input text, nil reads as the empty text.
        {"hge.input_set_string('name', 'Tovan') local a = hge.input_get_string('name') hge.input_set_string('name', nil) "
         "out = Join(a, hge.input_get_string('name'))",
         "Tovan,"},
        // Check by Lua truth: 0 is true, a missing flag false.
        {"hge.check_set_value('sound', 0) local a = hge.check_get_value('sound') hge.check_set_value('sound') "
         "out = Join(a, hge.check_get_value('sound'))",
         "true,false"},
        // Slider held to 0..1; a text that reads as a number is one.
        {"hge.slider_set_value('music', '0.25') local a = hge.slider_get_value('music') hge.slider_set_value('music', 7) "
         "local b = hge.slider_get_value('music') hge.slider_set_value('music', -3) "
         "out = Join(a, b, hge.slider_get_value('music'))",
         "0.25,1,0"},
        // Progress: two arguments, or a false flag, set at once.
        {"hge.progress_set_value('bar', 0.5) local a = hge.progress_get_value('bar') "
         "hge.progress_set_value('bar', 0.75, false) out = Join(a, hge.progress_get_value('bar'))",
         "0.5,0.75"},
        {"hge.progress_set_value('bar', 1, true) out = Join(hge.progress_get_value('bar'))", "0"},
        // Dialogs: a hidden one, none open.
        {"out = Join(hge.dialog_get_state('offer'), hge.is_any_dialog_on_screen(), hge.debug_print_visible_dialogs())",
         "hidden,false,"},
    };
    for (const auto& c : cases) {
        OnScreen("g_form", kForm);
        Call(c.chunk);
        EXPECT_EQ(Global("out"), c.out) << c.chunk;
    }
    Call("hge.label_set_align('intro', 'center, Middle')");
    EXPECT_EQ(Find<Label>("intro")->GetAlign(), HGETEXT_CENTER | HGETEXT_MIDDLE);
    Call("hge.label_set_align('intro', 'Bottom right')");
    EXPECT_EQ(Find<Label>("intro")->GetAlign(), HGETEXT_RIGHT | HGETEXT_BOTTOM);
    Call("hge.label_set_align('intro', 'nothing')");
    EXPECT_EQ(Find<Label>("intro")->GetAlign(), 0);
}

TEST_F(ValueFunctions, AnimatedValuesRunOverTheirTimes) {
    // The bar fills in a second: half way after half a second.
    Call("hge.progress_set_value('bar', 1, true)");
    Frames(25, 0.02f);
    Call("out = Join(hge.progress_get_value('bar'))");
    EXPECT_NEAR(std::stof(Global("out")), 0.5f, 0.03f);
    Frames(30, 0.02f);
    Call("out = Join(hge.progress_get_value('bar'))");
    EXPECT_EQ(Global("out"), "1");

    // The counter: two arguments count toward the value, a true flag sets it at once.
    auto* coins = Find<Number>("coins");
    Call("hge.number_set_value('coins', 40)");
    EXPECT_TRUE(coins->IsCounting());
    EXPECT_EQ(coins->GetTarget(), 40.0f);
    Call("hge.number_set_value('coins', 7, 1)");
    EXPECT_FALSE(coins->IsCounting());
    EXPECT_EQ(coins->GetValue(), 7.0f);
}

TEST_F(ValueFunctions, LabelTypingReportsItsStatesAndCallsItsHandler) {
    // Three characters at 10 a second after a 100 ms pause.
    Call("hge.label_start_typing('intro', 'abc', 100, 10, 'Typed') out = hge.label_get_state('intro')");
    EXPECT_EQ(Global("out"), "wait_pause");
    Frame(0.15f);
    Frame(0.05f);
    Call("out = hge.label_get_state('intro')");
    EXPECT_EQ(Global("out"), "typing");
    Frames(4, 0.1f);
    Call("out = Join(hge.label_get_state('intro'), typed)");
    EXPECT_EQ(Global("out"), "finish_typing,intro;");
    // With four arguments there is no handler, whatever follows.
    Call("hge.label_start_typing('intro', 'x', 0, 100)");
    Frames(3, 0.1f);
    EXPECT_EQ(Global("typed"), "intro;");
}

TEST_F(ValueFunctions, DialogFunctionsFollowTheDialog) {
    Call("hge.fire_event('SHOW_OFFER', '') out = Join(hge.dialog_get_state('offer'), hge.is_any_dialog_on_screen())");
    EXPECT_EQ(Global("out"), "fade_to_visible,true");
    Frames(40, 0.05f);
    Call("out = Join(hge.dialog_get_state('offer'), hge.debug_print_visible_dialogs())");
    EXPECT_EQ(Global("out"), "visible,offer\n");
    Call("hge.fire_event('HIDE_OFFER', '') out = hge.dialog_get_state('offer')");
    EXPECT_EQ(Global("out"), "fade_to_invisible");
    Frames(40, 0.05f);
    Call("out = Join(hge.dialog_get_state('offer'), hge.is_any_dialog_on_screen(), hge.debug_print_visible_dialogs())");
    EXPECT_EQ(Global("out"), "hidden,false,");
    // Without a current screen: no dialog open, none listed.
    g_currentScreen.reset();
    Call("out = Join(hge.is_any_dialog_on_screen(), hge.debug_print_visible_dialogs())");
    EXPECT_EQ(Global("out"), "false,");
}

TEST_F(ValueFunctions, FailuresStopTheScriptAndNameTheScriptInterface) {
    const std::string form = "'. on screen: 'g_form'.";
    const struct {
        const char* chunk;
        std::string message;
    } cases[] = {
        // The direct lookup, straight to the class.
        {"hge.label_get_string('name')", "can't find control with id:'name'."},
        {"hge.input_get_string('intro')", "can't find control with id:'intro'."},
        {"hge.input_set_string('nope', 'x')", "can't find control with id:'nope'."},
        {"hge.check_get_value('music')", "can't find control with id:'music'."},
        {"hge.check_set_value('name', true)", "can't find control with id:'name'."},
        {"hge.slider_get_value('sound')", "can't find control with id:'sound'."},
        {"hge.slider_set_value('bar', 1)", "can't find control with id:'bar'."},
        {"hge.progress_get_value('coins')", "can't find control with id:'coins'."},
        {"hge.progress_set_value('music', 1, true)", "can't find control with id:'music'."},
        {"hge.number_set_value('bar', 1)", "can't find control with id:'bar'."},
        {"hge.dialog_get_state('intro')", "can't find control with id:'intro'."},
        {"hge.dialog_get_state()", "can't find control with id:''."},
        // The bridge's lookup names the screen.
        {"hge.label_set_string('name', 'x')", "can't find control with id:'name" + form},
        {"hge.label_get_state('nope')", "can't find control with id:'nope" + form},
        {"hge.label_start_typing('sound', 'x', 0, 1)", "can't find control with id:'sound" + form},
        {"hge.label_set_align('offer', 'LEFT')", "can't find control with id:'offer" + form},
        // The label first, then the font.
        {"hge.label_set_font('nope', 'up')", "can't find control with id:'nope" + form},
        {"hge.label_set_font('intro', 'missing')", "Can't find font by name: missing"},
    };
    for (const auto& c : cases) {
        Run("reached = nil");
        ExpectFailure([&] { Call(std::string(c.chunk) + " reached = 'yes'"); }, c.message, "script_api/lua_support");
        EXPECT_EQ(Global("reached"), "") << c.chunk;
    }
}

}  // namespace
