// The screen base: loading from a script table, fades, commands and the
// developer overlay.
#include "common/fade.h"
#include "gui_common_controls/acontrol.h"
#include "managers/audio_manager/audio_manager.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The command control has a fixed id below 1024, the others get automatic ids. The buttons cover x
// 0 to 32 and 100 to 132 at the top, and the panel starts at y 50, so a click at y 10 cannot land
// on it.
const char* const kMenu = R"(
clicks = ''
function Click(name, button, down) clicks = clicks .. name .. ' ' end
g_menu = {
    controls = {
        { kind = 'button', id = 'command', id_in_cpp = 5, rect = {0, 0, 32, 32}, on_click = 'Click' },
        { kind = 'button', id = 'plain', rect = {100, 0, 32, 32}, on_click = 'Click' },
        { kind = 'image', id = 'panel', rect = {100, 50, 200, 200}, sprite = 'wide',
          controls = { { kind = 'image', id = 'inner', rect = {10, 20, 30, 40} } } },
    },
}
)";

using Screen = ScreenFixture;

TEST_F(Screen, LoadsControlsFromTheTableAndRegistersTheirIds) {
    const auto screen = Load<MainScreen>("g_menu", kMenu);
    EXPECT_EQ(screen->GetId(), "g_menu");
    EXPECT_EQ(screen->GetKind(), "main_screen");
    EXPECT_EQ(screen->GetControlId("command"), 5);
    // Automatic ids begin at 1024, which keeps them apart from ids fixed with id_in_cpp. An
    // unknown name gives -1.
    EXPECT_GE(screen->GetControlId("plain"), 1024);
    EXPECT_EQ(screen->GetControlId("never"), -1);
    EXPECT_EQ(screen->GetBackground(), nullptr);
    auto* inner = dynamic_cast<AControl*>(screen->GetGui()->FindControl(screen->GetControlId("inner")));
    ASSERT_NE(inner, nullptr);
    // A child's rect is relative to its parent and is stored in screen coordinates: 100 + 10 = 110
    // and 50 + 20 = 70 for the corner, then 110 + 30 = 140 and 70 + 40 = 110 for the far edges.
    EXPECT_EQ(inner->rect.x1, 110);
    EXPECT_EQ(inner->rect.y1, 70);
    EXPECT_EQ(inner->rect.x2, 140);
    EXPECT_EQ(inner->rect.y2, 110);
    EXPECT_EQ(inner->GetParent()->GetName(), "panel");

    const auto empty = Load("g_empty", "g_empty = {}");
    EXPECT_EQ(empty->GetGui()->FindControl(1024), nullptr);
    EXPECT_TRUE(empty->GetControlIds().empty());
}

TEST_F(Screen, BrokenScriptsAndTablesFail) {
    // Each script defines g_bad with one mistake. Controls are counted from 1 in the messages, as
    // in Lua, and a nested control is located by its parent's name. The time limits differ by
    // field: 60000 for an enter time, 600000 for time_to_fill and 600 for max_time.
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"g_bad = 5", "g_bad - is not a valid screen table"},
        {"g_bad = { controls = { { kind = 'image', id = 'a' }, { kind = 'button', id = 'a' } } }",
         "second id: a in screen: g_bad"},
        {"g_bad = { controls = { 7 } }", "control not table. Index of control: 1 on screen with id:g_bad"},
        {"g_bad = { controls = { { kind = 'slidr', id = 'a' } } }",
         "unknown kind of control - 'slidr' on screen: g_bad. (control 'a' on screen 'g_bad')"},
        {"g_bad = { controls = { { kind = 'image', id = 'a' }, { kind = 'button' } } }",
         "no id element. (control 2, of kind 'button', in the controls of screen 'g_bad')"},
        {"g_bad = { controls = { { kind = 'image', id = 'panel', controls = { { kind = 'label', id = {} } } } } }",
         "no id element. (control 1, of kind 'label', in the controls of control 'panel' on screen 'g_bad')"},
        {"g_bad = { controls = { { kind = 'button', id = 'b', on_event = { handler = 'h' } } } }",
         "can't find 'event_names' element. (control 'b' on screen 'g_bad')"},
        {"g_bad = { controls = 'buttons' }", "'controls' is not a table in screen table: g_bad"},
        {"g_bad = { controls = 3 }", "'controls' is not a table in screen table: g_bad"},
        {"g_bad = { controls = true }", "'controls' is not a table in screen table: g_bad"},
        // A time that never runs out, or not for a very long time, would keep
        // the screen entering (and deaf to the player) or the count running.
        {"g_bad = { controls = { { kind = 'image', id = 'a', enter = { time = -1 } } } }",
         "'time' must be a finite time from 0 to 60000, not -1, in 'enter' of control 'a' on screen 'g_bad'"},
        {"g_bad = { controls = { { kind = 'image', id = 'a', enter = { time = math.huge } } } }",
         "'time' must be a finite time from 0 to 60000, not inf, in 'enter' of control 'a' on screen 'g_bad'"},
        {"g_bad = { controls = { { kind = 'image', id = 'a', enter = { time = 1e30 } } } }",
         "'time' must be a finite time from 0 to 60000, not 1e+30, in 'enter' of control 'a' on screen 'g_bad'"},
        {"g_bad = { controls = { { kind = 'image', id = 'a', enter = { time = 60001 } } } }",
         "'time' must be a finite time from 0 to 60000, not 60001, in 'enter' of control 'a' on screen 'g_bad'"},
        {"g_bad = { controls = { { kind = 'progress', id = 'p', time_to_fill = -5 } } }",
         "'time_to_fill' must be a finite time from 0 to 600000, not -5, in control 'p' on screen 'g_bad'"},
        {"g_bad = { controls = { { kind = 'progress', id = 'p', time_to_fill = 1e12 } } }",
         "'time_to_fill' must be a finite time from 0 to 600000, not 1000000000000, in control 'p' on screen "
         "'g_bad'"},
        {"g_bad = { controls = { { kind = 'number', id = 'n', max_time = -math.huge } } }",
         "'max_time' must be a finite time from 0 to 600, not -inf, in control 'n' on screen 'g_bad'"},
        {"g_bad = { controls = { { kind = 'number', id = 'n', max_time = 601 } } }",
         "'max_time' must be a finite time from 0 to 600, not 601, in control 'n' on screen 'g_bad'"},
    };
    // Every case writes to the same g_bad.lua, so the script of one case replaces that of the one
    // before.
    for (const auto& c : cases) ExpectFailure([&] { Load("g_bad", c.script); }, c.message);
    // Here the file does not even parse, so the message is Lua's own, with file and line, and no
    // table is looked up.
    ExpectFailure([&] { Load("g_bad", "g_bad = {"); }, "g_bad.lua:1: unexpected symbol near '<eof>'");
    // Not a number (its text differs between platforms) is refused as well.
    try {
        Load("g_bad", "g_bad = { controls = { { kind = 'image', id = 'a', enter = { time = 0/0 } } } }");
        // Reached when Load returns normally; without it, a NaN that was accepted would let the
        // test pass.
        ADD_FAILURE() << "an enter time of NaN was taken";
    } catch (const crush_exception& e) {
        // The comparison stops right before the printed value, the part that varies.
        EXPECT_NE(std::string(e.what()).find("'time' must be a finite time from 0 to 60000, not "), std::string::npos)
            << e.what();
    }
}

// Self-containment is judged along the path from the top control down, and the message prints that
// path. The same table listed twice side by side is therefore no cycle and fails as a duplicate
// id. The chain of 5000 is reported at control 101, so the depth limit stops the descent long
// before its end.
TEST_F(Screen, AControlThatContainsItselfOrNestsTooDeepIsRefused) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"local box = { kind = 'image', id = 'box' } box.controls = { box } g_bad = { controls = { box } }",
         "control 'box' contains itself (box > box) on screen 'g_bad'."},
        {"local outer = { kind = 'image', id = 'outer' } "
         "outer.controls = { { kind = 'button', id = 'inner', controls = { outer } } } "
         "g_bad = { controls = { outer } }",
         "control 'outer' contains itself (outer > inner > outer) on screen 'g_bad'."},
        // The array of controls holds the control that lists it.
        {"local list = {} list[1] = { kind = 'label', id = 'text', controls = list } g_bad = { controls = list }",
         "control 'text' contains itself (text > text) on screen 'g_bad'."},
        {"local top = { kind = 'image', id = 'c1' } local last = top "
         "for i = 2, 5000 do local c = { kind = 'image', id = 'c' .. i } last.controls = { c } last = c end "
         "g_bad = { controls = { top } }",
         "control 'c101' on screen 'g_bad' lies 101 controls deep; at most 100 may nest."},
        // One table twice side by side contains nothing: its id comes twice.
        {"local box = { kind = 'image', id = 'box' } g_bad = { controls = { box, box } }",
         "second id: box in screen: g_bad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ExpectFailure([&] { Load("g_bad", c.script); }, c.message);
    }
    // A hundred deep is built, each inside the one before.
    const auto deep = Load("g_deep",
                           "local top = { kind = 'image', id = 'c1', rect = {1, 0, 1, 1} } local last = top "
                           "for i = 2, 100 do local c = { kind = 'image', id = 'c' .. i, rect = {1, 0, 1, 1} } "
                           "last.controls = { c } last = c end g_deep = { controls = { top } }");
    // Each of the hundred rects lies 1 pixel right of its parent, so the deepest control ends up
    // at x = 100 only if every level was added to the one above it.
    auto* deepest = dynamic_cast<AControl*>(deep->GetGui()->FindControl(deep->GetControlId("c100")));
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->rect.x1, 100);
}

// The limit applies to the far edge as well as to the corner: 999990 + 32 = 1000022 is refused
// although its corner is within 1000000. The value -1e39 is finite as a Lua number and too large
// for a float, so it must be reported as too far and not as infinite, which means checking before
// it is narrowed.
TEST_F(Screen, AControlRectThatHitTestsCannotUseIsRefused) {
    const struct {
        const char* rect;
        const char* message;
    } cases[] = {
        {"{0, 0, math.huge, 32}", "rect {0, 0, inf, 32} has a value that is not a finite number."},
        {"{0/0, 0, 32, 32}", "rect {nan, 0, 32, 32} has a value that is not a finite number."},
        // Beyond what a float holds.
        {"{0, -1e39, 32, 32}", "rect {0, -1e+39, 32, 32} reaches farther than 1000000 pixels from the origin."},
        {"{10, 10, -32, 32}", "rect {10, 10, -32, 32} has a negative width or height."},
        {"{10, 10, 32, -0.5}", "rect {10, 10, 32, -0.5} has a negative width or height."},
        {"{1e30, 0, 32, 32}", "rect {1e+30, 0, 32, 32} reaches farther than 1000000 pixels from the origin."},
        {"{999990, 0, 32, 32}", "rect {999990, 0, 32, 32} reaches farther than 1000000 pixels from the origin."},
        {"{0, 0, 32, 2e6}", "rect {0, 0, 32, 2000000} reaches farther than 1000000 pixels from the origin."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect);
        // The rect text is pasted into a one-button script, and the expected message gets the
        // control and screen added at its end.
        ExpectFailure([&] { Load("g_bad", std::string("g_bad = { controls = { { kind = 'button', id = 'b', rect = ") +
                                              c.rect + " } } }"); },
                      std::string(c.message) + " (control 'b' on screen 'g_bad')");
    }
    // A child is named by itself.
    ExpectFailure([&] { Load("g_bad", "g_bad = { controls = { { kind = 'image', id = 'panel', controls = { "
                                      "{ kind = 'button', id = 'ok', rect = {0, 0, -1, 5} } } } } }"); },
                  "rect {0, 0, -1, 5} has a negative width or height. (control 'ok' on screen 'g_bad')");
    // Far off the screen, or of no size, is still a place.
    const auto fine = Load("g_fine", "g_fine = { controls = { "
                                     "{ kind = 'button', id = 'b', rect = {-1000, -1000, 0, 0} }, "
                                     "{ kind = 'button', id = 'c', rect = {999000, 0, 1000, 32} } } }");
    // An id other than -1 shows that the control was registered. Its far edge is 999000 + 1000 =
    // 1000000, exactly on the limit, which is still accepted.
    EXPECT_NE(fine->GetControlId("c"), -1);
}

// The fixture sets a fade time of 1 second and a timer of 0. After steps of 0.25 the overlay keeps
// 0.75, 0.5, 0.25 and 0 of 255, cut down to 191, 127, 63 and 0. The fourth call reaches the end
// but still returns false, so the fully clear picture gets a frame; the fifth returns true and
// switches the fade off.
TEST_F(Screen, FadeInAndOutStepTheOverlayAlpha) {
    const auto screen = Load("g_empty", "g_empty = {}");
    SetFadeActive(true);
    std::vector<bool> done;
    std::vector<DWORD> alpha;
    for (int frame = 0; frame < 5; ++frame) {
        done.push_back(screen->UpdateFadeIn(0.25f));
        // The alpha is the top byte of the colour, so the shift leaves a number from 0 to 255.
        alpha.push_back(GetFadeAlpha() >> 24);
    }
    EXPECT_EQ(done, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(alpha, (std::vector<DWORD>{191, 127, 63, 0, 0}));
    EXPECT_FALSE(IsFadeActive());

    // Both directions share one timer, which has run out by now; without the restart the fade-out
    // would not begin from its start. Halfway through, 255 * 0.5 is cut to 127, or 0x7F, over
    // black.
    RestartFadeTimer();
    EXPECT_FALSE(screen->UpdateFadeOut(0.5f));
    EXPECT_EQ(GetFadeAlpha(), 0x7F000000u);
}

TEST_F(Screen, AFadeTimeOfZeroOrLessStillEnds) {
    const auto screen = Load("g_empty", "g_empty = {}");
    // With a NaN every ordering comparison is false, so a plain test of the timer against the fade
    // time would not end the fade. All three settings must finish on the first step, and the
    // fade-in must leave the overlay clear.
    for (float setting : {0.0f, -1.0f, std::nanf("")}) {
        g_fadeTime = setting;
        RestartFadeTimer();
        EXPECT_TRUE(screen->UpdateFadeOut(0.02f)) << setting;
        RestartFadeTimer();
        EXPECT_TRUE(screen->UpdateFadeIn(0.02f)) << setting;
        EXPECT_EQ(GetFadeAlpha(), 0u);
    }
}

TEST_F(Screen, CommandsBelow1024ReachTheHandlerAndUnhandledOnesAreLogged) {
    const auto screen = Load<MainScreen>("g_menu", kMenu);
    // The x values hit the command button and the plain button in turn. Each click needs two
    // updates, one with the press edge and one with the release edge.
    for (float x : {10.0f, 110.0f}) {
        Mouse(x, 10, {HGEK_LBUTTON}, {}, {HGEK_LBUTTON});
        screen->Update(0.01f);
        Mouse(x, 10, {}, {HGEK_LBUTTON});
        screen->Update(0.01f);
    }
    // Both buttons run their script handler, once per click. The command button, whose id 5 is
    // below 1024, is passed to the screen's own command handler too; that does not know it and
    // logs the single warning.
    EXPECT_EQ(Global("clicks"), "command plain ");
    ASSERT_EQ(engine().log.size(), 1u);
    EXPECT_EQ(engine().log[0], "WARNING: not handled click on control with id: command, 5. on screen id: g_menu");
}

TEST_F(Screen, FadeHandlersAreCalledByName) {
    const auto screen = Load("g_h", R"(
        calls = ''
        function In() calls = calls .. 'in ' end
        function X() calls = calls .. 'x ' end
        g_h = { on_fade_in = 'In', on_fade_out = 'X' })");
    // LoadResources calls the on_fade_in handler and FreeResources the on_fade_out one, so a
    // screen change runs them while it loads and frees, not during the fade steps.
    EXPECT_TRUE(screen->LoadResources(0.01f));
    EXPECT_TRUE(screen->FreeResources(0.01f));
    EXPECT_EQ(Global("calls"), "in ");  // a one-letter fade-out handler is not called
    // The handler's name is not checked when the screen is built; a missing function fails at the
    // moment it is called, with the tag and the screen in the message.
    const auto missing = Load("g_m", "g_m = { on_fade_in = 'Nothing' }");
    ExpectFailure([&] { missing->LoadResources(0.01f); },
                  "can't find global function by name:Nothing (on_fade_in of screen 'g_m')");
    const auto gone = Load("g_g", "g_g = { on_fade_out = 'Gone' }");
    ExpectFailure([&] { gone->FreeResources(0.01f); },
                  "can't find global function by name:Gone (on_fade_out of screen 'g_g')");
}

TEST_F(Screen, UpdateDrivesTheAudioManagerAndFreeingResourcesFadesTheMusic) {
    testing_support::WriteFile(dir_ / "fx.ini", "");
    AudioManager audio("ambient/", "env/", "fx.ini");
    // The global is pointed at a local object, so the earlier pointer is kept and must be put back
    // before the function ends, or later tests would reach a destroyed manager.
    AudioManager* const processWide = g_audioManager;
    g_audioManager = &audio;
    const auto screen = Load("g_s", "g_s = {}");
    audio.SetMusicChannel(7, 9);
    audio.DuckMusic(-1, 0.015f);   // below the stream volume of this engine, 0
    // The duck lasts 0.015 seconds. After one update of 0.01 it is still on; the second brings the
    // total to 0.02 and ends it. This shows that the screen's Update passes its time on to the
    // audio manager.
    screen->Update(0.01f);
    EXPECT_TRUE(audio.IsDucking());
    screen->Update(0.01f);
    EXPECT_FALSE(audio.IsDucking());
    EXPECT_TRUE(screen->FreeResources(0.01f));
    // Once the music is handed over to fade, the manager holds no channel, shown as 0.
    EXPECT_EQ(audio.GetMusicChannel(), 0u);
    g_audioManager = processWide;
}

TEST_F(Screen, DeveloperOverlayTextIsBounded) {
    // Positions are cut to whole numbers, not rounded (12.7 becomes 12), and padded to three
    // characters, which gives the extra spaces.
    EXPECT_EQ(DeveloperOverlayText("ok", "button", 12.7f, 3.0f), "id: ok\nkind: button\npos:  12,  3");
    // A name of 1000 characters must not grow the text past its limit of 259 in total.
    EXPECT_EQ(DeveloperOverlayText(std::string(1000, 'n'), "image", 0, 0).size(), 259u);
    // Drawing it over a control with a very long name is safe.
    const auto screen = Load("g_long", "g_long = { controls = { { kind = 'image', id = '" + std::string(600, 'q') +
                                           "', rect = {0, 0, 50, 50} } } }");
    g_developerMode = true;
    // The first position lies outside the 50 by 50 control and the second inside it, so Render
    // runs in developer mode both without and with the control under the mouse. There is no check
    // on the output; the test passes if both calls return.
    Mouse(700, 10);
    screen->Render();
    Mouse(10, 10);
    screen->Render();
    g_developerMode = false;
}

}  // namespace
