/*
 * Keeps an owning, doubly linked list of controls and turns each frame's mouse and keyboard state
 * into virtual calls on them. Tick polls the engine, ticks the controls, handles a key, then
 * routes the mouse to the captured control or the topmost one under it; the last control added is
 * drawn last and hit first. Handlers may remove controls, even their own, so calls into them run
 * under a Busy guard that delays deletion. A control's owner equals this only while it is in the
 * list, which is tested before calls that could follow a removal.
 */
#include "helpers/gui/hgegui.h"

#include "helpers/engine_ref.h"

hgeGUIObject::hgeGUIObject()
    : id(0),
      bStatic(false),
      bVisible(true),
      bEnabled(true),
      colour(0xFFFFFFFF),
      owner(nullptr),
      next(nullptr),
      prev(nullptr) {}

hgeGUIObject::~hgeGUIObject() = default;

class hgeGUIContainer::Busy {
public:
    explicit Busy(hgeGUIContainer& c) : c_(c) { ++c_.busy; }
    ~Busy() {
        // Guards nest when a handler calls back into the container: SetTintAll called from a
        // control's Tick raises the count from 1 to 2 and back to 1, so nothing is freed while the
        // outer walk still holds pointers.
        if (--c_.busy > 0) return;
        for (hgeGUIObject* ctrl : c_.removed) delete ctrl;
        c_.removed.clear();
    }
    // A copy would lower the count without having raised it.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    hgeGUIContainer& c_;
};

hgeGUIContainer::hgeGUIContainer()
    : controls(nullptr),
      captured(nullptr),
      focused(nullptr),
      hovered(nullptr),
      navigation(0),
      enterLeave(0),
      cursor(nullptr),
      mouseX(0),
      mouseY(0),
      prevMouseX(0),
      prevMouseY(0),
      wheel(0),
      leftPressed(false),
      leftReleased(false),
      rightPressed(false),
      rightReleased(false),
      inputLocked(false) {}

hgeGUIContainer::~hgeGUIContainer() {
    while (controls) {
        // Read before the delete, because the link is gone with the object.
        hgeGUIObject* next = controls->next;
        delete controls;
        controls = next;
    }
}

hgeGUIObject* hgeGUIContainer::Last() const {
    hgeGUIObject* last = controls;
    while (last && last->next) last = last->next;
    return last;
}

// Appends at the tail, which puts the new control on top. Ids aren't checked for duplicates;
// FindControl returns the one added first.
void hgeGUIContainer::AddControl(hgeGUIObject* ctrl) {
    ctrl->owner = this;
    ctrl->next = nullptr;
    ctrl->prev = Last();
    if (ctrl->prev) {
        ctrl->prev->next = ctrl;
    } else {
        controls = ctrl;
    }
}

void hgeGUIContainer::RemoveControl(int id) {
    hgeGUIObject* ctrl = FindControl(id);
    if (!ctrl) return;
    if (ctrl->prev) {
        ctrl->prev->next = ctrl->next;
    } else {
        controls = ctrl->next;
    }
    if (ctrl->next) ctrl->next->prev = ctrl->prev;
    // None of these pointers may outlive the control, as Update calls through them on later
    // frames.
    if (captured == ctrl) captured = nullptr;
    if (focused == ctrl) focused = nullptr;
    if (hovered == ctrl) hovered = nullptr;
    ctrl->owner = nullptr;  // its next stays, so a walk through the list goes on
    if (busy > 0) {
        removed.push_back(ctrl);
    } else {
        delete ctrl;
    }
}

hgeGUIObject* hgeGUIContainer::FindControl(int id) const {
    for (hgeGUIObject* c = controls; c; c = c->next) {
        if (c->id == id) return c;
    }
    return nullptr;
}

hgeGUIObject* hgeGUIContainer::ControlAt(float x, float y, bool visibleOnly) const {
    // Walks backwards so that the topmost of several overlapping controls wins.
    for (hgeGUIObject* c = Last(); c; c = c->prev) {
        if (c->rect.Contains(x, y) && (!visibleOnly || c->bVisible)) return c;
    }
    return nullptr;
}

void hgeGUIContainer::MoveControl(int id, float x, float y) {
    if (hgeGUIObject* c = FindControl(id)) {
        // The size is kept: (10, 10)-(50, 30) moved to (100, 100) becomes (100, 100)-(140, 120).
        const float w = c->rect.x2 - c->rect.x1, h = c->rect.y2 - c->rect.y1;
        c->rect = hgeBoundingRect(x, y, x + w, y + h);
    }
}

void hgeGUIContainer::ShowControl(int id, bool visible) {
    if (hgeGUIObject* c = FindControl(id)) c->bVisible = visible;
}

void hgeGUIContainer::EnableControl(int id, bool enabled) {
    if (hgeGUIObject* c = FindControl(id)) c->bEnabled = enabled;
}

void hgeGUIContainer::SetTintAll(DWORD col) {
    Busy guard(*this);
    for (hgeGUIObject* c = controls; c; c = c->next) {
        // A removed control keeps its next link, so the walk can still reach other removed ones;
        // their null owner keeps them from being called.
        if (c->owner == this) c->SetTint(col);
    }
}

void hgeGUIContainer::ResetAll() {
    Busy guard(*this);
    for (hgeGUIObject* c = controls; c; c = c->next) {
        if (c->owner == this) c->ResetState();
    }
    // Dropped without SetFocused or SetHovered calls; the controls have had ResetState instead.
    captured = focused = hovered = nullptr;
}

void hgeGUIContainer::MoveAll(float dx, float dy) {
    for (hgeGUIObject* c = controls; c; c = c->next) {
        c->rect.x1 += dx;
        c->rect.y1 += dy;
        c->rect.x2 += dx;
        c->rect.y2 += dy;
    }
}

void hgeGUIContainer::SetFocusControl(int id) {
    hgeGUIObject* ctrl = FindControl(id);
    if (ctrl && ctrl == focused) return;
    // An id that names no control takes the focus away.
    if (!ctrl) {
        Busy guard(*this);
        hgeGUIObject* before = focused;
        focused = nullptr;
        if (before) before->SetFocused(false);
        return;
    }
    // A control that can't take the focus leaves it where it is.
    if (ctrl->bStatic || !ctrl->bVisible || !ctrl->bEnabled) return;
    Busy guard(*this);
    hgeGUIObject* before = focused;
    // Set before the handlers run, so that they already see the new focus. The old control's
    // handler may remove the new one, hence the owner test below.
    focused = ctrl;
    if (before) before->SetFocused(false);
    if (ctrl->owner == this) ctrl->SetFocused(true);
}

void hgeGUIContainer::EnterAll() {
    Busy guard(*this);
    for (hgeGUIObject* c = controls; c; c = c->next) {
        if (c->owner == this) c->BeginEnter();
    }
    enterLeave = 2;
}

void hgeGUIContainer::LeaveAll() {
    Busy guard(*this);
    for (hgeGUIObject* c = controls; c; c = c->next) {
        if (c->owner == this) c->BeginLeave();
    }
    captured = focused = hovered = nullptr;
    // 1 stands for leaving and 2 for entering; Update holds input back until the controls have
    // settled. It never clears the 1, so a finished leave is reported again on later ticks until
    // EnterAll is called.
    enterLeave = 1;
}

void hgeGUIContainer::Draw() {
    Busy guard(*this);
    for (hgeGUIObject* c = controls; c; c = c->next) {
        if (c->bVisible && c->owner == this) c->Draw();
    }
    if (cursor && hge->Input_IsMouseOver()) cursor->Draw(mouseX, mouseY);
}

void hgeGUIContainer::MoveFocus(bool forward) {
    if (!controls) return;
    hgeGUIObject* first = controls;
    hgeGUIObject* last = Last();
    int count = 0;
    for (hgeGUIObject* c = controls; c; c = c->next) ++count;

    // Without a focus the walk starts at the far end, so its first step runs off the list and
    // wraps round to the first control, or to the last when going backwards.
    hgeGUIObject* c = focused ? focused : (forward ? last : first);
    hgeGUIObject* found = nullptr;
    // Bounded by the count, so the walk ends even if no control can take the focus.
    for (int visited = 0; visited < count && !found; ++visited) {
        c = forward ? c->next : c->prev;
        if (!c) {
            // With controls 1, 2 and 3, where 2 is static, going forward from 1 reaches 3. From 3
            // the focus stays put, or returns to 1 with HGEGUI_CYCLED.
            if (!(navigation & HGEGUI_CYCLED) && focused) break;
            c = forward ? first : last;
        }
        if (c == focused) break;
        if (!c->bStatic && c->bVisible && c->bEnabled) found = c;
    }
    if (!found || found == focused) return;
    hgeGUIObject* before = focused;
    focused = found;
    if (before) before->SetFocused(false);
    if (found->owner == this) found->SetFocused(true);
}

bool hgeGUIContainer::RouteInput(hgeGUIObject* ctrl) {
    // An object that removed itself hears nothing more.
    auto here = [&] { return ctrl->owner == this; };
    bool action = false;
    if (leftPressed && here()) {
        // Captured before any handler runs, so that RemoveControl can clear it again if the
        // control goes away; set afterwards, it could point at a deleted object.
        captured = ctrl;
        SetFocusControl(ctrl->id);
        if (here()) action = ctrl->OnLeftButton(true);
    }
    if (rightPressed && here()) {
        captured = ctrl;
        SetFocusControl(ctrl->id);
        // A right press captures and focuses even when the left press has already reported an
        // action; only the call is skipped.
        if (!action && here()) action = ctrl->OnRightButton(true);
    }
    if (!action && leftReleased && here()) action = ctrl->OnLeftButton(false);
    if (!action && rightReleased && here()) action = ctrl->OnRightButton(false);
    if (!action && wheel != 0 && here()) action = ctrl->OnWheel(wheel);
    if (!action && (mouseX != prevMouseX || mouseY != prevMouseY) && here()) {
        // Relative to the control's top-left corner: the mouse at (110, 55) over a control at
        // (100, 50) gives (10, 5).
        action = ctrl->OnMouseMove(mouseX - ctrl->rect.x1, mouseY - ctrl->rect.y1);
    }
    return action;
}

int hgeGUIContainer::Tick(float dt) {
    // Spans the whole frame, so Update can still read the id of a control that its own handler has
    // just removed.
    Busy guard(*this);
    return Update(dt);
}

int hgeGUIContainer::Update(float dt) {
    prevMouseX = mouseX;
    prevMouseY = mouseY;
    hge->Input_GetMousePos(&mouseX, &mouseY);
    leftPressed = hge->Input_KeyDown(HGEK_LBUTTON);
    leftReleased = hge->Input_KeyUp(HGEK_LBUTTON);
    rightPressed = hge->Input_KeyDown(HGEK_RBUTTON);
    rightReleased = hge->Input_KeyUp(HGEK_RBUTTON);
    wheel = hge->Input_GetMouseWheel();

    // Comes before the checks below, so controls go on ticking, and can settle, while input is
    // locked or an enter or leave is running.
    for (hgeGUIObject* c = controls; c; c = c->next) {
        if (c->owner == this) c->Tick(dt);
    }

    if (inputLocked) return 0;

    if (enterLeave != 0) {
        for (hgeGUIObject* c = controls; c; c = c->next) {
            // A single unsettled control holds back input for all of them.
            if (c->owner == this && !c->IsSettled()) return 0;
        }
        if (enterLeave == 1) return -1;
        enterLeave = 0;
    }

    const int key = hge->Input_GetKey();
    const bool leftRight = (navigation & HGEGUI_LEFTRIGHT) != 0, upDown = (navigation & HGEGUI_UPDOWN) != 0;
    if ((leftRight && key == HGEK_LEFT) || (upDown && key == HGEK_UP)) {
        MoveFocus(false);
    } else if ((leftRight && key == HGEK_RIGHT) || (upDown && key == HGEK_DOWN)) {
        MoveFocus(true);
    } else if (focused && key != 0 && key != HGEK_LBUTTON && key != HGEK_RBUTTON) {
        // Arrow keys enabled for navigation don't get this far, and mouse buttons are left to the
        // routing below. An action reported here ends the frame before any mouse routing.
        hgeGUIObject* target = focused;
        if (target->OnKey(key, hge->Input_GetChar())) return target->id;
    }

    const bool leftHeld = hge->Input_GetKeyState(HGEK_LBUTTON);
    const bool rightHeld = hge->Input_GetKeyState(HGEK_RBUTTON);
    if (captured) {
        hgeGUIObject* ctrl = captured;
        // Once both buttons are up the capture ends, but the control still gets this frame's
        // release, even with the mouse outside it. While a button is held outside, no control gets
        // mouse input.
        if (!leftHeld && !rightHeld) {
            captured = nullptr;
        } else if (!ctrl->HitTest(mouseX, mouseY)) {
            return 0;
        }
        return RouteInput(ctrl) ? ctrl->id : 0;
    }

    hgeGUIObject* hit = nullptr;
    for (hgeGUIObject* c = Last(); c && !hit; c = c->prev) {
        // A disabled control doesn't block the ones beneath it.
        if (c->HitTest(mouseX, mouseY) && c->bEnabled) hit = c;
    }
    if (!hit) {
        if (hovered) hovered->SetHovered(false);
        hovered = nullptr;
        return 0;
    }
    if (hit != hovered) {
        hgeGUIObject* before = hovered;
        hovered = hit;
        if (before) before->SetHovered(false);
        if (hit->owner == this) hit->SetHovered(true);
    }
    return RouteInput(hit) ? hit->id : 0;
}
