// Sliders, check boxes, progress bars and counters.
#include "controls_fixture.h"
#include "expect_failure.h"
#include "gui_common_controls/check.h"
#include "gui_common_controls/number.h"
#include "gui_common_controls/progress_bar.h"
#include "gui_common_controls/slider.h"
#include "helpers/particles/hgeparticle.h"

#include <gtest/gtest.h>

namespace {

// The Lua callbacks append to got, so one string comparison checks the calls, their order and
// their values. SetMusic returns a table for 'word', and SetSound returns a plain string for
// anything but 'yes', which gives each handler a wrong type to fail on. The slider 'flat' has zero
// width and the check box 'mute' has no on_click, for the edge cases below.
const char* const kSettingsScreen = R"(
g_settings = { controls = {
    { kind = 'slider', id = 'music', rect = {100, 100, 200, 20}, on_move = 'Moved', on_release = 'Released',
      on_event = { event_names = {'SET_MUSIC'}, handler = 'SetMusic' } },
    { kind = 'slider', id = 'flat', rect = {100, 300, 0, 20}, on_move = 'Moved' },
    { kind = 'check', id = 'sound', rect = {100, 200, 20, 20}, on_click = 'Clicked', back_sprite = 'up',
      pin_sprite = 'over', on_event = { event_names = {'SET_SOUND'}, handler = 'SetSound' } },
    { kind = 'check', id = 'mute', rect = {200, 200, 20, 20} },
} }
got = ''
function Moved(value) got = got .. 'move ' .. value .. ';' end
function Released(value) got = got .. 'release ' .. value .. ';' end
function Clicked(value) got = got .. 'click ' .. tostring(value) .. ';' end
function SetMusic(name, text) if text == 'word' then return {} end return text end
function SetSound(name, text) if text == 'yes' then return true end return text end
)";

TEST_F(Controls_, SliderDragsAndReportsItsValues) {
    OnScreen("g_settings", kSettingsScreen);
    auto* slider = Find<Slider>("music");
    ASSERT_NE(slider, nullptr);
    // Passed to Mouse as the keys pressed, released and held, in that order: a press has left in
    // the first and third sets, a drag only in the third, a release only in the second.
    const std::set<int> left = {HGEK_LBUTTON};
    Mouse(150, 110);
    Frame();
    // At x = 150 a reported value would be (150 - 100) / 200 = 0.25, so an empty got shows that
    // the press did not move the slider.
    Mouse(150, 110, left, {}, left);  // a press alone changes nothing
    Frame();
    EXPECT_EQ(Global("got"), "");
    // The value is the cursor's offset over the width: (250 - 100) / 200 = 0.75, then (125 - 100)
    // / 200 = 0.125. Both are exact in binary, so they can be compared with EXPECT_EQ and as Lua
    // text.
    Mouse(250, 110, {}, {}, left);
    Frame();
    EXPECT_EQ(slider->GetValue(), 0.75f);
    Mouse(125, 110, {}, {}, left);
    Frame();
    // Releasing where the last drag ended reports the release without a second move.
    Mouse(125, 110, {}, left, {});
    Frame();
    EXPECT_EQ(Global("got"), "move 0.75;move 0.125;release 0.125;");
    // Past the right edge at 300, a drag still going on would change the value from 0.125.
    Mouse(400, 110);  // no longer dragging
    Frame();
    EXPECT_EQ(slider->GetValue(), 0.125f);

    // A slider without width keeps its value instead of handing NaN on.
    Run("got = ''");
    auto* flat = Find<Slider>("flat");
    flat->SetValue(0.5f);
    // The press has to come first, because a move counts only during a drag. The move is still
    // handled and reported, with the old value 0.5.
    flat->OnLeftButton(true);
    EXPECT_TRUE(flat->OnMouseMove(3, 5));
    EXPECT_EQ(Global("got"), "move 0.5;");

    struct Case {
        const char* text;
        float value;
    } const cases[] = {{"7", 1.0f}, {"-3", 0.0f}, {"0.25", 0.25f}};
    // The handler returns the event's text unchanged, so numeric strings are accepted, and values
    // outside 0..1 are clamped rather than refused.
    for (const Case& c : cases) {
        FireEvent("SET_MUSIC", c.text);
        EXPECT_EQ(slider->GetValue(), c.value) << c.text;
    }
    // Here the handler returns a table, which cannot be read as a number; unlike 7 or -3 it raises
    // the failure.
    ExpectFailure([] { FireEvent("SET_MUSIC", "word"); },
                  "lua function 'SetMusic' should return number in range {0..1}. (control 'music' on screen "
                  "'g_settings')");
    slider->SetValue(1.5f);
    EXPECT_EQ(slider->GetValue(), 1.0f);
}

TEST_F(Controls_, CheckBoxTogglesOnReleaseAndDrawsItsPinWhenSet) {
    OnScreen("g_settings", kSettingsScreen);
    auto* box = Find<Check>("sound");
    ASSERT_NE(box, nullptr);
    const std::set<int> left = {HGEK_LBUTTON};
    // The first click sets the box and the second clears it. Before each release the box still has
    // its old value: false in round 0, true in round 1.
    for (int click = 0; click < 2; ++click) {
        Mouse(110, 210, left, {}, left);
        Frame();
        EXPECT_EQ(box->GetValue(), click == 1);  // not on the press
        Mouse(110, 210, {}, left, {});
        Frame();
    }
    EXPECT_EQ(Global("got"), "click true;click false;");
    // Taking the quads empties the list, so the next count covers only the Draw that follows. A
    // cleared box gives one quad, its back; a set one gives two, back and pin.
    engine().TakeQuads();
    box->Draw();
    EXPECT_EQ(engine().TakeQuads().size(), 1u);
    FireEvent("SET_SOUND", "yes");
    EXPECT_TRUE(box->GetValue());
    box->Draw();
    EXPECT_EQ(engine().TakeQuads().size(), 2u);
    // The text "no" comes back from SetSound as a string. Lua would treat that as true, but the
    // control insists on a real boolean.
    ExpectFailure([] { FireEvent("SET_SOUND", "no"); },
                  "lua function 'SetSound' should return boolean {true or false}. (control 'sound' on screen "
                  "'g_settings')");
    // A box without a click function fails on its first click, saying so.
    ExpectFailure([&] { Find<Check>("mute")->OnLeftButton(false); },
                  "can't find global function by name: ('on_click' is missing, and a check box requires it; control "
                  "'mute' on screen 'g_settings')");
}

// Fill hands the event's text back, so the text fired is the new value for either control. Full
// records the name and value of each call in full.
const char* const kMeterScreen = R"(
g_meters = { controls = {
    { kind = 'progress', id = 'bar', rect = {0, 0, 100, 10}, time_to_fill = 1500, got_max_call_back = 'Full',
      on_change_value_snd = 'click', middle_sprite = 'wide', on_event = { event_names = {'FILL'}, handler = 'Fill' } },
    { kind = 'number', id = 'coins', rect = {0, 20, 50, 10},
      on_event = { event_names = {'COINS'}, handler = 'Fill', check_location = true } },
} }
full = ''
function Full(name, value) full = full .. name .. ' ' .. value .. ';' end
function Fill(name, text) return text end
)";

TEST_F(Controls_, ProgressBarSlidesAtItsFillSpeedAndCallsOnFillingUp) {
    OnScreen("g_meters", kMeterScreen);
    auto* bar = Find<ProgressBar>("bar");
    ASSERT_NE(bar, nullptr);
    engine().channelLength = 0.35f;
    // Reading the count also resets it, so the 2 expected below covers only this movement.
    ClickSounds();
    // The target is held to 1, where the bar stops further down.
    bar->SetValue(1.5f);
    bar->Tick(0.75f);  // 1500 ms a sweep: half of it
    EXPECT_NEAR(bar->GetValue(), 0.5f, 1e-6f);
    // Seven ticks add 0.7 / 1.5, bringing the bar to about 0.967, still short of full. The eighth
    // would pass 1, so the bar stops there and calls Full once.
    for (int tick = 0; tick < 7; ++tick) bar->Tick(0.1f);
    EXPECT_TRUE(bar->IsAnimating());
    EXPECT_EQ(Global("full"), "");
    bar->Tick(0.1f);
    EXPECT_FALSE(bar->IsAnimating());
    EXPECT_EQ(bar->GetValue(), 1.0f);
    EXPECT_EQ(Global("full"), "bar 1;");
    EXPECT_EQ(ClickSounds(), 2);  // back to back while it moved on its screen
    // Setting the value the bar already has starts no movement.
    bar->SetValue(1.0f);
    EXPECT_FALSE(bar->IsAnimating());

    // Down, on another screen: no call, no sound.
    auto other = Load("g_other", "g_other = {}");
    AGameWindow::SetCurrentScreen(other);
    bar->SetValue(0.0f);
    // Two seconds of ticks outlast the 1.5 s that a full sweep takes.
    for (int tick = 0; tick < 20; ++tick) bar->Tick(0.1f);
    EXPECT_EQ(bar->GetValue(), 0.0f);
    EXPECT_EQ(Global("full"), "bar 1;");
    EXPECT_EQ(ClickSounds(), 0);
    FireEvent("FILL", "0.5");  // off its screen: at once
    EXPECT_EQ(bar->GetValue(), 0.5f);
    AGameWindow::SetCurrentScreen(screen_);
    // With its screen current again, the same event starts a movement instead of setting the value
    // at once.
    FireEvent("FILL", "1");
    EXPECT_TRUE(bar->IsAnimating());

    // The fill is a fresh sprite over the filled part of its source.
    bar->SetValueNow(0.5f);
    engine().TakeQuads();
    bar->Draw();
    const auto quads = engine().TakeQuads();
    ASSERT_EQ(quads.size(), 1u);
    // Half of the 100 wide bar ends at x = 50, and the texture coordinate stops at 0.5 too: the
    // picture is cropped, not squeezed.
    EXPECT_EQ(quads[0].v[1].x, 50.0f);
    EXPECT_EQ(quads[0].v[1].tx, 0.5f);
}

TEST_F(Controls_, ProgressBarFillParticlesShowWhileItMoves) {
    engine().files["sparkle.psi"] = testing_support::ReadFile(LARKSPUR_SOURCE_DIR "/assets/particles/sparkle.psi");
    engine().files["static.res"] += "Particle sparkle { filename = sparkle.psi sprite = up }\n";
    // The resources are loaded again so that the particle just added to static.res is known before
    // the screen naming it is built.
    resources_.Reset();
    ResourseManager::Init(resources_, "static.res", "");
    OnScreen("g_bars", R"(g_bars = { controls = {
        { kind = 'progress', id = 'bar', rect = {100, 0, 300, 20}, time_to_fill = 1000,
          particles = 'sparkle', particles_anim = 'sparkle' } } })");
    auto* bar = Find<ProgressBar>("bar");
    ASSERT_NE(bar, nullptr);
    // Gives the quads of one Draw alone. This bar names no sprites, so whatever it draws comes
    // from its particles.
    const auto drawn = [&] {
        engine().TakeQuads();
        bar->Draw();
        return engine().TakeQuads();
    };
    bar->Tick(0.1f);
    EXPECT_TRUE(drawn().empty()) << "nothing moves, nothing sparkles";
    // A fill shows its sparkles while the bar moves, and drops them when it stops.
    bar->SetValue(0.25f);
    bar->Tick(0.05f);
    EXPECT_FALSE(drawn().empty());
    // At 1000 ms a sweep, going from 0 to 0.25 takes 0.25 s; these ten ticks add 0.5 s, enough to
    // end it.
    for (int tick = 0; tick < 10; ++tick) bar->Tick(0.05f);
    EXPECT_FALSE(bar->IsAnimating());
    EXPECT_TRUE(drawn().empty());
    bar->SetValue(1.0f);
    bar->Tick(0.05f);
    EXPECT_FALSE(drawn().empty());
    EXPECT_TRUE(bar->IsAnimating());
    for (int tick = 0; tick < 20; ++tick) bar->Tick(0.05f);
    EXPECT_FALSE(bar->IsAnimating());
    EXPECT_TRUE(drawn().empty()) << "the fill's sparkles go with the movement";
    // The resource's system is left alone: the bar moves copies.
    float x = 0, y = 0;
    // The bar starts at x = 100, so a location still at 0 shows that the shared system was not the
    // one moved.
    g_resourceManager->GetParticleSystem("sparkle")->ReadLocation(&x, &y);
    EXPECT_EQ(x, 0.0f);
}

TEST_F(Controls_, CounterCountsAtItsBaseSpeedWithinItsMaximumTime) {
    OnScreen("g_meters", kMeterScreen);
    auto* coins = Find<Number>("coins");
    ASSERT_NE(coins, nullptr);
    // A distance of 20 at 10 a second takes 2 s.
    coins->SetValue(20, false);
    EXPECT_EQ(coins->GetDuration(), 2.0f);  // base speed 10
    coins->Tick(1.0f);
    EXPECT_EQ(coins->GetValue(), 10.0f);
    coins->Tick(1.0f);
    EXPECT_EQ(coins->GetValue(), 20.0f);
    EXPECT_FALSE(coins->IsCounting());
    // Targets are compared as integers: 20.9 counts as 20, which is already shown.
    coins->SetValue(20.9f, false);  // the same integer
    EXPECT_FALSE(coins->IsCounting());
    // The distance of 100 would take 10 s at the base speed, so the limit of 3 s applies and the
    // counter runs faster. After 1.6 s it has reached 20 + 100 * 1.6 / 3 = 73.33.
    coins->SetValue(120, false);
    EXPECT_FLOAT_EQ(coins->GetDuration(), 3.0f);  // never longer than the maximum time
    coins->Tick(1.6f);
    EXPECT_NEAR(coins->GetValue(), 73.33f, 0.01f);
    // 73.5 and the current 73.33 share the integer 73, so counting ends and the target becomes the
    // current value, not 73.5.
    coins->SetValue(73.5f, false);  // stops where it is
    EXPECT_FALSE(coins->IsCounting());
    EXPECT_EQ(coins->GetTarget(), coins->GetValue());

    FireEvent("COINS", "80");
    EXPECT_TRUE(coins->IsCounting());
    AGameWindow::SetCurrentScreen(Load("g_other", "g_other = {}"));
    FireEvent("COINS", "5");  // its screen not current: the handler still runs, the value comes at once
    EXPECT_FALSE(coins->IsCounting());
    EXPECT_EQ(coins->GetValue(), 5.0f);
}

}  // namespace
