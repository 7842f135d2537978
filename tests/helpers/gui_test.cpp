/*
 * Drives hgeGUIContainer with scripted input and checks which control hears what, and in which
 * order. Frame puts the mouse and button state into the fake engine and runs one Tick; each Probe
 * writes what it receives, led by its id, to one list shared by all controls, and Calls hands that
 * list over and empties it. The container is made after the engine is reset and deleted before the
 * engine's references are checked.
 */
#include "tests/support/fake_hge.h"
#include "helpers/gui/hgegui.h"

#include <string>
#include <vector>

namespace {

// Records every call it receives; answers with an action where told to.
class Probe : public hgeGUIObject {
public:
    // id and rect belong to the base class and so are set in the body; the width and height become
    // the far corner. The list is not owned and has to outlive the probe.
    Probe(int id_, float x, float y, float w, float h, std::vector<std::string>* log_) : log(log_) {
        id = id_;
        rect = hgeBoundingRect(x, y, x + w, y + h);
    }
    void Draw() override { Note("Draw"); }
    // Not written to the list, so being asked does not show up in the expected calls.
    bool IsSettled() override { return settled; }
    void SetFocused(bool f) override { Note(f ? "Focus" : "Unfocus"); }
    void SetHovered(bool h) override { Note(h ? "Enter" : "Leave"); }
    // The position is cut to whole numbers for the list. It counts from the control's own corner,
    // as the expected calls show.
    bool OnMouseMove(float x, float y) override {
        Note("Move " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
        return actOnMove;
    }
    bool OnLeftButton(bool down) override {
        Note(down ? "LeftDown" : "LeftUp");
        return down ? actOnDown : actOnUp;
    }
    // Answers with an action to every key, so Tick returns this control's id when a key reaches
    // it.
    bool OnKey(int key, int chr) override {
        Note("Key " + std::to_string(key) + " " + std::to_string(chr));
        return true;
    }

    // Answers the test sets after adding the probe. An action makes the container return the id
    // from Tick.
    bool settled = true, actOnDown = false, actOnUp = false, actOnMove = false;

private:
    void Note(const std::string& what) { log->push_back(std::to_string(id) + " " + what); }
    std::vector<std::string>* log;
};

class GuiTest : public FakeEngineTest {
protected:
    Probe* Add(int id, float x, float y, float w = 10, float h = 10) {
        // Nothing in the tests deletes the probe; that is left to the container. The pointer
        // returned is good until the control is removed.
        auto* p = new Probe(id, x, y, w, h, &calls);
        gui->AddControl(p);
        return p;
    }
    // One frame with the mouse at (x, y); returns the container's answer.
    int Frame(float x, float y, std::set<int> down = {}, std::set<int> up = {}, std::set<int> held = {}) {
        // These five are overwritten on each call, so no button carries over from the frame
        // before. key and chr are not touched and stay as the test set them, which repeated arrow
        // presses rely on.
        engine().mouseX = x;
        engine().mouseY = y;
        engine().down = down;
        engine().up = up;
        engine().held = held;
        return gui->Tick(0.016f);
    }
    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

    void SetUp() override {
        FakeEngineTest::SetUp();
        gui = new hgeGUIContainer;
    }
    void TearDown() override {
        // Has to come before the base TearDown, which expects all engine references to be back.
        delete gui;
        FakeEngineTest::TearDown();
    }

    hgeGUIContainer* gui = nullptr;
    std::vector<std::string> calls;
};

TEST_F(GuiTest, PressAndReleaseInOneFrameStayCapturedUntilButtonsUp) {
    Probe* p = Add(7, 0, 0);
    p->actOnUp = true;
    // Entering, focus, press and release all happen in one update, in that order, and the 7 comes
    // from the release. No move is reported in the frame of the press.
    EXPECT_EQ(Frame(5, 5, {1}, {1}), 7);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"7 Enter", "7 Focus", "7 LeftDown", "7 LeftUp"}));
    EXPECT_EQ(gui->FocusedControlId(), 7);
    EXPECT_EQ(Frame(50, 50), 0);  // released from capture wherever the mouse is: it still hears the move
    EXPECT_EQ(Calls(), (std::vector<std::string>{"7 Move 50,50"}));
    // Now the capture is over, so the control learns that the mouse has left it.
    EXPECT_EQ(Frame(50, 50), 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"7 Leave"}));
}

TEST_F(GuiTest, DragOffAndReleaseDeliversReleaseToCaptured) {
    Probe* p = Add(3, 0, 0);
    Add(4, 20, 0);
    p->actOnUp = true;
    Frame(5, 5, {1}, {}, {1});
    Calls();
    EXPECT_EQ(Frame(25, 5, {}, {}, {1}), 0);  // held and off the object: nothing routed, no hover change
    EXPECT_TRUE(Calls().empty());
    // The mouse is over control 4, yet the release goes to 3, which took the press, and 4 is not
    // entered in this frame.
    EXPECT_EQ(Frame(25, 5, {}, {1}, {}), 3);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"3 LeftUp"}));
}

TEST_F(GuiTest, MouseMoveOnlyWhenMovedAndTopmostEnabledWins) {
    Probe* under = Add(1, 0, 0, 20, 20);
    Probe* over = Add(2, 5, 5, 20, 20);
    under->actOnMove = over->actOnMove = true;
    EXPECT_EQ(Frame(10, 10), 2);
    // Control 2 starts at 5, 5, so the mouse at 10, 10 is 5, 5 to it. Control 1 lies under it and
    // hears nothing.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"2 Enter", "2 Move 5,5"}));
    EXPECT_EQ(Frame(10, 10), 0);  // standing still
    over->bEnabled = false;
    over->bVisible = false;  // visibility is not what the mouse tests
    EXPECT_EQ(Frame(11, 10), 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"2 Leave", "1 Enter", "1 Move 11,10"}));
    // The last argument decides whether disabled controls are passed over.
    EXPECT_EQ(gui->ControlAt(10, 10, false), over);
    EXPECT_EQ(gui->ControlAt(10, 10, true), under);
}

TEST_F(GuiTest, LeaveReturnsMinusOneOnceSettledUntilEnter) {
    Probe* p = Add(1, 0, 0);
    p->settled = false;
    gui->LeaveAll();
    // While leaving, the press is dropped and the answer is 0 until every control has settled,
    // then -1 on each update.
    EXPECT_EQ(Frame(5, 5, {1}), 0);  // not settled: no input
    EXPECT_TRUE(Calls().empty());
    p->settled = true;
    EXPECT_EQ(Frame(5, 5), -1);
    EXPECT_EQ(Frame(5, 5), -1);
    gui->EnterAll();
    p->actOnDown = true;
    EXPECT_EQ(Frame(5, 5, {1}), 1);
    gui->SetInputLocked(true);
    // The same press that gave 1 above has no effect while input is locked.
    EXPECT_EQ(Frame(5, 5, {1}), 0);
}

TEST_F(GuiTest, KeysGoToFocusedAndArrowsMoveFocus) {
    Add(1, 0, 0);
    Probe* fixed = Add(2, 20, 0);
    fixed->bStatic = true;
    Add(3, 40, 0);
    engine().key = HGEK_A;
    engine().chr = 'a';
    EXPECT_EQ(Frame(100, 100), 0);  // nothing focused
    gui->SetFocusControl(2);        // static: refused
    EXPECT_EQ(gui->FocusedControlId(), 0);
    gui->SetFocusControl(1);
    EXPECT_EQ(Frame(100, 100), 1);
    Calls();

    gui->SetNavigation(HGEGUI_LEFTRIGHT);
    engine().key = HGEK_RIGHT;
    Frame(100, 100);
    EXPECT_EQ(gui->FocusedControlId(), 3);  // the static one is passed over
    Frame(100, 100);
    EXPECT_EQ(gui->FocusedControlId(), 3);  // no wrap
    gui->SetNavigation(HGEGUI_LEFTRIGHT | HGEGUI_CYCLED);
    Frame(100, 100);
    EXPECT_EQ(gui->FocusedControlId(), 1);
    // There is no Key entry: with navigation on, the arrows move the focus and are not passed to
    // the control.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"1 Unfocus", "3 Focus", "3 Unfocus", "1 Focus"}));

    gui->SetFocusControl(99);  // unknown: focus cleared
    EXPECT_EQ(gui->FocusedControlId(), 0);
    engine().key = HGEK_LEFT;
    Frame(100, 100);
    EXPECT_EQ(gui->FocusedControlId(), 3);  // no focus: backwards starts at the last
}

// One control is disabled and the other hidden, so neither can take the focus. With cycling on,
// the search has to end after one round instead of going on for good.
TEST_F(GuiTest, NavigationWithNothingFocusableStops) {
    Add(1, 0, 0)->bEnabled = false;
    Add(2, 0, 0)->bVisible = false;
    gui->SetNavigation(HGEGUI_UPDOWN | HGEGUI_CYCLED);
    engine().key = HGEK_DOWN;
    Frame(100, 100);
    EXPECT_EQ(gui->FocusedControlId(), 0);
}

// Removes itself from its container from inside its own handlers.
class SelfRemover : public Probe {
public:
    using Probe::Probe;
    void Tick(float) override {
        if (removeOnTick) owner->RemoveControl(id);
    }
    bool OnLeftButton(bool down) override {
        Probe::OnLeftButton(down);
        // answer is read after this call, so the container must not free the control while its
        // handler is still running.
        owner->RemoveControl(id);
        return answer;
    }
    bool removeOnTick = false, answer = false;
};

TEST_F(GuiTest, ControlRemovingItselfInItsHandlerIsFreedAfterTheUpdate) {
    for (bool answer : {false, true}) {
        auto* r = new SelfRemover(7, 0, 0, 10, 10, &calls);
        r->answer = answer;
        gui->AddControl(r);
        Add(8, 20, 0);
        Frame(5, 5);
        // The id is returned even though the control is out of the list by then.
        EXPECT_EQ(Frame(5, 5, {HGEK_LBUTTON}, {HGEK_LBUTTON}), answer ? 7 : 0);
        EXPECT_EQ(gui->FindControl(7), nullptr);
        EXPECT_EQ(gui->FocusedControlId(), 0);
        // Control 8 takes the press in the very next frame, so the removed one has left no capture
        // or focus behind.
        EXPECT_EQ(Frame(25, 5, {HGEK_LBUTTON}, {HGEK_LBUTTON}), 0);
        EXPECT_EQ(gui->FocusedControlId(), 8);
        gui->RemoveControl(8);
    }
    auto* first = new SelfRemover(1, 0, 0, 10, 10, &calls);
    first->removeOnTick = true;
    gui->AddControl(first);
    Add(2, 0, 0);
    // The first control leaves the list during the walk over it; the walk must still find its way
    // on, and control 2 must stay.
    Frame(0, 0);
    EXPECT_EQ(gui->FindControl(1), nullptr);
    EXPECT_NE(gui->FindControl(2), nullptr);
}

TEST_F(GuiTest, ListOperationsAndDrawing) {
    Add(1, 0, 0);
    Add(2, 0, 0)->bVisible = false;
    Add(3, 0, 0);
    hgeSprite cursor(0, 0, 0, 4, 4);
    gui->SetCursorSprite(&cursor);
    Frame(30, 40);
    Calls();
    gui->Draw();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"1 Draw", "3 Draw"}));
    // Probes draw no quads, so the first one is the cursor, at the mouse's x.
    EXPECT_FLOAT_EQ(engine().TakeQuads().at(0).v[0].x, 30);

    // Sets the corner and keeps the size: 100 + 10 = 110 on the right. MoveAll below shifts by an
    // offset instead, from 200 to 201.
    gui->MoveControl(3, 100, 200);
    EXPECT_FLOAT_EQ(gui->FindControl(3)->rect.x2, 110);
    gui->MoveAll(1, 1);
    EXPECT_FLOAT_EQ(gui->FindControl(3)->rect.y1, 201);
    gui->RemoveControl(2);
    // An unknown id is ignored.
    gui->RemoveControl(42);
    EXPECT_EQ(gui->FindControl(2), nullptr);
    // With 2 gone, its neighbours have to be linked to each other in both directions.
    EXPECT_EQ(gui->FindControl(1)->next, gui->FindControl(3));
    EXPECT_EQ(gui->FindControl(3)->prev, gui->FindControl(1));
}

}  // namespace
