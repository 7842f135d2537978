// The control functions of the table "hge", run from scripts on a small
// screen with a button (and an image inside it) and an image.
#include "gui_common_controls/image.h"
#include "screen_fixture.h"
#include "script_api/lua_support/hge_table.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char* const kPanel = R"(
g_panel = { controls = {
    { kind = 'button', id = 'ok', rect = {100, 50, 32, 32}, sprites = { up = 'up', over = 'over' }, text = 'OK',
      controls = { { kind = 'image', id = 'badge', rect = {4, 4, 8, 8} } } },
    { kind = 'image', id = 'pic', rect = {200, 100, 128, 64}, sprite = 'wide' },
} }
)";

class ControlFunctions : public ScreenFixture {
protected:
    // Join(...) writes its arguments as one text: numbers with up to six
    // significant digits, everything else with tostring.
    std::string UserDataScript() const override {
        return "g_user_data = {}\n"
               "function Join(...)\n"
               "  local t = {}\n"
               "  for i = 1, select('#', ...) do\n"
               "    local v = select(i, ...)\n"
               "    t[i] = type(v) == 'number' and string.format('%g', v) or tostring(v)\n"
               "  end\n"
               "  return table.concat(t, ',')\n"
               "end\n";
    }
    void SetUp() override {
        ScreenFixture::SetUp();
        Reload();
    }
    // A fresh panel as the current screen.
    void Reload() {
        g_currentScreen.reset();
        screen_ = Load("g_panel", kPanel);
        g_currentScreen = screen_;
    }
    void TearDown() override {
        screen_.reset();
        ScreenFixture::TearDown();
    }
    Image* Picture() { return get_control_by_id<Image>("pic"); }

    std::shared_ptr<CommonScreen> screen_;
};

TEST_F(ControlFunctions, ReadAndChangeTheControlsOfTheCurrentScreen) {
    const struct {
        const char* chunk;
        const char* out;
    } cases[] = {
        // Position and rectangle; moving takes the children along, setting the rectangle does not.
        {"hge.control_set_position('ok', 300, 60) out = Join(hge.control_get_position('ok')) .. ' ' .. Join(hge.control_get_position('badge'))",
         "300,60 304,64"},
        {"hge.control_set_rect('ok', 10, 20, 30, 40) out = Join(hge.control_get_rect('ok')) .. ' ' .. Join(hge.control_get_position('badge'))",
         "10,20,30,40 104,54"},
        {"out = Join(hge.control_get_rect('pic'))", "200,100,128,64"},
        {"hge.control_set_position('pic', '7', 8, 9, 10) out = Join(hge.control_get_position('pic'))", "7,8"},
        {"hge.control_set_position('pic') out = Join(hge.control_get_position('pic'))", "0,0"},
        // Visibility and hiding.
        {"hge.control_set_visible('pic', false) out = Join(hge.control_get_visible('pic'), hge.control_get_hide('pic'), "
         "hge.control_get_position('pic'))",
         "false,true,200,100"},
        {"hge.control_set_visible('pic', false) hge.control_set_visible('pic', 0) out = Join(hge.control_get_visible('pic'))",
         "true"},
        {"hge.control_set_hide('ok', true) local a = Join(hge.control_get_visible('ok'), hge.control_get_visible('badge'), "
         "hge.control_get_position('ok')) hge.control_set_hide('ok') out = a .. ' ' .. Join(hge.control_get_hide('ok'), "
         "hge.control_get_position('ok'))",
         "false,false,10100,50 false,100,50"},
        // Colour: alpha first, each channel cut to 1/255 steps, children tinted too.
        {"out = Join(hge.control_get_color('pic'))", "1,1,1,1"},
        {"hge.control_set_color('ok', 0.5, 1, 0, 0.25) out = Join(hge.control_get_color('ok')) .. ' ' .. Join(hge.control_get_color('badge'))",
         "0.498039,1,0,0.247059 0.498039,1,0,0.247059"},
        {"hge.control_set_color('pic', '1', '0.5', 'x', 1) out = Join(hge.control_get_color('pic'))", "1,0.498039,0,1"},
        // Channels outside 0..1 are held at its ends instead of spilling into their neighbours.
        {"hge.control_set_color('pic', 2, -1, 1.5, 0/0) out = Join(hge.control_get_color('pic'))", "1,0,1,0"},
        {"hge.control_set_color('pic', 1e300, -1e300, 0.5, 1) out = Join(hge.control_get_color('pic'))", "1,0,0.498039,1"},
        // The parameter text: numbers as their text, nil and tables as the empty text.
        {"hge.control_set_param('pic', 2.5) local a = hge.control_get_param('pic') hge.control_set_param('pic', {}) "
         "local b = hge.control_get_param('pic') hge.control_set_param('pic', 'x') hge.control_set_param('pic') "
         "out = Join(a, b, type(hge.control_get_param('pic')))",
         "2.5,,string"},
        // Button states: rounded, halves to the even neighbour; 4 hides; NaN is 0.
        {"hge.button_set_state('ok', 2.5) local a = hge.button_get_state('ok') hge.button_set_state('ok', '3.5') "
         "out = Join(a, hge.button_get_state('ok'), hge.control_get_visible('ok'))",
         "2,4,false"},
        {"hge.button_set_state('ok', 2) hge.button_set_state('ok', 0/0) out = Join(hge.button_get_state('ok'))", "0"},
        {"hge.button_set_text('ok', 12) hge.button_set_text('ok') out = Join(hge.button_get_state('ok'))", "0"},
        // Focus: a button takes it and shows over; an unknown name clears it; a static image never takes it.
        {"hge.control_set_focus('ok') local a = hge.button_get_state('ok') hge.control_set_focus('pic') "
         "local b = hge.button_get_state('ok') hge.control_set_focus('nope') out = Join(a, b, hge.button_get_state('ok'))",
         "1,1,0"},
        // Image sprites by name; nil is the empty name, which removes the picture.
        {"local a = hge.image_get_sprite('pic') hge.image_set_sprite('pic', 'up') local b = hge.image_get_sprite('pic') "
         "hge.image_set_sprite('pic', nil) out = Join(a, b, hge.image_get_sprite('pic'))",
         "wide,up,"},
    };
    for (const auto& c : cases) {
        Reload();
        Call(c.chunk);
        EXPECT_EQ(Global("out"), c.out) << c.chunk;
    }
}

TEST_F(ControlFunctions, FailuresStopTheScriptAndNameTheScriptInterface) {
    const std::string panel = "'. on screen: 'g_panel'.";
    const struct {
        const char* chunk;
        std::string message;
        const char* folder;
    } cases[] = {
        // Exactly five arguments, counted before the control is looked up.
        {"hge.control_set_color('pic', 1, 1, 1)", "Incorrect parameters count.", "script_api/lua_support"},
        {"hge.control_set_color('nope', 1, 1, 1, 1, 1)", "Incorrect parameters count.", "script_api/lua_support"},
        // The direct lookup.
        {"hge.control_get_rect('nope')", "can't find control with id:'nope'.", "script_api/lua_support"},
        {"hge.control_get_position('nope')", "can't find control with id:'nope'.", "script_api/lua_support"},
        {"hge.control_set_rect('nope', 1, 2, 3, 4)", "can't find control with id:'nope'.", "script_api/lua_support"},
        {"hge.button_get_state('pic')", "can't find control with id:'pic'.", "script_api/lua_support"},
        {"hge.button_set_text('badge', 'x')", "can't find control with id:'badge'.", "script_api/lua_support"},
        {"hge.image_get_sprite('ok')", "can't find control with id:'ok'.", "script_api/lua_support"},
        {"hge.image_set_sprite('ok', 'up')", "can't find control with id:'ok'.", "script_api/lua_support"},
        {"hge.image_set_blink('ok', 1, 1, 'hide')", "can't find control with id:'ok'.", "script_api/lua_support"},
        // The bridge's lookup names the screen.
        {"hge.button_set_state('pic', 1)", "can't find control with id:'pic" + panel, "script_api/lua_support"},
        {"hge.image_start_scroll('ok', 1, 1, 1, 1, 0, 0)", "can't find control with id:'ok" + panel, "script_api/lua_support"},
        {"hge.control_get_visible(nil)", "can't find control with id:'" + panel, "script_api/lua_support"},
        {"hge.control_set_position({}, 1, 1)", "can't find control with id:'" + panel, "script_api/lua_support"},
        {"hge.control_set_param('nope', 'x')", "can't find control with id:'nope" + panel, "script_api/lua_support"},
        {"hge.control_ge_set_scale('ok', 'glow', 2)", "can't find graphic entity with id:'glow' for control with id: ok",
         "script_api/lua_support"},
        // A place that no hit test can use.
        {"hge.control_set_rect('ok', 0, 0, -5, 10)",
         "rect {0, 0, -5, 10} has a negative width or height. (hge.control_set_rect; control 'ok' on screen 'g_panel')",
         "script_api/lua_support"},
        {"hge.control_set_rect('pic', 0/0, 0, 32, 32)",
         "rect {nan, 0, 32, 32} has a value that is not a finite number. (hge.control_set_rect; control 'pic' on "
         "screen 'g_panel')",
         "script_api/lua_support"},
        {"hge.control_set_position('pic', 2e6, 0)",
         "rect {2000000, 0, 128, 64} reaches farther than 1000000 pixels from the origin. (hge.control_set_position; "
         "control 'pic' on screen 'g_panel')",
         "script_api/lua_support"},
        // States out of range, huge ones included, fail in the button.
        {"hge.button_set_state('ok', 4.6)", "Invalid buttons state from Lua function: ", "gui_common_controls"},
        {"hge.button_set_state('ok', 1e300)", "Invalid buttons state from Lua function: ", "gui_common_controls"},
        {"hge.button_set_state('ok', -1e300)", "Invalid buttons state from Lua function: ", "gui_common_controls"},
    };
    for (const auto& c : cases) {
        Run("reached = nil");
        ExpectFailure([&] { Call(std::string(c.chunk) + " reached = 'yes'"); }, c.message, c.folder);
        EXPECT_EQ(Global("reached"), "") << c.chunk;
    }
}

TEST_F(ControlFunctions, WithoutACurrentScreenTheLookupsFail) {
    g_currentScreen.reset();
    Call("hge.control_set_focus('ok')");
    ExpectFailure([&] { Call("hge.control_get_rect('ok')"); }, "can't find control with id:'ok'.", "script_api/lua_support");
    ExpectFailure([&] { Call("hge.control_get_visible('ok')"); }, "can't find control with id:'ok'. on screen: ''.",
                  "script_api/lua_support");
}

TEST_F(ControlFunctions, ImagesBlinkAndScrollFromScripts) {
    Image* image = Picture();
    Call("hge.image_set_blink('pic', 0, 2, 'hide') hge.image_set_blink('pic', 2, 0, 'hide')");
    image->Tick(5.0f);
    EXPECT_TRUE(image->bVisible);

    Call("hge.image_set_blink('pic', 2, 2, 'hide')");
    image->Tick(0.5f);
    image->Tick(0.5f);
    EXPECT_LT(image->colour >> 24, 0x80u);  // on its way out
    image->Tick(1.0f);
    Call("out = Join(hge.control_get_hide('pic'), hge.control_get_color('pic'))");
    EXPECT_EQ(Global("out"), "true,1,1,1,1");

    // A 128-pixel sprite at 64 pixels a second moves half its width in a second.
    Call("hge.image_start_scroll('pic', 1, 1, 64, 0, 0.25, 0)");
    EXPECT_TRUE(image->IsScrolling());
    EXPECT_FLOAT_EQ(image->GetTextureStart().x, 0.25f);
    image->Tick(1.0f);
    EXPECT_FLOAT_EQ(image->GetTextureStart().x, 0.75f);
    EXPECT_FLOAT_EQ(image->GetTextureEnd().x, 1.75f);
    Call("hge.image_start_scroll('pic', 0, 0, 0, 0, 0, 0)");
    EXPECT_FALSE(image->IsScrolling());
}

}  // namespace
