/*
 * Fades a panel in and out on named events, using the loading, drawing and event names of Dialog
 * but its own Tick and OnEvent. OnEvent sets m_state and starts the timer, and Tick ends the fade
 * in kVisible or kHidden.
 */
#include "gui_common_controls/hints/hint_ex.h"

#include "crush.h"
#include "player.h"

HintEx::HintEx(const std::string& name, int controlId, const hgeBoundingRect& area) : Dialog(name, controlId, area) {}

void HintEx::Tick(float dt) {
    ReportMouseOver();
    // Calls AControl::Tick and not Dialog::Tick, which would bring in the queue, the sounds and
    // the reports to the screen.
    AControl::Tick(dt);
    if (m_state == kFadingIn) {
        if (m_fade.Ended()) {
            m_state = kVisible;
            m_fade.Stop();
            SetTint(0xFFFFFFFF);
        } else {
            TintForFade(true);
            m_fade.Advance(dt);
        }
    } else if (m_state == kFadingOut) {
        // Unlike in Dialog, both fades test for the end before advancing, so the hint is hidden
        // one tick after its time has run out.
        if (m_fade.Ended()) {
            m_state = kHidden;
            m_fade.Stop();
            SetHidden(true);
        } else {
            TintForFade(false);
            m_fade.Advance(dt);
        }
    }
}

void HintEx::OnEvent(Event* event) {
    if (!IsOnCurrentScreen()) return;
    const std::string& name = event->GetName();
    if (IsShowName(name)) {
        if (m_state == kVisible || m_state == kFadingIn) return;
        SetHidden(false);
        m_fade.Resume();
        m_state = kFadingIn;
        Tick(0.0f);
    } else if (IsHideName(name)) {
        const bool now = event->GetText().find("now") != std::string::npos;
        if ((m_state == kFadingOut || m_state == kHidden) && !now) return;
        m_fade.Resume();
        m_state = kFadingOut;
        // Overrides the fade just prepared, so the hint is gone before the call returns.
        if (now) {
            m_state = kHidden;
            m_fade.Stop();
            SetHidden(true);
        }
    } else {
        CRUSH("unknown event name '" + name + "'. in hint_ex: " + AControl::GetName() + " on event.");
    }
}
