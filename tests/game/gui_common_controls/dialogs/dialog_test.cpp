// Dialogs, their queue and blocker, extended hints, hints, and what the
// screen does with its dialogs.
#include "controls_fixture.h"
#include "dialog_queue.h"
#include "expect_failure.h"
#include "gui_common_controls/dialogs/dialog.h"
#include "gui_common_controls/hints/hint.h"
#include "gui_common_controls/hints/hint_ex.h"
#include "managers/cursor_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The button 'buy' ends at 50 and the dialogs begin at 100, so a click at (10, 10) is behind a
// dialog and outside it. The alert's 5 outranks the offer's 1 in the queue. The offer has just a
// sound for shaking and the alert just one for showing, so a count of click sounds tells which of
// them happened.
const char* const kMarketScreen = R"(
g_market = { controls = {
    { kind = 'button', id = 'buy', rect = {0, 0, 50, 50}, on_click = 'Note' },
    { kind = 'dialog', id = 'offer', rect = {100, 100, 200, 100}, back_sprite = 'up', priority = 1,
      on_shaiking_snd = 'click', on_show_event = {'SHOW_OFFER'}, on_hide_event = {'HIDE_OFFER'}, controls = {
        { kind = 'button', id = 'ok', rect = {10, 10, 30, 30}, on_click = 'Note' },
    } },
    { kind = 'dialog', id = 'alert', rect = {100, 100, 200, 100}, back_sprite = 'up', priority = 5,
      on_show_snd = 'click', on_show_event = {'SHOW_ALERT'}, on_hide_event = {'HIDE_ALERT'}, controls = {} },
    { kind = 'hint_ex', id = 'tip', rect = {400, 400, 50, 50}, back_sprite = 'up',
      on_show_event = {'SHOW_TIP'}, on_hide_event = {'HIDE_TIP'}, controls = {} },
} }
clicks = ''
function Note(name) clicks = clicks .. name .. ';' end
)";

class Dialogs : public Controls_ {
protected:
    // The base is set up first, since OnScreen works with what it prepares. The two pointers
    // belong to the screen's controls and are good only as long as those exist.
    void SetUp() override {
        Controls_::SetUp();
        OnScreen("g_market", kMarketScreen);
        offer_ = Find<Dialog>("offer");
        alert_ = Find<Dialog>("alert");
        ASSERT_NE(offer_, nullptr);
        ASSERT_NE(alert_, nullptr);
    }
    // An eighth of a second is exact in binary, so sums of frames are exact too. A dialog fades
    // for half a second: four frames just finish it and five leave room to spare.
    void Frames(int count, float dt = 0.125f) {
        for (int n = 0; n < count; ++n) Frame(dt);
    }
    // Empties the engine's record first, so that the number is that of this control and not of the
    // frame drawn before.
    std::size_t QuadsDrawn(AControl* control) {
        engine().TakeQuads();
        control->Draw();
        return engine().TakeQuads().size();
    }
    Dialog* offer_ = nullptr;
    Dialog* alert_ = nullptr;
};

TEST_F(Dialogs, QueuedDialogsShowOneAtATimeByPriority) {
    IDialogQueue* queue = screen_->GetDialogQueue();
    ClickSounds();
    FireEvent("SHOW_OFFER", "queue");
    // Gives the offer one frame of its fade before the alert arrives, so there is a started fade
    // to be put on hold.
    Frames(1);
    FireEvent("SHOW_ALERT", "queue");  // more urgent: goes first, the offer waits
    EXPECT_EQ(ClickSounds(), 1);             // the alert's show sound, at once
    ASSERT_EQ(queue->Size(), 2u);
    // The queue holds pointers to a dialog's queue interface, so the dialog is converted to that
    // type before the two are compared.
    EXPECT_EQ(queue->At(0), static_cast<IQueueControl*>(alert_));
    EXPECT_FALSE(offer_->bVisible);
    // The offer keeps its fading state while it waits, but its timer must not run: otherwise it
    // would come up half faded, or fully shown, when its turn comes.
    const float frozen = offer_->GetTimer();
    Frames(5);
    EXPECT_EQ(alert_->GetState(), Dialog::kVisible);
    EXPECT_EQ(offer_->GetState(), Dialog::kFadingIn);
    EXPECT_EQ(offer_->GetTimer(), frozen);
    EXPECT_EQ(QuadsDrawn(offer_), 0u);
    EXPECT_EQ(QuadsDrawn(alert_), 2u);  // both halves of the panel
    EXPECT_EQ(screen_->GetVisibleDialogNames(), "alert\n");

    FireEvent("HIDE_ALERT", "");
    // Four frames are exactly the alert's fade-out. In the same frame it leaves the queue and the
    // offer becomes visible at alpha 0, so the frame it had already faded doesn't count.
    Frames(4);
    EXPECT_EQ(alert_->GetState(), Dialog::kHidden);
    EXPECT_EQ(queue->Size(), 1u);
    EXPECT_TRUE(offer_->bVisible);
    EXPECT_EQ(offer_->colour >> 24, 0u);  // fades in from the start
    EXPECT_TRUE(screen_->HasOpenDialogs());
    Frames(5);
    EXPECT_EQ(offer_->GetState(), Dialog::kVisible);
    EXPECT_EQ(offer_->colour, 0xFFFFFFFFu);

    FireEvent("HIDE_OFFER", "");
    Frames(5);
    EXPECT_EQ(queue->Size(), 0u);
    EXPECT_FALSE(screen_->HasOpenDialogs());
    EXPECT_EQ(screen_->GetVisibleDialogNames(), "");
}

TEST_F(Dialogs, AShownDialogUnderTheMouseTellsTheCursorManager) {
    CursorManager cursors;
    g_cursorManager = &cursors;
    FireEvent("SHOW_OFFER", "");
    Frames(5);
    ASSERT_EQ(offer_->GetState(), Dialog::kVisible);
    // The offer covers 100 to 300 across and 100 to 200 down, so this point is on it and the (10,
    // 10) below is not.
    Mouse(150, 150);
    Frame();
    EXPECT_TRUE(cursors.IsOverDialog());
    cursors.SetOverDialog(false);  // as each frame of the game starts
    Mouse(10, 10);
    Frame();
    EXPECT_FALSE(cursors.IsOverDialog());
    // The manager is a local of this test, so the global pointer is cleared before it goes.
    g_cursorManager = nullptr;
}

TEST_F(Dialogs, BlockerStopsClicksBehindAndShakesTheDialog) {
    Click(10, 10);
    EXPECT_EQ(Global("clicks"), "buy;");
    FireEvent("SHOW_OFFER", "");
    Click(10, 10);  // during the fade-in: nothing at all
    EXPECT_EQ(offer_->GetState(), Dialog::kFadingIn);
    Frames(5);
    ASSERT_EQ(offer_->GetState(), Dialog::kVisible);
    ClickSounds();
    Click(10, 10);
    EXPECT_EQ(Global("clicks"), "buy;");  // the button behind heard nothing
    EXPECT_EQ(offer_->GetState(), Dialog::kShaking);
    EXPECT_EQ(ClickSounds(), 1);
    bool moved = false;
    // Ten frames of 0.05 make half a second, by which time the shake must have ended by itself.
    // The bound keeps a shake that doesn't end from hanging the test. The movement is gathered
    // over the frames, as the offset may pass through 0 in one of them.
    for (int n = 0; n < 10 && offer_->GetState() == Dialog::kShaking; ++n) {
        Frame(0.05f);
        moved = moved || offer_->GetOffset().x1 != 0.0f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(offer_->GetState(), Dialog::kVisible);
    EXPECT_EQ(offer_->GetOffset().x1, 0.0f);
    // The button 'ok' lies at 100 + 10 on both axes and is 30 wide, so it reaches from 110 to 140.
    Click(115, 115);  // the dialog's own button
    EXPECT_EQ(Global("clicks"), "buy;ok;");

    // A hide during the shake fades out from the shake's remaining time.
    Click(10, 10);
    Frame(0.25f);
    FireEvent("HIDE_OFFER", "");
    EXPECT_EQ(offer_->GetState(), Dialog::kFadingOut);
    // The offset is cleared at once, so the dialog fades out from its proper place. The timer goes
    // on from what the shake left, less than the full half second.
    EXPECT_EQ(offer_->GetOffset().x1, 0.0f);
    EXPECT_LT(offer_->GetTimer(), 0.5f);
    // The text "now" skips the rest of the fade.
    FireEvent("HIDE_OFFER", "now");
    EXPECT_EQ(offer_->GetState(), Dialog::kHidden);
    EXPECT_FALSE(offer_->bVisible);
    Click(10, 10);
    EXPECT_EQ(Global("clicks"), "buy;ok;buy;");
}

// The blocker keeps the mouse from press to release; a dialog hidden in
// between, at once or by a fade-out that ends while the button is held, is
// not shaken by the release, and the next show event shows it again.
TEST_F(Dialogs, AReleaseAfterTheDialogHidLeavesItHidden) {
    struct Road {
        const char* name;
        const char* hideText;
        // How long the button stays down after the hide event. Five frames last 0.625 s, longer
        // than the fade, so the dialog is gone before the release.
        int heldFrames;
    };
    const Road roads[] = {{"hidden at once", "now", 0}, {"faded out", "", 5}};
    const std::set<int> left = {HGEK_LBUTTON};
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        FireEvent("SHOW_OFFER", "");
        Frames(5);
        ASSERT_EQ(offer_->GetState(), Dialog::kVisible);
        // The three sets are the buttons that went down in this frame, those that went up, and
        // those that are held. The press, the hold and the release below must follow one another
        // in this way for the blocker to take the mouse and give it back.
        Mouse(10, 10, left, {}, left);
        Frame();
        FireEvent("HIDE_OFFER", road.hideText);
        Mouse(10, 10, {}, {}, left);
        Frames(road.heldFrames);
        ASSERT_EQ(offer_->GetState(), Dialog::kHidden);
        Mouse(10, 10, {}, left, {});
        Frame();
        Mouse(10, 10);
        // Enough time for a wrongly started shake to run its course and leave the dialog visible.
        Frames(5);
        EXPECT_EQ(offer_->GetState(), Dialog::kHidden);
        EXPECT_FALSE(offer_->bVisible);
        EXPECT_TRUE(offer_->IsMovedOut());
        EXPECT_EQ(screen_->GetVisibleDialogNames(), "");

        FireEvent("SHOW_OFFER", "");
        Frames(5);
        EXPECT_EQ(offer_->GetState(), Dialog::kVisible);
        EXPECT_FALSE(offer_->IsMovedOut());
        EXPECT_EQ(QuadsDrawn(offer_), 2u);
        // Back to hidden, so that the second way starts from the same state as the first.
        FireEvent("HIDE_OFFER", "now");
    }
    EXPECT_EQ(Global("clicks"), "");
}

// A shake moves the dialog by fractions of a pixel; its panel's two halves
// still meet on one whole-pixel seam, so the pixels beside it sample the
// texture inside its edges.
TEST_F(Dialogs, AShakingDialogsHalvesMeetOnAWholePixel) {
    FireEvent("SHOW_OFFER", "");
    Frames(5);
    Click(10, 10);
    ASSERT_EQ(offer_->GetState(), Dialog::kShaking);
    // Counts the frames whose offset is not a whole number. Without a few of these the seam check
    // would pass even if nothing were rounded.
    int fractional = 0;
    for (int n = 0; n < 12 && offer_->GetState() == Dialog::kShaking; ++n) {
        Frame(0.03f);
        const float dx = offer_->GetOffset().x1;
        fractional += dx != std::floor(dx) ? 1 : 0;
        engine().TakeQuads();
        offer_->Draw();
        const std::vector<hgeQuad> quads = engine().TakeQuads();
        ASSERT_GE(quads.size(), 2u);
        // Starts from values beyond the screen, so the first corner replaces them. The largest x
        // of the first half and the smallest of the second are the two sides of the seam.
        float leftEnd = -1e9f, rightStart = 1e9f;
        for (int k = 0; k < 4; ++k) {
            leftEnd = std::max(leftEnd, quads[0].v[k].x);
            rightStart = std::min(rightStart, quads[1].v[k].x);
            for (const hgeQuad& quad : {quads[0], quads[1]}) {
                EXPECT_EQ(quad.v[k].x, std::floor(quad.v[k].x)) << "offset " << dx;
                EXPECT_EQ(quad.v[k].y, std::floor(quad.v[k].y)) << "offset " << dx;
            }
        }
        EXPECT_EQ(leftEnd, rightStart) << "offset " << dx;
        // The panel runs from 100 to 300, so its seam rests at 200. Rounding to whole pixels may
        // take it at most half a pixel from where the shake puts it.
        EXPECT_NEAR(leftEnd, 200.0f + dx, 0.5f);
    }
    EXPECT_GT(fractional, 3);
}

TEST_F(Dialogs, FadeInterruptedKeepsItsSoundChannelSoTheNextShowIsSilent) {
    ClickSounds();
    FireEvent("SHOW_ALERT", "");
    Frame(0.125f);
    FireEvent("HIDE_ALERT", "");
    FireEvent("SHOW_ALERT", "");  // continues from the remaining time
    EXPECT_EQ(alert_->GetState(), Dialog::kFadingIn);
    // One frame of 0.125 was faded in, leaving 0.375 of the half second. The hide and the show
    // without a frame between them turn the direction twice and must come back to this number, not
    // to a full fade.
    EXPECT_FLOAT_EQ(alert_->GetTimer(), 0.375f);
    Frames(4);
    EXPECT_EQ(alert_->GetState(), Dialog::kVisible);
    EXPECT_EQ(ClickSounds(), 1);
}

TEST_F(Dialogs, ScreenClosesDialogsLeftFadingOut) {
    FireEvent("SHOW_OFFER", "");
    Frames(5);
    FireEvent("HIDE_OFFER", "");
    Frame(0.1f);
    ASSERT_EQ(offer_->GetState(), Dialog::kFadingOut);
    // A tenth of a second is less than what is left of the fade, so it is the loading that closes
    // the dialog and not the end of its time.
    screen_->LoadResources(0.1f);
    EXPECT_EQ(offer_->GetState(), Dialog::kHidden);
    EXPECT_TRUE(offer_->IsMovedOut());
}

TEST_F(Dialogs, ExtendedHintFadesWithoutBlockerOrCounting) {
    auto* tip = Find<HintEx>("tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->colour, 0x00FFFFFFu);
    FireEvent("SHOW_TIP", "queue");  // never queued
    EXPECT_EQ(screen_->GetDialogQueue()->Size(), 0u);
    EXPECT_FALSE(screen_->HasOpenDialogs());
    Frames(5);
    EXPECT_EQ(tip->GetState(), Dialog::kVisible);
    Click(10, 10);  // no blocker in the way
    EXPECT_EQ(Global("clicks"), "buy;");
    FireEvent("HIDE_TIP", "");
    Frames(5);
    EXPECT_EQ(tip->GetState(), Dialog::kHidden);
    EXPECT_TRUE(tip->IsMovedOut());
}

TEST_F(Dialogs, DialogLeavesItsOwnScreensQueueWhenDestroyed) {
    FireEvent("SHOW_OFFER", "queue");
    ASSERT_EQ(screen_->GetDialogQueue()->Size(), 1u);
    // Another screen, current now, queues a dialog of the same name.
    auto other = Load("g_other", R"(g_other = { controls = {
        { kind = 'dialog', id = 'offer', rect = {0, 0, 10, 10}, on_show_event = {'SHOW_OTHER'},
          on_hide_event = {'HIDE_OTHER'}, controls = {} } } })");
    AGameWindow::AddScreen(other);
    AGameWindow::SetCurrentScreen(other);
    FireEvent("SHOW_OTHER", "queue");
    ASSERT_EQ(other->GetDialogQueue()->Size(), 1u);

    // Both screens have a dialog 'offer' and the other screen is current. Looking for the queue by
    // way of the current screen, or for the entry by name, would take the wrong one out.
    screen_->GetGui()->RemoveControl(offer_->id);
    EXPECT_EQ(screen_->GetDialogQueue()->Size(), 0u);
    EXPECT_EQ(other->GetDialogQueue()->Size(), 1u);
}

TEST_F(Dialogs, AHintThatIsNotShownStaysHiddenWhenItsControlIsHidden) {
    OnScreen("g_box", R"(g_box = { controls = {
        { kind = 'dialog', id = 'box', rect = {100, 100, 200, 100}, back_sprite = 'up',
          on_show_event = {'SHOW_BOX'}, on_hide_event = {'HIDE_BOX'}, controls = {
            { kind = 'button', id = 'ok', rect = {10, 10, 30, 30}, controls = {
                { kind = 'hint', id = 'ok_hint', rect = {0, 40, 100, 40}, back_sprite = 'up' } } } } } } })");
    auto* hint = Find<Hint>("ok_hint");
    ASSERT_NE(hint, nullptr);
    Mouse(500, 500);
    // Hiding the box reaches its children too, so the second round shows the box after its hint
    // has been through that. Eight frames are a whole second, longer than a hint's wait and fade
    // together, so a hint started by mistake would be seen.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        FireEvent("SHOW_BOX", "");
        for (int n = 0; n < 8; ++n) {
            Frame(0.125f);
            EXPECT_EQ(hint->GetState(), Hint::kHidden);
            EXPECT_EQ(QuadsDrawn(hint), 0u);
        }
        FireEvent("HIDE_BOX", "");
        Frames(8);
        EXPECT_EQ(hint->GetState(), Hint::kHidden);
    }
    // Hide on a hint that is already out of sight must not start a fade-out, which would make it
    // visible again.
    hint->bVisible = false;
    hint->Hide();
    EXPECT_EQ(hint->GetState(), Hint::kHidden);
    EXPECT_FALSE(hint->bVisible);
}

TEST_F(Dialogs, AllDialogsClosedFiresOnceAfterTheLastCloseOnTheCurrentScreen) {
    struct Counter : IEventListener {
        void OnEvent(Event*) override { ++count; }
        int count = 0;
    } closed;
    g_player->AddListener("ALL_DIALOGS_CLOSED_ON_SCREEN", &closed);
    FireEvent("SHOW_OFFER", "");
    FireEvent("SHOW_ALERT", "");
    Frames(5);
    EXPECT_TRUE(screen_->HasOpenDialogs());
    FireEvent("HIDE_OFFER", "");
    Frames(5);
    EXPECT_EQ(offer_->GetState(), Dialog::kHidden);
    // The offer has closed, but the event waits until the number of open dialogs falls to zero.
    EXPECT_EQ(closed.count, 0) << "one dialog is still open";
    EXPECT_TRUE(screen_->HasOpenDialogs());
    FireEvent("HIDE_ALERT", "");
    Frames(5);
    EXPECT_EQ(closed.count, 1);
    Frames(5);
    FireEvent("HIDE_ALERT", "");   // closed already
    Frames(5);
    EXPECT_EQ(closed.count, 1);
    EXPECT_FALSE(screen_->HasOpenDialogs());

    // A screen that is not current counts its dialogs but tells nobody.
    screen_->DialogOpened();
    auto other = Load("g_other", "g_other = {}");
    AGameWindow::AddScreen(other);
    AGameWindow::SetCurrentScreen(other);
    screen_->DialogClosed();
    EXPECT_EQ(closed.count, 1);
    // The listener is a local object, so it is taken from the player before it goes.
    g_player->RemoveListener("ALL_DIALOGS_CLOSED_ON_SCREEN", &closed);
}

TEST_F(Dialogs, HintShowsAfterTheMouseRestsAndHidesWhenItLeaves) {
    OnScreen("g_menu", R"(g_menu = { controls = {
        { kind = 'button', id = 'play', rect = {0, 0, 100, 50}, controls = {
            { kind = 'hint', id = 'play_hint', rect = {0, 60, 100, 40}, back_sprite = 'up' } } } } })");
    auto* hint = Find<Hint>("play_hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->rect.y1, 60);
    Mouse(10, 10);
    // Drawn twice a frame (in the list and by its owner), it waits half a
    // second and fades in a quarter.
    Frames(3);
    EXPECT_EQ(hint->GetState(), Hint::kWaiting);
    Frames(1);
    EXPECT_EQ(hint->GetState(), Hint::kFadingIn);
    EXPECT_EQ(hint->colour, 0x00FFFFFFu);
    Frames(2);
    EXPECT_EQ(hint->GetState(), Hint::kShown);
    Mouse(500, 500);
    Frames(1);
    EXPECT_EQ(hint->GetState(), Hint::kFadingOut);
    EXPECT_TRUE(hint->bVisible);
    Frames(1);
    EXPECT_EQ(hint->GetState(), Hint::kHidden);
    EXPECT_FALSE(hint->bVisible);
    EXPECT_TRUE(hint->IsMovedOut());

    // Leaving during the wait hides it at once.
    Mouse(10, 10);
    Frames(1);
    EXPECT_EQ(hint->GetState(), Hint::kWaiting);
    EXPECT_FALSE(hint->IsMovedOut());
    Mouse(500, 500);
    Frames(1);
    EXPECT_EQ(hint->GetState(), Hint::kHidden);
    EXPECT_TRUE(hint->IsMovedOut());
}

}  // namespace
