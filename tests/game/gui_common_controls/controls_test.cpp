// The control base, the factory, buttons and images.
#include "agame_window.h"
#include "common/fade.h"
#include "gui_common_controls/button.h"
#include "gui_common_controls/control_factory.h"
#include "gui_common_controls/hints/hint.h"
#include "helpers/text/hgefont.h"
#include "debug.h"
#include "gui_common_controls/image.h"
#include "gui_common_controls/label.h"
#include "gui_common_controls/progress_bar.h"
#include "managers/entity_manager/entity_manager.h"
#include "controls_fixture.h"
#include "expect_failure.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Builds one small screen for each case, with a single bad name in it, and compares the whole log
// with the one line expected. A bad name is no failure: the screen still loads, and the warning
// has to say which control and which screen to look at.
TEST_F(Controls_, UnknownSpriteAndFontNamesAreLoggedWithTheControlAndTheScreen) {
    const struct {
        const char* control;
        // Holds just the part of the message that differs between cases. The check below puts
        // "WARNING: no " before it and the screen's name after it, so a change of the wording is
        // made there once.
        const char* logged;
    } cases[] = {
        {"{ kind = 'button', id = 'b', rect = {0, 0, 8, 8}, sprites = { up = 'nope' } }",
         "sprite 'nope' for control 'b'"},
        {"{ kind = 'button', id = 'b', rect = {0, 0, 8, 8}, font = 'nofont' }", "font 'nofont' for control 'b'"},
        {"{ kind = 'image', id = 'i', sprite = 'nope' }", "sprite 'nope' for control 'i'"},
        {"{ kind = 'slider', id = 's', rect = {0, 0, 8, 8}, back_sprite = 'nope' }", "sprite 'nope' for control 's'"},
        {"{ kind = 'check', id = 'c', rect = {0, 0, 8, 8}, on_click = 'Tick', pin_sprite = 'nope' }",
         "sprite 'nope' for control 'c'"},
        {"{ kind = 'label', id = 'l', font = 'nofont' }", "font 'nofont' for control 'l'"},
        {"{ kind = 'input', id = 'n', rect = {0, 0, 8, 8}, focus_sprite = 'nope' }",
         "sprite 'nope' for control 'n'"},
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
        // Emptied before the load, so the count of one below covers this case alone and a second
        // warning for the same name would be caught.
        engine().log.clear();
        OnScreen("g_warn", std::string("g_warn = { controls = { ") + c.control + " } }");
        ASSERT_EQ(engine().log.size(), 1u);
        EXPECT_EQ(engine().log[0],
                  std::string("WARNING: no ") + c.logged + " on screen 'g_warn': nothing is drawn with it.");
        // The next turn loads a different table under the same name, so this screen is taken from
        // the window by its id and the fixture's own pointer to it is let go first.
        AGameWindow::DeleteScreenById("g_warn");
        screen_.reset();
    }
    // A background has no id, so its warning names just the screen. In the second case two known
    // names surround the unknown one: a single line shows that the list is read to its end and
    // that good names are passed in silence.
    const struct {
        const char* background;
        const char* logged;
    } backgrounds[] = {
        {"{ sprite = 'nope' }", "sprite 'nope'"},
        {"{ sprites_liner_interpolation = { 'up', 'nope', 'over' } }", "sprite 'nope'"},
    };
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
    // The second image gives an empty name on purpose. It means that no sprite is wanted, which
    // must stay different from a name that can't be found.
    OnScreen("g_fine", "g_fine = { background = { sprite = 'wide' }, controls = { "
                       "{ kind = 'image', id = 'i', sprite = 'up' }, { kind = 'image', id = 'j', sprite = '' } } }");
    EXPECT_TRUE(engine().log.empty());
}

// A key that no reader of a screen, its background or its controls knows,
// a value of a kind its reader passes over, and a control that can never be
// clicked are each named in a warning with the control and the screen; the
// rest loads.
TEST_F(Controls_, KeysAndValuesThatAreReadAsNothingAreWarnedAbout) {
    engine().log.clear();
    // One screen collects many kinds of mistake, so the test also shows that one bad entry doesn't
    // stop the reading of those after it. 'more' has no rectangle and 'volume' has one of the
    // wrong kind, and these get different messages. 'title' and 'pic' take no clicks, so the
    // missing rectangle of 'pic' brings no warning.
    OnScreen("g_warn", R"(g_warn = {
        contols = {},
        on_fade_in = {},
        background = { sprit = 'wide', parts = { { id = 'sun', sprite = 'up', scal = 2 } } },
        controls = {
            { kind = 'button', id = 'play', rect = {0, 0, 32, 32}, on_clik = 'Play', colour = 'red', sprites = 'up',
              enter = { time = 100, form_vector = {0, 0} } },
            { kind = 'button', id = 'more', sprites = { upp = 'up' }, controls = 'x' },
            { kind = 'slider', id = 'volume', rect = 'abc', current_sprite = 'up' },
            { kind = 'label', id = 'title', rect = {0, 0, 9, 9}, alignment = 'diagonal', alignment_vert = 'sideways',
              on_event = { event_names = { 'SET', {} }, handle = 'Set' } },
            { kind = 'check', id = 'tick', rect = {0, 0, 8, 8} },
            { kind = 'image', id = 'pic', graphics_entities = { { id = 'glow', sprite = 'up', positon = {1, 2} } } },
        },
    })");
    // The vectors are compared as a whole, so the order counts too: the screen's keys, its
    // background, then the controls as listed. Within one table unknown keys come in alphabetical
    // order: 'colour' stands before 'on_clik', though the script has them the other way round. Lua
    // gives no fixed order when it walks a table, so without sorting this list would not be
    // stable. Entries of lists are counted from 1, as in Lua: the bad event name is entry 2.
    const std::vector<std::string> expected = {
        "WARNING: unknown key 'contols' in screen 'g_warn': it is ignored.",
        "WARNING: 'on_fade_in' of screen 'g_warn' is a table, not a text: it is ignored.",
        "WARNING: unknown key 'sprit' in the background of screen 'g_warn': it is ignored.",
        "WARNING: unknown key 'scal' in part 'sun' of the background of screen 'g_warn': it is ignored.",
        "WARNING: unknown key 'colour' in control 'play' on screen 'g_warn': it is ignored.",
        "WARNING: unknown key 'on_clik' in control 'play' on screen 'g_warn': it is ignored.",
        "WARNING: 'sprites' of control 'play' on screen 'g_warn' is 'up', not a table: it is ignored.",
        "WARNING: unknown key 'form_vector' in enter of control 'play' on screen 'g_warn': it is ignored.",
        "WARNING: 'controls' of control 'more' on screen 'g_warn' is 'x', not a table: it is ignored.",
        "WARNING: control 'more' on screen 'g_warn' has no 'rect': it is 0 x 0 and can never be clicked.",
        "WARNING: unknown key 'upp' in sprites of control 'more' on screen 'g_warn': it is ignored.",
        "WARNING: unknown key 'current_sprite' in control 'volume' on screen 'g_warn': it is ignored.",
        "WARNING: 'rect' of control 'volume' on screen 'g_warn' is 'abc', not a table {x, y, width, height}: the "
        "control is 0 x 0 and can never be clicked.",
        "WARNING: 'alignment' of control 'title' on screen 'g_warn' is 'diagonal', not left, center or right: it is "
        "ignored.",
        "WARNING: 'alignment_vert' of control 'title' on screen 'g_warn' is 'sideways', not up, middle or bottom: it "
        "is ignored.",
        "WARNING: unknown key 'handle' in on_event of control 'title' on screen 'g_warn': it is ignored.",
        "WARNING: entry 2 of 'event_names' of on_event of control 'title' on screen 'g_warn' is a table, not an "
        "event name: it is ignored.",
        "WARNING: control 'tick' on screen 'g_warn' has no 'on_click', which a check box requires: a click on it "
        "fails.",
        "WARNING: unknown key 'positon' in graphics entity 'glow' of control 'pic' on screen 'g_warn': it is "
        "ignored.",
    };
    EXPECT_EQ(engine().log, expected);
    // What was passed over took its default.
    EXPECT_EQ(Find<Label>("title")->GetAlign(), HGETEXT_CENTER);
    // The text 'abc' gave no numbers, so the slider kept an empty rectangle at the origin instead
    // of failing to load.
    EXPECT_EQ(Find("volume")->rect.x2, 0.0f);
    // The misspelled 'positon' held {1, 2}. An x of 0 shows that the value was dropped along with
    // its key and not used in spite of the warning.
    EXPECT_EQ(Find("pic")->GetGraphicsEntities().at(0)->GetPosition().x, 0.0f);

    // Every key known, of its kind, and a control that takes no clicks
    // without a rectangle: nothing to say.
    engine().log.clear();
    // These are the loose forms the readers accept: a number as a text (text = 7), a text as a
    // number (priority = '2'), alignment words in capitals or mixed case, and an on_event without
    // a handler. A stricter check that starts to warn about one of them fails here.
    OnScreen("g_fine", R"(g_fine = { on_fade_out = 'Left', background = { sprite = 'wide' }, controls = {
        { kind = 'button', id = 'b', rect = {0, 0, 8, 8}, sprites = { up = 'up', hit = 'up' }, text = 7,
          enter = { from_vector = {0, 0}, time = 200 }, on_event = { event_names = { 'A' }, check_location = true } },
        { kind = 'label', id = 'l', alignment = 'RIGHT', alignment_vert = 'Up' },
        { kind = 'dialog', id = 'd', on_show_event = {}, on_hide_event = {}, priority = '2', controls = {
            { kind = 'post_render', id = 'p' } } },
    } })");
    // The message reads log entry 0, which would throw on an empty log. Google Test evaluates the
    // streamed part only when the check fails, and then there is at least one entry.
    EXPECT_TRUE(engine().log.empty()) << engine().log.at(0);
}

// Follows one child through a slide in, a move of its parent, a slide out and back, and hiding.
// Its start and its place are both kept relative to the parent: whatever shifts the parent has to
// shift the two ends of the slide as well.
TEST_F(Controls_, AChildSlidesToItsPlaceRelativeToItsParent) {
    // The child's place on the screen is the parent's corner plus its own: 100 + 10 = 110 and 50 +
    // 20 = 70. Its start is 100 + 0 and 50 + 0. The time of 500 is in milliseconds, while Tick
    // takes seconds.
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
    // A quarter of a second is half of the 500 ms, so x stands halfway between 100 and 110, at
    // 105, and the child is not settled yet.
    child->Tick(0.25f);
    EXPECT_EQ(child->rect.x1, 105);
    EXPECT_FALSE(child->IsSettled());
    child->Tick(0.25f);
    EXPECT_TRUE(child->IsSettled());
    EXPECT_EQ(child->rect.x1, 110);
    EXPECT_EQ(child->rect.y1, 70);

    // Moved with its parent, it still comes back to its place after a leave and an enter.
    AControl* parent = Find("parent");
    // Moves both ends of the child's slide by 5: the start from 100 to 105 and the place from 110
    // to 115. The checks after the leave and the enter look for these two numbers.
    parent->Move(5, 0);
    child->BeginLeave();
    // One second is twice the length of the slide. The child must stop at the end of its way and
    // not run on past it.
    child->Tick(1.0f);
    EXPECT_EQ(child->rect.x1, 105);
    child->BeginEnter();
    child->Tick(1.0f);
    EXPECT_EQ(child->rect.x1, 115);

    // Hiding shifts the parent by 10000 in x, from 105 to 10105, and makes the child invisible.
    // The second call must not add another 10000, or the single SetHidden(false) below would not
    // bring the parent back to 105.
    parent->SetHidden(true);
    EXPECT_EQ(parent->rect.x1, 10105);
    EXPECT_FALSE(child->bVisible);
    parent->SetHidden(true);
    EXPECT_EQ(parent->rect.x1, 10105);
    parent->SetHidden(false);
    EXPECT_EQ(parent->rect.x1, 105);
    EXPECT_EQ(child->rect.x1, 115);
}

TEST_F(Controls_, ButtonCallbacksAndStates) {
    // Note writes its arguments into one text, so both the calls and their order can be compared
    // at once. State turns the text of the event into the number of the state the button is to
    // take, which lets FireEvent choose it.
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
    // A plain button answers false to the press and true to the release, so a full click gives one
    // command. The right button changes nothing for the screen and answers false both times,
    // though the script hears of it.
    EXPECT_TRUE(button->OnLeftButton(true) == false);
    EXPECT_EQ(button->GetState(), Controls::Button::kDown);
    EXPECT_TRUE(button->OnLeftButton(false));
    EXPECT_EQ(button->GetState(), Controls::Button::kOver);
    EXPECT_FALSE(button->OnRightButton(true));
    EXPECT_FALSE(button->OnRightButton(false));
    // The script gets the control's name, then 1 for the left or 2 for the right button, then true
    // for a press and false for a release. Four mouse actions give four calls, even though
    // on_click and on_down both name the same function.
    EXPECT_EQ(Global("calls"), "b:1:true b:1:false b:2:true b:2:false ");

    // The top byte of the colour is the alpha. 0xFE is one step below opaque, the smallest fade
    // there is, and it is already enough for the press to be refused.
    button->colour = 0xFEFFFFFF;  // fading: deaf
    EXPECT_FALSE(button->OnLeftButton(true));
    button->colour = 0xFFFFFFFF;

    // The text "4" goes through the script's State and comes back as the state that makes the
    // button invisible. The "3" after it must not just disable the button but also make it visible
    // again.
    FireEvent("SET", "4");
    EXPECT_FALSE(button->bVisible);
    FireEvent("SET", "3");
    EXPECT_EQ(button->GetState(), Controls::Button::kDisabled);
    EXPECT_TRUE(button->bVisible);
    // 5 and -1 lie just outside the accepted numbers at either end. The first comes by way of the
    // event and the script, the second straight from C++, and both meet the same check.
    ExpectFailure([] { FireEvent("SET", "5"); },
                  "Invalid buttons state from Lua function: State (control 'b' on screen 'g_none')");
    ExpectFailure([&] { button->SetState(-1); }, "Invalid buttons state from Lua function: State");

    button->SetState(0);
    // Throws away the quads recorded so far, so that the count below belongs to this one Draw. A
    // button without a caption draws just the sprite of its state.
    engine().TakeQuads();
    button->Draw();
    EXPECT_EQ(engine().TakeQuads().size(), 1u);
}

TEST_F(Controls_, PressAndReleaseAnswerTheGuiAsFieldAndUpOnlyButtonsDo) {
    // The answer true sends the button's id to the screen as a command.
    const struct {
        const char* button;
        // What OnLeftButton has to answer for the press and for the release. It is the answer that
        // differs between the cases; the state changes and the calls to the script are the same in
        // all four.
        bool press, release;
    } cases[] = {
        {"id_in_cpp = 10", true, false},                       // the field: on the press
        {"", false, true},                                     // any other: on the release
        {"button_up_only = true", false, true},
        {"id_in_cpp = 10, button_up_only = true", true, true},
    };
    Run("calls = '' function Note(name, b, down) calls = calls .. tostring(down) .. ' ' end");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Each turn starts from an empty record, so the single "false " expected below means one
        // call, on the release, even in the cases that answer true to the press.
        Run("calls = ''");
        Build(std::string("{ { kind = 'button', id = 'b', rect = {0, 0, 32, 32}, on_click = 'Note', ") + c.button +
              " } }");
        auto* button = Find<Controls::Button>("b");
        // The buttons with id_in_cpp = 10 carry that number as their id. If the name finds
        // nothing, the control is looked up by the number instead.
        if (button == nullptr) button = dynamic_cast<Controls::Button*>(gui_->FindControl(10));
        ASSERT_NE(button, nullptr);
        Mouse(5, 5);
        EXPECT_EQ(button->OnLeftButton(true), c.press);
        EXPECT_EQ(button->GetState(), Controls::Button::kDown);
        EXPECT_EQ(button->OnLeftButton(false), c.release);
        EXPECT_EQ(button->GetState(), Controls::Button::kOver);
        EXPECT_EQ(Global("calls"), "false ");
        // The field takes no right button.
        EXPECT_FALSE(button->OnRightButton(true));
        // The right press adds "true " to the record for an ordinary button. The button with id 10
        // leaves the record as the left click made it.
        EXPECT_EQ(Global("calls"), button->id == 10 ? "false " : "false true ");
    }
}

TEST_F(Controls_, AClickOnATransparentPixelOfTheHitMaskChangesNothing) {
    Run("calls = '' function Note(name, b, down) calls = calls .. name .. ':' .. tostring(down) .. ' ' end");
    Build("{ { kind = 'button', id = 'b', rect = {0, 0, 32, 32}, on_click = 'Note', on_down = 'Note', "
          "sprites = { up = 'up', hit = 'up' } } }");
    auto* button = Find<Controls::Button>("b");
    ASSERT_NE(button, nullptr);
    // The same sprite 'up' serves as picture and as hit mask, so its texture is the one whose
    // pixels decide about clicks.
    const HTEXTURE mask = g_resourceManager->GetSprite("up")->TextureHandle();
    // Clears the alpha of one pixel and leaves its colour white, so the outcome can depend on the
    // alpha alone. The pixel right beside it, (6, 6), stays opaque and has to be hit: a test that
    // is off by one in x is caught.
    engine().Pixel(mask, 5, 6) = 0x00FFFFFF;
    const struct {
        float x, y;
        bool hit;
    } cases[] = {{5, 6, false}, {6, 6, true}, {20, 20, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Run("calls = ''");
        // A case that hits leaves the button in the hovered state. Without this reset a following
        // miss could not show that it changed nothing.
        button->SetState(Controls::Button::kUp);
        Mouse(c.x, c.y);
        button->OnMouseMove(c.x, c.y);
        // The button lies at (0, 0), so the same numbers serve as the position of the mouse on the
        // screen and as the point inside the control.
        EXPECT_EQ(button->GetState(), c.hit ? Controls::Button::kOver : Controls::Button::kUp);
        // The press answers false on a hit and on a miss alike. It is the state, the release and
        // the calls that tell the two apart.
        EXPECT_FALSE(button->OnLeftButton(true));
        EXPECT_EQ(button->GetState(), c.hit ? Controls::Button::kDown : Controls::Button::kUp);
        EXPECT_EQ(button->OnLeftButton(false), c.hit);   // a click is a command on the release
        EXPECT_EQ(Global("calls"), c.hit ? "b:true b:false " : "");
    }
}

TEST_F(Controls_, HoverPlaysItsSoundShowsTheHintAndMovesReachTheScript) {
    Run("calls = ''\n"
        "function Over(name, over) calls = calls .. 'over:' .. tostring(over) .. ' ' end\n"
        "function Move(name, x, y) calls = calls .. 'move:' .. x .. ',' .. y .. ' ' end");
    // The button stands at (10, 10), and this matters for the moves below: OnMouseMove takes a
    // point relative to the control. (3, 4) is inside the 32 x 32 button, while as a point on the
    // screen it would be outside; (40, 4) is past its width.
    Build("{ { kind = 'button', id = 'b', rect = {10, 10, 32, 32}, on_mouse_over = 'Over', on_mouse_move = 'Move', "
          "on_mouse_over_snd = 'click', controls = { { kind = 'hint', id = 'h', rect = {0, 40, 50, 20} } } } }");
    auto* button = Find<Controls::Button>("b");
    auto* hint = Find<Hint>("h");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(hint, nullptr);
    // ClickSounds gives the number of click sounds since it was last asked, so this call drops
    // what came before the first step.
    ClickSounds();
    const struct {
        const char* step;
        std::function<void()> act;
        int sounds;
        int hintState;
        // The steps build on each other and can't be reordered. A repeated hover calls the script
        // again but is silent, as the sound belongs to the change from not hovered to hovered. A
        // move outside ends the hover: the script gets 'over:false' in place of a move, and the
        // hint goes. That is why the last hover sounds again.
        const char* calls;
    } steps[] = {
        {"hover", [&] { button->SetHovered(true); }, 1, Hint::kWaiting, "over:true "},
        {"hover again", [&] { button->SetHovered(true); }, 0, Hint::kWaiting, "over:true "},
        {"move inside", [&] { button->OnMouseMove(3, 4); }, 0, Hint::kWaiting, "move:3,4 "},
        {"move outside", [&] { button->OnMouseMove(40, 4); }, 0, Hint::kHidden, "over:false "},
        {"leave", [&] { button->SetHovered(false); }, 0, Hint::kHidden, "over:false "},
        {"hover once more", [&] { button->SetHovered(true); }, 1, Hint::kWaiting, "over:true "},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        Run("calls = ''");
        step.act();
        EXPECT_EQ(ClickSounds(), step.sounds);
        EXPECT_EQ(hint->GetState(), step.hintState);
        EXPECT_EQ(Global("calls"), step.calls);
    }
}

TEST_F(Controls_, APercentSignInACaptionIsDrawnAsItIs) {
    // A font of 10 x 20 glyphs for every printable character but the quote.
    std::string font = "[HGEFONT]\nBitmap=font.png\n";
    // The loop covers 0x21 to 0x7E. A quote would end the quoted character in the font's own text
    // format, so it is left out, and the space has no glyph either.
    for (int c = 0x21; c < 0x7F; ++c) {
        if (c != '"') font += "Char=\"" + std::string(1, static_cast<char>(c)) + "\",0,0,10,20,0,0\n";
    }
    // The font and its picture exist only in the test engine's tables, where hgeFont finds them by
    // name as it would find files.
    engine().files["caption.fnt"] = font;
    engine().images["font.png"] = {128, 64};
    // The controls below are built while the global font is this local one. The old pointer is
    // kept so that it can be put back at the end.
    hgeFont* const saved = g_systemFont;
    auto caption = std::make_unique<hgeFont>("caption.fnt");
    g_systemFont = caption.get();
    // Format directives among them: drawn as letters, never read as a format.
    const struct {
        const char* text;
        // Read as a format, the second text would lose letters, since '%%' stands for one sign,
        // and '%s' and '%n' would reach for arguments that don't exist. The plain text has an X in
        // place of each sign, so both must give the same count of glyphs.
        const char* plain;  // the same number of glyphs without '%'
    } cases[] = {{"100%", "100X"}, {"%s%d%n%%", "XsXdXnXX"}, {"50% off %x", "50X offXXx"}};
    for (const char* kind : {"button", "label"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind) + " " + c.text);
            std::size_t glyphs[2] = {};
            int n = 0;
            for (const char* text : {c.text, c.plain}) {
                // Put between single quotes in a Lua table, which works as none of the texts has a
                // quote or a backslash in it.
                Build(std::string("{ { kind = '") + kind + "', id = 'c', rect = {0, 0, 300, 40}, text = '" + text +
                      "' } }");
                auto* control = Find("c");
                ASSERT_NE(control, nullptr);
                engine().TakeQuads();
                control->Draw();
                glyphs[n++] = engine().TakeQuads().size();
            }
            EXPECT_EQ(glyphs[0], glyphs[1]);
            // One quad for each character, spaces included: "50% off %x" gives 10 though the font
            // has no glyph for a space. The comparison with the plain text alone would also pass
            // if both drew nothing.
            EXPECT_EQ(glyphs[0], std::string(c.text).size());
        }
    }
    // The controls go while their font is still alive. The fixture outlives the local font, which
    // is freed when the test returns, so controls left in gui_ would outlast the font they were
    // built with.
    gui_.reset();
    g_systemFont = saved;
}

TEST_F(Controls_, APostRenderControlAsksTheCurrentScreenByItsName) {
    // Replaces what a screen draws after a control by a note of the name it was asked for. The
    // names of all frames stay in one text, so both the order and the number of requests can be
    // seen.
    class Recording : public CommonScreen {
    public:
        using CommonScreen::CommonScreen;
        void PostRender(const std::string& name) override { names += name + " "; }
        std::string names;
    };
    testing_support::WriteFile(dir_ / "g_post.lua", "g_post = { controls = { "
                                                   "{ kind = 'image', id = 'pic', rect = {0, 0, 8, 8} }, "
                                                   "{ kind = 'post_render', id = 'after_pic' }, "
                                                   "{ kind = 'post_render', id = 'last' } } }");
    auto screen = std::make_shared<Recording>(&engine(), "g_post.lua", "g_post");
    AGameWindow::AddScreen(screen);
    AGameWindow::SetCurrentScreen(screen);
    // A post_render control does its work at its own place in the list: 'after_pic' comes after
    // the picture and before 'last'. A second Render asks for both again, so the request is made
    // once a frame and not once a screen.
    screen->Render();
    EXPECT_EQ(screen->names, "after_pic last ");
    screen->Render();
    EXPECT_EQ(screen->names, "after_pic last after_pic last ");
    // Drawn while another screen is current, it asks that one.
    auto other = std::make_shared<Recording>(&engine(), "g_post.lua", "g_post");
    AGameWindow::SetCurrentScreen(other);
    screen->Render();
    EXPECT_EQ(other->names, "after_pic last ");
    EXPECT_EQ(screen->names, "after_pic last after_pic last ");
    AGameWindow::DeleteScreenById("g_post");
}

TEST_F(Controls_, ImageBlinksAndEndsHidden) {
    Build("{ { kind = 'image', id = 'i', rect = {0, 0, 64, 64}, sprite = 'up' } }");
    auto* image = Find<Image>("i");
    // A zero in either number has to leave the image alone. No blink starts, nothing divides by
    // the zero, and the image isn't hidden by an end that comes at once.
    image->SetBlink(0, 2, "hide");
    image->SetBlink(2, 0, "hide");
    image->Tick(0.1f);
    EXPECT_EQ(image->colour, 0xFFFFFFFFu);  // neither started a blink

    image->SetBlink(2, 2, "hide");
    std::vector<DWORD> alpha;
    // Each tick shows the blink at the time before its step.
    for (int tick = 1; tick <= 5; ++tick) {
        image->Tick(1.0f / 3.0f);
        if (tick % 2 == 1) alpha.push_back(image->colour >> 24);
    }
    EXPECT_TRUE(image->bVisible);
    // Five ticks make 5/3 of a second and this one brings the total just past 2. The extra 0.001
    // keeps the rounding of the thirds from leaving the blink unfinished.
    image->Tick(1.0f / 3.0f + 0.001f);
    // 1.5 pi per second from pi: 1 at 0 s, 0 at 2/3 s, 1 at 4/3 s, 0 at 2 s.
    EXPECT_EQ(alpha[0], 255u);
    EXPECT_EQ(alpha[1], 0u);
    // The sum of two-thirds steps is not exact in floating point, so the second peak may come out
    // one step below 255.
    EXPECT_GE(alpha[2], 254u);
    EXPECT_TRUE(image->IsMovedOut());
    EXPECT_FALSE(image->bVisible);
    // The blink ends at alpha 0, but the colour goes back to full. Otherwise the image would
    // remain transparent when it is made visible again.
    EXPECT_EQ(image->colour, 0xFFFFFFFFu);
}

TEST_F(Controls_, ImageScrollWrapsAndKeepsMovingAfterAnyTime) {
    Build("{ { kind = 'image', id = 'i', rect = {0, 0, 64, 64}, sprite = 'wide' } }");
    auto* image = Find<Image>("i");
    // A speed of 64 a second moves the picture by half of the texture's width: after one second
    // the start is 0.5 and the end, one whole width further, is 1.5. After two seconds the start
    // would be 1.0 and is wrapped to 0.
    image->StartScroll(hgeVector(1, 1), hgeVector(64, 0), hgeVector(0, 0));
    image->Tick(1.0f);
    EXPECT_FLOAT_EQ(image->GetTextureStart().x, 0.5f);
    EXPECT_FLOAT_EQ(image->GetTextureEnd().x, 1.5f);
    image->Tick(1.0f);
    EXPECT_FLOAT_EQ(image->GetTextureStart().x, 0.0f);
    // An hour is 1800 whole widths, so the start comes back to where it was each time. Left to
    // grow, it would reach 1,800,000, where neighbouring floats are 0.125 apart, as much as the
    // entire move checked below: 0.25 s at 0.5 a second.
    for (int hour = 0; hour < 1000; ++hour) image->Tick(3600.0f);
    const float before = image->GetTextureStart().x;
    image->Tick(0.25f);
    EXPECT_NEAR(image->GetTextureStart().x - before, 0.125f, 1e-4f);

    engine().TakeQuads();
    image->Draw();
    auto quads = engine().TakeQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].v[0].col, 0xFFFFFFFFu);
    // Starting a scroll with no speed is how one is stopped.
    image->StartScroll(hgeVector(0, 0), hgeVector(0, 0), hgeVector(0, 0));
    EXPECT_FALSE(image->IsScrolling());
}

TEST_F(Controls_, LoadFailuresOfTheKinds) {
    // A kind's own check: the kind word is read after the common keys.
    Build("{ { kind = 'slider', id = 's' } }");
    auto* slider = Find("s");
    ASSERT_NE(slider, nullptr);
    // Calls Load directly with a table of another kind, because the factory picks the class by the
    // kind word and would not bring a label's table to a slider.
    Run("wrong = { kind = 'label', id = 'x' }");
    lua_getglobal(g_luaState, "wrong");
    ExpectFailure([&] { slider->Load(g_luaState, "g_none", nullptr); }, "kind is not 'slider'.");
    // A failure leaves Load before it has tidied the Lua stack. Emptying the stack here keeps the
    // leftovers away from the next load.
    lua_settop(g_luaState, 0);

    struct Case {
        const char* table;
        const char* failure;
    } const cases[] = {
        {"{ kind = 'check', id = 'c', on_event = {} }",
         "can't find 'event_names' element. (control 'c' on screen 'g_none')"},
        {"{ kind = 'dialog', id = 'd', controls = {} }",
         "No 'on_show_event' field id dialog with id ='d'. It must be a list of event names. (control 'd' on screen "
         "'g_none')"},
        {"{ kind = 'dialog', id = 'd', on_show_event = {}, controls = {} }",
         "No 'on_hide_event' field id dialog with id ='d'. It must be a list of event names. (control 'd' on screen "
         "'g_none')"},
        {"{ kind = 'dialog', id = 'd', on_show_event = {}, on_hide_event = {} }",
         "no 'controls' field in dialog with id = 'd'. It must be a list of controls. (control 'd' on screen "
         "'g_none')"},
        {"{ kind = 'hint_ex', id = 'h', on_show_event = {}, on_hide_event = {} }",
         "no 'controls' field in dialog with id = 'h'. It must be a list of controls. (control 'h' on screen "
         "'g_none')"},
        // A list given as a text is there, of the wrong kind.
        {"{ kind = 'dialog', id = 'd', on_show_event = 'OPEN', on_hide_event = {}, controls = {} }",
         "'on_show_event' of control 'd' on screen 'g_none' is 'OPEN': it must be a list of event names."},
        {"{ kind = 'hint_ex', id = 'h', on_show_event = {}, on_hide_event = 7, controls = {} }",
         "'on_hide_event' of control 'h' on screen 'g_none' is 7: it must be a list of event names."},
        {"{ kind = 'dialog', id = 'd', on_show_event = {}, on_hide_event = {}, controls = 'x' }",
         "'controls' of control 'd' on screen 'g_none' is 'x': it must be a list of controls."},
        // A field whose limit lies below 0 takes no letter.
        {"{ kind = 'input', id = 'n', size_max = -5 }",
         "'size_max' of control 'n' on screen 'g_none' is -5: it must be a number of bytes of at least 0."},
        {"{ kind = 'meter', id = 'm' }",
         "unknown kind of control - 'meter' on screen: g_none. (control 'm' on screen 'g_none')"},
        {"{ kind = 'buton' }",
         "unknown kind of control - 'buton' on screen: g_none. (control 1, of kind 'buton', in the controls of "
         "screen 'g_none')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        ExpectFailure([&] { Build(std::string("{ ") + c.table + " }"); }, c.failure);
        lua_settop(g_luaState, 0);
    }
}

TEST_F(Controls_, ACallbackNamingNoFunctionFailsNamingTheControlAndTheScreen) {
    // All of this loads without complaint: the function names are looked up when the call is due,
    // so each case has to bring its control to that moment.
    OnScreen("g_calls", R"(g_calls = { controls = {
        { kind = 'button', id = 'click', rect = {0, 0, 32, 32}, on_click = 'Nope' },
        { kind = 'button', id = 'down', rect = {0, 0, 32, 32}, on_down = 'Nope' },
        { kind = 'button', id = 'over', rect = {0, 0, 32, 32}, on_mouse_over = 'Nope' },
        { kind = 'button', id = 'move', rect = {0, 0, 32, 32}, on_mouse_move = 'Nope' },
        { kind = 'button', id = 'told', on_event = { event_names = {'TELL_BUTTON'}, handler = 'Nope' } },
        { kind = 'check', id = 'tick', on_click = 'Nope' },
        { kind = 'check', id = 'set', on_event = { event_names = {'TELL_CHECK'}, handler = 'Nope' } },
        { kind = 'slider', id = 'slide', rect = {0, 0, 100, 10}, on_move = 'Nope' },
        { kind = 'slider', id = 'let_go', on_release = 'Nope' },
        { kind = 'input', id = 'field', on_key_click = 'Nope' },
        { kind = 'progress', id = 'bar', got_max_call_back = 'Nope' },
        { kind = 'label', id = 'typist' },
    } })");
    // The wording depends on the way a kind calls the script, so two texts are kept here and the
    // label brings its own. The control and the screen are added to each of them in the same form.
    const std::string global = "can't find global function by name:Nope", named = "not found function name 'Nope'.";
    const struct {
        const char* control;
        std::function<void(AControl&)> act;
        std::string failure;
    } cases[] = {
        {"click", [](AControl& c) { c.OnLeftButton(true); c.OnLeftButton(false); }, global},
        {"down", [](AControl& c) { c.OnLeftButton(true); }, global},
        {"over", [](AControl& c) { c.SetHovered(true); }, global},
        {"move", [](AControl& c) { c.OnMouseMove(3, 4); }, global},
        {"told", [](AControl&) { FireEvent("TELL_BUTTON", ""); }, global},
        {"tick", [](AControl& c) { c.OnLeftButton(false); }, global},
        {"set", [](AControl&) { FireEvent("TELL_CHECK", ""); }, named},
        {"slide", [](AControl& c) { c.OnLeftButton(true); c.OnMouseMove(3, 5); }, named},
        {"let_go", [](AControl& c) { c.OnLeftButton(false); }, named},
        {"field", [](AControl& c) { c.OnKey(HGEK_A, 'a'); }, named},
        {"bar", [](AControl& c) { dynamic_cast<ProgressBar&>(c).SetValue(1.0f); c.Tick(100.0f); }, named},
        {"typist", [](AControl& c) { dynamic_cast<Label&>(c).StartTyping("hi", 0, 8, "Nope"); c.Tick(0); c.Tick(1); },
         "Can't find Lua function:'Nope'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        AControl* control = Find(c.control);
        ASSERT_NE(control, nullptr);
        ExpectFailure([&] { c.act(*control); },
                      c.failure + " (control '" + c.control + "' on screen 'g_calls')", "gui_common_controls");
    }
}

// Controls may outlive the Lua state. Each path that would call the script, which are the reset of
// a button, an event with a handler and the destructor, has to pass quietly when no state is open.
TEST_F(Controls_, ControlsCopeWithLuaClosed) {
    Run("function Over(name, over) end");
    auto screen = Load("g_late", R"(g_late = { controls = {
        { kind = 'button', id = 'b', rect = {0, 0, 32, 32}, on_mouse_over = 'Over',
          on_event = { event_names = {'PING'}, handler = 'Over' } } } })");
    // The screen is still alive here, and its button goes on listening for 'PING' with a handler
    // that no longer exists.
    lua_shutdown();
    screen->LoadResources(0.01f);  // resets the button, which would tell the script
    FireEvent("PING", "");
    screen.reset();
    // Opens Lua again after the controls are gone, so the test leaves the state open as it found
    // it.
    StartGameLua(schedule_);
}

}  // namespace
