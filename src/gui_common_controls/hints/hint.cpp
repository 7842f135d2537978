/*
 * Shows a tooltip panel after a delay and fades it in and out. Show and Hide only choose the state
 * and prepare the delay or the fade; the time itself runs in Draw, which must therefore be called
 * each frame even while the hint is still waiting. The states go from kHidden through kWaiting and
 * kFadingIn to kShown, then through kFadingOut back to kHidden.
 */
#include "gui_common_controls/hints/hint.h"

#include "helpers/gfx/hgesprite.h"
#include "managers/resource_fields.h"

namespace {

// Seconds a hint waits on a resting mouse.
const float kWait = 1.0f;

}  // namespace

Hint::Hint() : AControl(0, 0, 0, 256, 256) { bVisible = false; }

Hint::~Hint() = default;

const FieldSpecs& Hint::KindKeys() const {
    static const FieldSpecs keys = {
        {"back_sprite", FieldKind::kText},
        {"on_show_snd", FieldKind::kText},
        {"on_hide_snd", FieldKind::kText},
        {"controls", FieldKind::kTable},
    };
    return keys;
}

void Hint::Load(lua_State* L, const std::string& screenName, IControlHost* screen) {
    AControl::Load(L, screenName, screen);
    m_back = CopySprite(lua_get_field_sprite(L, "back_sprite"));
    m_showSound = lua_get_field_effect(L, "on_show_snd", 0);
    m_hideSound = lua_get_field_effect(L, "on_hide_snd", 0);
    LoadChildren(L, screen);
}

void Hint::Show() {
    // A hint that is still fading out is not hidden yet, so a Show during that fade has no effect.
    if (m_state != kHidden) return;
    m_delay = kWait;
    m_state = kWaiting;
    // Draw returns at once for an invisible hint, so without this the delay would never run down.
    bVisible = true;
    AControl::SetHidden(false);
}

void Hint::Hide() {
    // Controls hide their hints whenever they are hidden themselves (a
    // dialog's controls at each load): a hint that is not shown stays so.
    if (m_state == kHidden) return;
    if (m_state == kWaiting) {
        AControl::SetHidden(true);
        m_state = kHidden;
        m_delay = 0.0f;
        return;
    }
    bVisible = true;
    m_fade.Resume();
    m_state = kFadingOut;
}

void Hint::Draw() {
    if (!bVisible || m_state == kHidden) return;
    const float dt = hge->Timer_GetDelta();
    auto fadeTo = [this](float alpha) {
        colour = WhiteWithAlpha(alpha);
        // Only the direct children get the tint; it is written to their colour field.
        for (AControl* child : GetChildren()) child->colour = colour;
    };
    switch (m_state) {
        case kFadingIn:
            m_fade.Advance(dt);
            if (m_fade.Ended()) {
                m_state = kShown;
                m_fade.Stop();
            } else {
                fadeTo(m_fade.Alpha(true));
            }
            break;
        case kFadingOut:
            m_fade.Advance(dt);
            if (m_fade.Ended()) {
                m_state = kHidden;
                m_fade.Stop();
                bVisible = false;
                // The panel is moved out here and comes back with MoveBack when the next wait
                // ends.
                MoveOut();
            } else {
                fadeTo(m_fade.Alpha(false));
            }
            break;
        case kWaiting:
            // With frames of 0.25 s the delay of 1 s reaches 0 in the fourth draw, which sets a
            // clear tint; the fade itself advances from the fifth.
            m_delay -= dt;
            if (m_delay <= 0.0f) {
                MoveBack();
                m_fade.Resume();
                colour = 0x00FFFFFF;
                m_state = kFadingIn;
            }
            break;
        default:
            break;
    }
    if (m_back == nullptr) return;
    DrawMirroredPanel(*m_back, rect, GetOffset(), colour);
    AControl::Draw();
}
