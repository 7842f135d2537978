#include "gui_common_controls/hints/hint_ex.h"

#include "crush.h"
#include "player.h"

HintEx::HintEx(const std::string& name, int controlId, const hgeBoundingRect& area) : Dialog(name, controlId, area) {}

void HintEx::Tick(float dt) {
    ReportMouseOver();
    AControl::Tick(dt);
    if (m_state == kFadingIn) {
        if (m_timer <= 0.0f) {
            m_state = kVisible;
            m_timer = 0.0f;
            SetTint(0xFFFFFFFF);
        } else {
            TintForFade(true);
            m_timer -= dt;
        }
    } else if (m_state == kFadingOut) {
        if (m_timer <= 0.0f) {
            m_state = kHidden;
            m_timer = 0.0f;
            SetHidden(true);
        } else {
            TintForFade(false);
            m_timer -= dt;
        }
    }
}

void HintEx::OnEvent(Event* event) {
    if (!IsOnCurrentScreen()) return;
    const std::string& name = event->GetName();
    if (IsShowName(name)) {
        if (m_state == kVisible || m_state == kFadingIn) return;
        SetHidden(false);
        if (m_timer <= 0.0f) m_timer = kFadeTime;
        m_state = kFadingIn;
        Tick(0.0f);
    } else if (IsHideName(name)) {
        const bool now = event->GetText().find("now") != std::string::npos;
        if ((m_state == kFadingOut || m_state == kHidden) && !now) return;
        if (m_timer <= 0.0f) m_timer = kFadeTime;
        m_state = kFadingOut;
        if (now) {
            m_state = kHidden;
            m_timer = 0.0f;
            SetHidden(true);
        }
    } else {
        CRUSH("unknown event name '" + name + "'. in hint_ex: " + AControl::GetName() + " on event.");
    }
}
