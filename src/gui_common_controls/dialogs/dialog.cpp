/*
 * Runs a modal panel as a state machine on m_state. OnEvent starts the opening or closing, a click
 * on the blocker starts a shake, Tick carries each of them to its end and Draw paints the result.
 * Opening leads from kHidden through kFadingIn to kVisible, closing through kFadingOut back to
 * kHidden, and a shake ends in kVisible. Fade and shake share the timer m_fade, so one replaces
 * the other. The blocker has to stand directly before its dialog in the container, because each
 * finds the other through prev and next. A dialog queued behind another neither ticks nor draws.
 */
#include "gui_common_controls/dialogs/dialog.h"

#include "common/common.h"
#include "common/developer_mode_flag.h"
#include "crush.h"
#include "event_system.h"
#include "gui_common_controls/control_host.h"
#include "helpers/values/hgerect.h"
#include "helpers/gfx/hgesprite.h"
#include "lua_support/fields.h"
#include "lua_support/text.h"
#include "managers/cursor_manager.h"
#include "managers/resource_fields.h"
#include "player.h"

#include <cmath>

namespace {

// The length of a shake, in seconds.
const float kShakeTime = 0.5f;
// Five shakes a second: 10 pi radians per second, in single precision.
const float kShakeSpeed = 10.0f * 1.5707963705062866f / 0.5f;

// Compares whole names, with case; an empty list matches nothing.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& known : names) {
        if (known == name) return true;
    }
    return false;
}

// Finds the letters anywhere in the text, not just as a separate word: "now" is found in "queue
// now" and in "unknown" too.
bool HasWord(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

}  // namespace

// The blocker.

Dialog::SpecialButton::SpecialButton() {
    rect = hgeBoundingRect(0.0f, 0.0f, static_cast<float>(hge->System_GetState(HGE_SCREENWIDTH)),
                           static_cast<float>(hge->System_GetState(HGE_SCREENHEIGHT)));
    // Starts off, in step with a dialog that starts hidden; SetBlocker turns both flags on and off
    // together.
    bEnabled = false;
    bVisible = false;
    bStatic = true;
    colour = 0;
    m_kind = "spacial_btn";
}

// Follows next at each call, so the blocker stores no pointer to its dialog. CRUSH must not return
// here, since the line after it dereferences the pointer.
Dialog& Dialog::SpecialButton::OwnDialog(const char* failure) const {
    auto* dialog = dynamic_cast<Dialog*>(next);
    if (dialog == nullptr) CRUSH(failure);
    return *dialog;
}

const std::string& Dialog::SpecialButton::GetName() const {
    return OwnDialog("Assert error: Null error. NULL != dialog").AControl::GetName();
}

// Acts on the release of the button. Only kVisible and kShaking get as far as StartShake, so a
// click during a shake starts it again with the full half second.
bool Dialog::SpecialButton::OnLeftButton(bool down) {
    if (down) return false;
    if (DeveloperLeftButton(down)) return false;
    Dialog& dialog = OwnDialog("can't find dialog in 'next' guiControl.");
    // The container keeps the mouse on the blocker until the button is
    // released, so a release may come after the dialog has been hidden (at
    // once, or by a fade-out that ended while the button was held): a hidden
    // dialog is not shaken, which would leave it on show.
    const int state = dialog.m_state;
    if (state == Dialog::kHidden || state == Dialog::kFadingIn || state == Dialog::kFadingOut) return false;
    dialog.StartShake();
    return false;
}

void Dialog::SpecialButton::Draw() {
    if (g_developerMode) {
        AControl::Draw();
        return;
    }
    if (!bEnabled || !bVisible) return;
    // With the colour 0 set in the constructor the cover has alpha 0 and cannot be seen; giving
    // the blocker another colour would dim the screen.
    hgeSprite cover(0, 0.0f, 0.0f, rect.x2 - rect.x1, rect.y2 - rect.y1);
    cover.SetTint(colour);
    cover.Draw(0.0f, 0.0f);
}

// The dialog.

Dialog::Dialog(const std::string& name, int controlId, const hgeBoundingRect& area)
    : AControl(controlId, area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1) {
    (void)name;  // the name comes from the script table
    SetInteractive();
    bStatic = true;
    bVisible = false;
}

Dialog::~Dialog() {
    // The listeners are registered with this pointer, one for each name, so they must be removed
    // before the object goes. g_player is tested because the dialog can be destroyed when there is
    // no player.
    if (g_player != nullptr) {
        for (const std::string& name : m_hideNames) g_player->RemoveListener(name, this);
        for (const std::string& name : m_showNames) g_player->RemoveListener(name, this);
    }
    // Out of its own screen's queue, whichever screen is current.
    if (const std::shared_ptr<IDialogQueue> queue = m_ownQueue.lock()) {
        if (queue->IsInQueue(this)) queue->Remove(this);
    }
}

// The two event lists and the controls are kAny here because RequireList checks them during
// loading, with a failure that names the field and the value found.
const FieldSpecs& Dialog::KindKeys() const {
    static const FieldSpecs keys = {
        {"back_sprite", FieldKind::kText},   {"on_show_snd", FieldKind::kText},   {"on_hide_snd", FieldKind::kText},
        {"on_shaiking_snd", FieldKind::kText}, {"priority", FieldKind::kNumber},  {"on_show_event", FieldKind::kAny},
        {"on_hide_event", FieldKind::kAny},  {"controls", FieldKind::kAny},
    };
    return keys;
}

// The field is pushed, checked, read and popped, so the dialog's table is on the stack top again
// for the next field.
void Dialog::LoadEventNames(lua_State* L, const char* field, std::vector<std::string>& names) {
    lua_getfield(L, -1, field);
    RequireList(L, field, std::string("No '") + field + "' field id dialog with id ='" + AControl::GetName() + "'.",
                "event names");
    SubscribeEventNames(L, names, std::string("'") + field + "' of " + Where());
    lua_pop(L, 1);
}

void Dialog::RequireList(lua_State* L, const char* field, const std::string& missing, const char* what) const {
    if (lua_istable(L, -1)) return;
    const bool isNil = lua_isnil(L, -1);
    // Described before the pop, while the value is still on the stack top. A proper list never
    // gets here and stays on the stack for the caller to pop.
    const std::string value = lua_value_description(L, -1);
    lua_pop(L, 1);
    if (isNil) CRUSH(missing + " It must be a list of " + what + ". (" + Where() + ")");
    CRUSH(std::string("'") + field + "' of " + Where() + " is " + value + ": it must be a list of " + what + ".");
}

void Dialog::Load(lua_State* L, const std::string& screenName, IControlHost* screen) {
    AControl::Load(L, screenName, screen);
    m_screen = screen;
    if (screen != nullptr) m_ownQueue = screen->GetDialogQueueHandle();
    m_back = CopySprite(lua_get_field_sprite(L, "back_sprite"));
    m_showSound = lua_get_field_effect(L, "on_show_snd", 0);
    m_hideSound = lua_get_field_effect(L, "on_hide_snd", 0);
    m_shakeSound = lua_get_field_effect(L, "on_shaiking_snd", 0);
    SetPriority(lua_get_field_int(L, "priority", 0));
    LoadEventNames(L, "on_show_event", m_showNames);
    LoadEventNames(L, "on_hide_event", m_hideNames);
    lua_getfield(L, -1, "controls");
    RequireList(L, "controls", "no 'controls' field in dialog with id = '" + AControl::GetName() + "'.", "controls");
    lua_pop(L, 1);
    LoadChildren(L, screen);
    // Comes last so that the children just loaded are hidden along with the panel. It also reaches
    // SetBlocker, so the blocker must already be in the container before the dialog is loaded.
    SetHidden(true);
}

// Takes whatever stands directly before the dialog; a control inserted between the two makes the
// assertion fail.
void Dialog::SetBlocker(bool on) {
    auto* blocker = dynamic_cast<SpecialButton*>(prev);
    CRUSH_ASSERT_TEXT(blocker != nullptr, "can't find prev. SpesialButton before dialog.", "NULL != button");
    blocker->bEnabled = on;
    blocker->bVisible = on;
    if (on) {
        blocker->MoveBack();
    } else {
        blocker->MoveOut();
    }
}

void Dialog::SetHidden(bool hide) {
    AControl::SetHidden(hide);
    // White with alpha 0, for showing as well as hiding: a dialog that opens starts clear, and the
    // fade in Tick brings up its alpha.
    SetTint(0x00FFFFFF);
    if (hide) {
        MoveOut();
    } else {
        MoveBack();
    }
    // A virtual call, so a derived class that overrides SetBlocker with nothing needs no blocker
    // before it.
    SetBlocker(!hide);
}

void Dialog::Show(bool show) {
    SetHidden(!show);
    SetBlocker(show);
}

IDialogQueue* Dialog::CurrentQueue() {
    if (!IsOnCurrentScreen()) return nullptr;
    // The screen keeps the queue alive while its dialogs run.
    return m_ownQueue.lock().get();
}

IDialogQueue* Dialog::CurrentQueueHolding() {
    IDialogQueue* queue = CurrentQueue();
    return queue != nullptr && queue->IsInQueue(this) ? queue : nullptr;
}

void Dialog::LeaveCurrentQueue() {
    if (IDialogQueue* queue = CurrentQueueHolding()) queue->Remove(this);
}

bool Dialog::IsShowName(const std::string& name) const { return Contains(m_showNames, name); }

bool Dialog::IsHideName(const std::string& name) const { return Contains(m_hideNames, name); }

// Show names are tested first, so a name in both lists counts as a show. A repeated show is
// dropped in kVisible and kFadingIn, a repeated hide in kFadingOut and kHidden, unless the text of
// the hide has "now". Events are ignored while another screen is current.
void Dialog::OnEvent(Event* event) {
    if (!IsOnCurrentScreen()) return;
    const std::string& name = event->GetName();
    const std::string& text = event->GetText();
    if (IsShowName(name)) {
        if (m_state == kVisible || m_state == kFadingIn) return;
        SetHidden(false);
        m_fade.Resume();
        m_state = kFadingIn;
        if (m_screen != nullptr) m_screen->DialogOpened();
        if (HasWord(text, "queue")) {
            IDialogQueue* queue = CurrentQueue();
            // Queued before the first tick below, so a dialog that lands behind another is frozen
            // at once and does not start its sound. The IsInQueue test prevents a second entry.
            if (queue != nullptr && !queue->IsInQueue(this)) queue->Add(this);
        }
        // A step of no time sets the first tint and starts the sound now instead of at the next
        // frame.
        Tick(0.0f);
    } else if (IsHideName(name)) {
        const bool now = HasWord(text, "now");
        if ((m_state == kFadingOut || m_state == kHidden) && !now) return;
        // The blocker goes when the fade starts, not when it ends, so the screen behind takes
        // clicks while the panel is still fading.
        SetBlocker(false);
        m_fade.Resume();
        // A hide may interrupt a shake, and kFadingOut never touches the offset, so the panel is
        // put back in place here.
        SetOffset(hgeBoundingRect(0, 0, 0, 0));
        m_state = kFadingOut;
        if (now) {
            // At once, without telling the screen of the closing.
            m_state = kHidden;
            m_fade.Stop();
            LeaveCurrentQueue();
            SetHidden(true);
        }
    } else {
        CRUSH("unknown event name '" + name + "'. in dialog on event.");
    }
}

void Dialog::StartShake() {
    // The shake runs on the fade's timer: a hide during it fades out from the
    // shake's remaining time.
    m_fade.SetLeft(kShakeTime);
    m_state = kShaking;
    bEnabled = true;
    bVisible = true;
    m_shakeStart = hge->Timer_GetTime();
    if (m_shakeSound != 0) hge->Effect_Play(m_shakeSound);
}

void Dialog::TintForFade(bool in) { SetTint(WhiteWithAlpha(m_fade.Alpha(in))); }

void Dialog::ReportMouseOver() {
    float x = 0.0f, y = 0.0f;
    hge->Input_GetMousePos(&x, &y);
    // The frame clears the flag; a dialog under the mouse sets it again.
    if (rect.Contains(x, y) && g_cursorManager != nullptr) g_cursorManager->SetOverDialog(true);
}

void Dialog::Tick(float dt) {
    // The return comes before AControl::Tick and the timer, so a waiting dialog loses none of its
    // fade time and continues from there once it reaches the front.
    if (IDialogQueue* queue = CurrentQueueHolding()) {
        // A dialog waiting behind another is frozen.
        IQueueControl* front = queue->PopFront(false);
        if (front != nullptr && front->GetName() != AControl::GetName()) return;
    }
    ReportMouseOver();
    AControl::Tick(dt);
    switch (m_state) {
        case kFadingIn:
            // Tested before the timer advances, so the final white tint comes in the tick after
            // the one that used up the time. The fade-out and the shake advance first and finish
            // within the same tick.
            if (m_fade.Ended()) {
                m_state = kVisible;
                m_fade.Stop();
                SetTint(0xFFFFFFFF);
                m_showChannel = 0;
            } else {
                TintForFade(true);
                m_fade.Advance(dt);
                // A fade interrupted before its end keeps its channel, so
                // the next one plays no sound.
                if (m_showSound != 0 && m_showChannel == 0) m_showChannel = hge->Effect_Play(m_showSound);
            }
            break;
        case kFadingOut:
            m_fade.Advance(dt);
            if (m_fade.Ended()) {
                m_state = kHidden;
                m_fade.Stop();
                // Cleared so that the next closing plays its sound; while it is set, the later
                // ticks of this fade do not start the sound again.
                m_hideChannel = 0;
                SetBlocker(false);
                // Leaving the queue lets the next dialog in it tick and draw.
                LeaveCurrentQueue();
                SetHidden(true);
                if (m_screen != nullptr) m_screen->DialogClosed();
            } else {
                TintForFade(false);
                if (m_hideSound != 0 && m_hideChannel == 0) m_hideChannel = hge->Effect_Play(m_hideSound);
            }
            break;
        case kShaking:
            m_fade.Advance(dt);
            if (m_fade.Ended()) {
                m_state = kVisible;
                m_fade.Stop();
                SetOffset(hgeBoundingRect(0, 0, 0, 0));
            } else {
                const float t = hge->Timer_GetTime() - m_shakeStart;
                // The angle grows by about 31.4 radians a second: at t = 0.05 it is 1.57 and dx is
                // 3, at t = 0.1 it is 3.14 and dx is back near 0. The half second holds two and a
                // half swings.
                const float dx = 3.0f * std::sin(kShakeSpeed * t);
                const float dy = 1.0f * std::cos((t + 1.57079f) * kShakeSpeed);
                // Both corners get the same shift, which moves the panel without resizing it.
                SetOffset(hgeBoundingRect(dx, dy, dx, dy));
            }
            break;
        case kVisible:
            // SetHidden leaves alpha 0 but does not change m_state, so a dialog shown again
            // through Show while still in kVisible gets its opaque tint back here.
            if ((colour >> 24) == 0) SetTint(0xFFFFFFFF);
            break;
        default:
            break;
    }
}

void Dialog::Draw() {
    if (IDialogQueue* queue = CurrentQueueHolding()) {
        IQueueControl* front = queue->PopFront(false);
        if (front != nullptr && front != static_cast<IQueueControl*>(this)) return;
    }
    // Without a back sprite the call to AControl::Draw is skipped as well.
    if (!bVisible || m_back == nullptr) return;
    DrawMirroredPanel(*m_back, rect, GetOffset(), colour);
    AControl::Draw();
}

void FastForwardClosingDialog(hgeGUIObject* control, float dt) {
    auto* dialog = dynamic_cast<Dialog*>(control);
    if (dialog == nullptr) return;
    // With dt = 1/60 each tick counts about 0.067 s, so a whole fade of 0.5 s takes about 8 ticks.
    // The limit ends the loop when the state cannot change, as with dt = 0 or a dialog frozen
    // behind another in the queue.
    for (int n = 0; n < 100 && dialog->GetState() == Dialog::kFadingOut; ++n) dialog->Tick(dt * 4.0f);
}
