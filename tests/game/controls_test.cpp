// The control base, the factory, buttons and images.
#include "agame_window.h"
#include "common/fade.h"
#include "gui_common_controls/button.h"
#include "gui_common_controls/control_factory.h"
#include "gui_common_controls/image.h"
#include "controls_fixture.h"
#include "expect_failure.h"

#include <gtest/gtest.h>

namespace {

// The only fault in each screen is one unknown name, placed in a different kind of control or
// under a different key. Exactly one log line is expected, so a warning given twice fails as
// surely as a missing one, and its text must name both the control and the screen.
TEST_F(Controls_, UnknownSpriteAndFontNamesAreLoggedWithTheControlAndTheScreen) {
    const struct {
        const char* control;
        const char* logged;
    } cases[] = {
        {"{ kind = 'button', id = 'b', sprites = { up = 'nope' } }", "sprite 'nope' for control 'b'"},
        {"{ kind = 'button', id = 'b', font = 'nofont' }", "font 'nofont' for control 'b'"},
        {"{ kind = 'image', id = 'i', sprite = 'nope' }", "sprite 'nope' for control 'i'"},
        {"{ kind = 'slider', id = 's', back_sprite = 'nope' }", "sprite 'nope' for control 's'"},
        {"{ kind = 'check', id = 'c', pin_sprite = 'nope' }", "sprite 'nope' for control 'c'"},
        {"{ kind = 'label', id = 'l', font = 'nofont' }", "font 'nofont' for control 'l'"},
        {"{ kind = 'input', id = 'n', focus_sprite = 'nope' }", "sprite 'nope' for control 'n'"},
        {"{ kind = 'number', id = 'c', font = 'nofont' }", "font 'nofont' for control 'c'"},
        {"{ kind = 'progress', id = 'p', middle_sprite = 'nope' }", "sprite 'nope' for control 'p'"},
        {"{ kind = 'dialog', id = 'd', back_sprite = 'nope', on_show_event = {}, on_hide_event = {}, controls = {} }",
         "sprite 'nope' for control 'd'"},
        // A child control is named by itself.
        {"{ kind = 'image', id = 'i', controls = { { kind = 'hint', id = 'h', back_sprite = 'nope' } } }",
         "sprite 'nope' for control 'h'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // Cleared before the load, so that the count below covers this case alone.
        engine().log.clear();
        OnScreen("g_warn", std::string("g_warn = { controls = { ") + c.control + " } }");
        ASSERT_EQ(engine().log.size(), 1u);
        EXPECT_EQ(engine().log[0],
                  std::string("WARNING: no ") + c.logged + " on screen 'g_warn': nothing is drawn with it.");
        // The next case loads another screen under the same id, so this one is deleted by id and
        // also dropped from the fixture first.
        AGameWindow::DeleteScreenById("g_warn");
        screen_.reset();
    }
    const struct {
        const char* background;
        const char* logged;
    } backgrounds[] = {
        {"{ sprite = 'nope' }", "sprite 'nope'"},
        {"{ sprites_liner_interpolation = { 'up', 'nope', 'over' } }", "sprite 'nope'"},
    };
    // A background has no control to be named by, so its warning carries the screen only. In the
    // interpolated list just the middle name is unknown, and that is the one logged.
    for (const auto& c : backgrounds) {
        SCOPED_TRACE(c.background);
        engine().log.clear();
        OnScreen("g_back", std::string("g_back = { background = ") + c.background + " }");
        ASSERT_EQ(engine().log.size(), 1u);
        EXPECT_EQ(engine().log[0], std::string("WARNING: no ") + c.logged +
                                       " for the background of screen 'g_back': nothing is drawn with it.");
        AGameWindow::DeleteScreenById("g_back");
        screen_.reset();
    }
    // Known names, and the empty name that asks for none, log nothing.
    engine().log.clear();
    OnScreen("g_fine", "g_fine = { background = { sprite = 'wide' }, controls = { "
                       "{ kind = 'image', id = 'i', sprite = 'up' }, { kind = 'image', id = 'j', sprite = '' } } }");
    EXPECT_TRUE(engine().log.empty());
}

// Places are given relative to the parent: with the parent at (100, 50), the child's rect of (10,
// 20) means (110, 70) on screen, and its from_vector of (0, 0) means (100, 50). The slide time is
// in milliseconds while Tick takes seconds, so 500 is used up by two ticks of 0.25.
TEST_F(Controls_, AChildSlidesToItsPlaceRelativeToItsParent) {
    Build(R"({
        { kind = 'image', id = 'parent', rect = {100, 50, 200, 200}, controls = {
            { kind = 'image', id = 'child', rect = {10, 20, 30, 40}, enter = { from_vector = {0, 0}, time = 500 } },
        } },
    })");
    AControl* child = Find("child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->rect.x1, 100);  // waits at its start, relative to the parent
    EXPECT_EQ(child->rect.y1, 50);
    gui_->EnterAll();
    child->Tick(0.25f);
    // Half of the slide is done: 100 + (110 - 100) * 0.5 = 105.
    EXPECT_EQ(child->rect.x1, 105);
    EXPECT_FALSE(child->IsSettled());
    child->Tick(0.25f);
    EXPECT_TRUE(child->IsSettled());
    EXPECT_EQ(child->rect.x1, 110);
    EXPECT_EQ(child->rect.y1, 70);

    // Moved with its parent, it still comes back to its place after a leave and an enter.
    AControl* parent = Find("parent");
    // The move shifts both ends of the child's slide along with the parent: its start goes from
    // 100 to 105 and its place from 110 to 115.
    parent->Move(5, 0);
    child->BeginLeave();
    // A tick of a full second is twice the slide time, so it also shows that the child stops at
    // the end of its path and does not run past it.
    child->Tick(1.0f);
    EXPECT_EQ(child->rect.x1, 105);
    child->BeginEnter();
    child->Tick(1.0f);
    EXPECT_EQ(child->rect.x1, 115);

    // Hiding moves the control 10000 to the right, from 105 to 10105, and makes its child
    // invisible. Hiding it again must not add a second shift, or the single show below would leave
    // the parent off the screen.
    parent->SetHidden(true);
    EXPECT_EQ(parent->rect.x1, 10105);
    EXPECT_FALSE(child->bVisible);
    parent->SetHidden(true);
    EXPECT_EQ(parent->rect.x1, 10105);
    parent->SetHidden(false);
    EXPECT_EQ(parent->rect.x1, 105);
    // The child has come back with the parent, to the same place as before the hiding.
    EXPECT_EQ(child->rect.x1, 115);
}

// Both callbacks append to one Lua string, so the order and the number of calls can be checked at
// once. The event handler works the other way round: the number it returns becomes the button's
// state.
TEST_F(Controls_, ButtonCallbacksAndStates) {
    Run(R"(
        calls = ''
        function Note(name, a, b) calls = calls .. name .. ':' .. tostring(a) .. ':' .. tostring(b) .. ' ' end
        function State(name, text) return tonumber(text) end)");
    Build(R"({
        { kind = 'button', id = 'b', rect = {0, 0, 32, 32}, on_click = 'Note', on_down = 'Note',
          sprites = { up = 'up', over = 'over' }, on_event = { event_names = {'SET'}, handler = 'State' } },
    })");
    auto* button = Find<Controls::Button>("b");
    ASSERT_NE(button, nullptr);
    // A press only puts the button down and returns false. It is the release that returns true and
    // leaves the button in the over state.
    EXPECT_TRUE(button->OnLeftButton(true) == false);
    EXPECT_EQ(button->GetState(), Controls::Button::kDown);
    EXPECT_TRUE(button->OnLeftButton(false));
    EXPECT_EQ(button->GetState(), Controls::Button::kOver);
    EXPECT_FALSE(button->OnRightButton(true));
    EXPECT_FALSE(button->OnRightButton(false));
    // An entry holds the control's id, 1 for the left or 2 for the right mouse button, and whether
    // it was pressed. An extra call to either callback would show up here.
    EXPECT_EQ(Global("calls"), "b:1:true b:1:false b:2:true b:2:false ");

    button->colour = 0xFEFFFFFF;  // fading: deaf
    EXPECT_FALSE(button->OnLeftButton(true));
    button->colour = 0xFFFFFFFF;

    // The event's text goes through the Lua handler, where tonumber turns it into a state: 4 hides
    // the button, and 3 disables it and makes it visible again.
    FireEvent("SET", "4");
    EXPECT_FALSE(button->bVisible);
    FireEvent("SET", "3");
    EXPECT_EQ(button->GetState(), Controls::Button::kDisabled);
    EXPECT_TRUE(button->bVisible);
    // Of the numbers tried, 0, 3 and 4 are accepted while 5 and -1 are refused, so both ends of
    // the range are checked.
    ExpectFailure([] { FireEvent("SET", "5"); }, "Invalid buttons state from Lua function: State");
    // Set directly from C++, a bad state gives the same message, which still names the Lua
    // handler.
    ExpectFailure([&] { button->SetState(-1); }, "Invalid buttons state from Lua function: State");

    button->SetState(0);
    // Quads recorded so far are taken out first, so the count below is of this Draw alone.
    engine().TakeQuads();
    button->Draw();
    EXPECT_EQ(engine().TakeQuads().size(), 1u);
}

TEST_F(Controls_, ImageBlinksAndEndsHidden) {
    Build("{ { kind = 'image', id = 'i', rect = {0, 0, 64, 64}, sprite = 'up' } }");
    auto* image = Find<Image>("i");
    // A zero in either of the first two arguments starts no blink, so the tick below leaves the
    // colour alone and the image is not hidden.
    image->SetBlink(0, 2, "hide");
    image->SetBlink(2, 0, "hide");
    image->Tick(0.1f);
    EXPECT_EQ(image->colour, 0xFFFFFFFFu);  // neither started a blink

    image->SetBlink(2, 2, "hide");
    std::vector<DWORD> alpha;
    // Each tick shows the blink at the time before its step.
    for (int tick = 1; tick <= 5; ++tick) {
        image->Tick(1.0f / 3.0f);
        // Ticks 1, 3 and 5 are kept, which show the blink at 0, 2/3 and 4/3 seconds. The shift
        // leaves the top byte of the colour, its alpha.
        if (tick % 2 == 1) alpha.push_back(image->colour >> 24);
    }
    EXPECT_TRUE(image->bVisible);
    // The sixth tick brings the time to 2.001 seconds. The extra thousandth keeps rounding in the
    // sum of thirds from leaving the blink just short of its end.
    image->Tick(1.0f / 3.0f + 0.001f);
    // 1.5 pi per second from pi: 1 at 0 s, 0 at 2/3 s, 1 at 4/3 s, 0 at 2 s.
    EXPECT_EQ(alpha[0], 255u);
    EXPECT_EQ(alpha[1], 0u);
    // One step of slack, because the time is a sum of rounded thirds.
    EXPECT_GE(alpha[2], 254u);
    // Ending with "hide" moves the image out and makes it invisible, and its full colour is
    // restored, so it would not come back transparent from the last blink value.
    EXPECT_TRUE(image->IsMovedOut());
    EXPECT_FALSE(image->bVisible);
    EXPECT_EQ(image->colour, 0xFFFFFFFFu);
}

TEST_F(Controls_, ImageScrollWrapsAndKeepsMovingAfterAnyTime) {
    Build("{ { kind = 'image', id = 'i', rect = {0, 0, 64, 64}, sprite = 'wide' } }");
    auto* image = Find<Image>("i");
    // The second vector is a speed: 64 a second moves the texture start by 0.5, so one whole
    // texture width is 128 here. The start and the end keep a distance of 1.
    image->StartScroll(hgeVector(1, 1), hgeVector(64, 0), hgeVector(0, 0));
    image->Tick(1.0f);
    EXPECT_FLOAT_EQ(image->GetTextureStart().x, 0.5f);
    EXPECT_FLOAT_EQ(image->GetTextureEnd().x, 1.5f);
    image->Tick(1.0f);
    // After two seconds the start reaches 1.0 and wraps to 0.
    EXPECT_FLOAT_EQ(image->GetTextureStart().x, 0.0f);
    // Without wrapping, the start would grow to 0.5 * 3600000 = 1800000, where neighbouring floats
    // lie 0.125 apart, too coarse for smooth movement. Each hour adds 1800 whole widths, so the
    // wrapped start stays about where it was.
    for (int hour = 0; hour < 1000; ++hour) image->Tick(3600.0f);
    const float before = image->GetTextureStart().x;
    image->Tick(0.25f);
    // A quarter of a second at 0.5 a second is 0.125, and it must still come out within the small
    // tolerance after all those hours.
    EXPECT_NEAR(image->GetTextureStart().x - before, 0.125f, 1e-4f);

    engine().TakeQuads();
    image->Draw();
    auto quads = engine().TakeQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].v[0].col, 0xFFFFFFFFu);
    // Starting a scroll with zero vectors is how a running one is stopped.
    image->StartScroll(hgeVector(0, 0), hgeVector(0, 0), hgeVector(0, 0));
    EXPECT_FALSE(image->IsScrolling());
}

TEST_F(Controls_, LoadFailuresOfTheKinds) {
    // A kind's own check: the kind word is read after the common keys.
    Build("{ { kind = 'slider', id = 's' } }");
    auto* slider = Find("s");
    ASSERT_NE(slider, nullptr);
    // The slider itself is built correctly, then asked to load a label's table. Going through
    // Build would pick the class by the kind word, and the slider's own check would not be
    // reached.
    Run("wrong = { kind = 'label', id = 'x' }");
    lua_getglobal(g_luaState, "wrong");
    ExpectFailure([&] { slider->Load(g_luaState, "g_none", nullptr); }, "kind is not 'slider'.");
    // The exception skips whatever would have popped the Lua stack, so it is emptied by hand
    // before the next case.
    lua_settop(g_luaState, 0);

    // A dialog's fields are checked in a fixed order, on_show_event, on_hide_event and then
    // controls: a table that lacks several reports the first of them. A hint_ex goes through the
    // same check and is called a dialog in the message.
    struct Case {
        const char* table;
        const char* failure;
    } const cases[] = {
        {"{ kind = 'check', id = 'c', on_event = {} }", "can't find 'event_names' element."},
        {"{ kind = 'dialog', id = 'd', controls = {} }", "No 'on_show_event' field id dialog with id ='d'."},
        {"{ kind = 'dialog', id = 'd', on_show_event = {}, controls = {} }",
         "No 'on_hide_event' field id dialog with id ='d'."},
        {"{ kind = 'dialog', id = 'd', on_show_event = {}, on_hide_event = {} }",
         "no 'controls' field in dialog with id = 'd'."},
        {"{ kind = 'hint_ex', id = 'h', on_show_event = {}, on_hide_event = {} }",
         "no 'controls' field in dialog with id = 'h'."},
        {"{ kind = 'meter', id = 'm' }", "unknown kind of control - 'meter' on screen: g_none."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        ExpectFailure([&] { Build(std::string("{ ") + c.table + " }"); }, c.failure);
        lua_settop(g_luaState, 0);
    }
}

TEST_F(Controls_, ControlsCopeWithLuaClosed) {
    Run("function Over(name, over) end");
    auto screen = Load("g_late", R"(g_late = { controls = {
        { kind = 'button', id = 'b', rect = {0, 0, 32, 32}, on_mouse_over = 'Over',
          on_event = { event_names = {'PING'}, handler = 'Over' } } } })");
    // Lua is closed while the screen still has a button with a mouse-over callback and an event
    // handler. Loading, an event and the destruction of the screen must all get by without a Lua
    // state.
    lua_shutdown();
    screen->LoadResources(0.01f);  // resets the button, which would tell the script
    FireEvent("PING", "");
    // Destroyed before Lua is opened again, so that the controls' cleanup is also run with Lua
    // closed.
    screen.reset();
    lua_init();
}

}  // namespace
