/*
 * Draws a sprite stretched over the control's rectangle, with two optional effects that Tick
 * advances: a blink that drives the alpha of colour, and a scroll that moves a window over the
 * texture. SetBlink and StartScroll set up the effects, and Draw picks the plain or the scrolled
 * path by m_scrolling. The sprite comes from the script, from a setter or from the answer of an
 * event handler, and is held as the image's own copy.
 */
#include "gui_common_controls/image.h"

#include "common/common.h"
#include "event_system.h"
#include "helpers/values/hgecolor.h"
#include "helpers/values/hgerect.h"
#include "helpers/gfx/hgesprite.h"
#include "helpers/values/hgevector.h"
#include "lua_support/fields.h"
#include "managers/resource_fields.h"
#include "managers/resourse_manager.h"

#include <cmath>

namespace {

const float kPi = 3.1415927410125732f;
const float kTwoPi = 6.2831854820251465f;

// Null when there is no resource manager, which leaves the image without a sprite; Draw and
// UpdateScroll both test for that.
std::unique_ptr<hgeSprite> SpriteByName(const std::string& name) {
    return CopySprite(g_resourceManager ? g_resourceManager->GetSprite(name) : nullptr);
}

// Stays in the range from 0 up to 1 for negative values too: -0.25 gives -0.25 + 1 = 0.75, so a
// scroll can run backwards.
float Fraction(float value) { return value - std::floor(value); }

bool IsZero(const hgeVector& v) { return v.x == 0.0f && v.y == 0.0f; }

}  // namespace

Image::Image(const std::string& name, int controlId, const hgeBoundingRect& area, const hgeSprite* sprite)
    : AControl(controlId, area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1),
      m_sprite(CopySprite(sprite)) {
    (void)name;
}

Image::~Image() = default;

const FieldSpecs& Image::KindKeys() const {
    static const FieldSpecs keys = {
        {"sprite", FieldKind::kText},
        {"on_event", FieldKind::kTable},
        {"controls", FieldKind::kTable},
    };
    return keys;
}

void Image::Load(lua_State* L, const std::string& screenName, IControlHost* screen) {
    AControl::Load(L, screenName, screen);
    CheckKind(L, "image");
    m_sprite.reset();
    m_spriteName = lua_get_field_string(L, "sprite", "");
    m_sprite = CopySprite(lua_get_field_sprite(L, "sprite"));
    LoadEventBlock(L, m_handler);
    LoadChildren(L, screen);
}

void Image::SetSprite(const std::string& name) {
    m_spriteName = name;
    m_sprite = name.empty() ? nullptr : SpriteByName(name);
}

// Replaces only the picture: m_spriteName keeps the name it had before.
void Image::ReplaceSprite(const hgeSprite* sprite) {
    m_sprite = CopySprite(sprite);
}

void Image::Draw() {
    if (m_sprite != nullptr) {
        const hgeBoundingRect& o = GetOffset();
        const float x1 = rect.x1 + o.x1, y1 = rect.y1 + o.y1, x2 = rect.x2 + o.x2, y2 = rect.y2 + o.y2;
        if (!m_scrolling) {
            m_sprite->SetTint(colour);
            m_sprite->DrawStretched(x1, y1, x2, y2);
        } else {
            hgeQuad quad;
            quad.tex = m_sprite->TextureHandle();
            quad.blend = m_sprite->Blend();
            // Clockwise from the top left, each with its screen position and its texture position.
            const float corners[4][4] = {{x1, y1, m_texture0.x, m_texture0.y},
                                         {x2, y1, m_texture1.x, m_texture0.y},
                                         {x2, y2, m_texture1.x, m_texture1.y},
                                         {x1, y2, m_texture0.x, m_texture1.y}};
            for (int i = 0; i < 4; ++i) {
                quad.v[i].x = corners[i][0];
                quad.v[i].y = corners[i][1];
                quad.v[i].tx = corners[i][2];
                quad.v[i].ty = corners[i][3];
                quad.v[i].z = 0.5f;
                // Full white instead of colour, so a blink does not show while the image scrolls.
                quad.v[i].col = 0xFFFFFFFF;
            }
            hge->Gfx_RenderQuad(&quad);
        }
    }
    AControl::Draw();
}

void Image::Tick(float dt) {
    AControl::Tick(dt);
    UpdateBlink(dt);
    UpdateScroll(dt);
}

void Image::SetBlink(float duration, float blinks, const std::string& endMode) {
    // A call with no duration or no blinks leaves a blink already running as it is.
    if (duration <= 0.0f || blinks == 0.0f) return;
    m_blinkTime = 0.0f;
    m_blinkDuration = std::fabs(duration);
    m_blinks = blinks;
    m_blinkEndMode = endMode;
    const bool visible = (colour >> 24) != 0;
    if (endMode == "hide") {
        m_blinkEnd = 0.0f;
    } else if (endMode == "show") {
        m_blinkEnd = 1.0f;
    } else {
        m_blinkEnd = visible ? 1.0f : 0.0f;
    }
    m_blinkStart = visible ? 1.0f : 0.0f;
    // The alpha is 0 at even multiples of pi and 1 at odd ones. A visible image with "hide", 2
    // blinks and a duration of 1 starts at pi and gets the speed (0 + 2) * 2 pi - pi = 3 pi, so it
    // ends at 4 pi with alpha 0.
    m_blinkSpeed = ((m_blinkEnd * 0.5f + blinks) * kTwoPi - m_blinkStart * kPi) / duration;
}

void Image::UpdateBlink(float dt) {
    // The value -1 marks that no blink runs; it is assigned exactly below, so comparing floats for
    // equality works.
    if (m_blinkTime == -1.0f) return;
    const float phase = m_blinkStart * kPi + m_blinkSpeed * m_blinkTime;
    const float alpha = 0.5f - std::cos(phase) * 0.5f;
    colour = hgeFloatColor(1.0f, 1.0f, 1.0f, alpha).ToARGB();
    m_blinkTime += dt;
    if (m_blinkDuration <= m_blinkTime) {
        m_blinkTime = -1.0f;
        m_blinkDuration = 0.0f;
        m_blinks = 1.0f;
        if (m_blinkEndMode == "hide") SetHidden(true);
        if (m_blinkEndMode == "show") SetHidden(false);
        m_blinkEndMode.clear();
        // The blink has overwritten colour in every tick, so the image ends with full white and
        // not with the tint it had before.
        colour = 0xFFFFFFFF;
    }
}

void Image::StartScroll(const hgeVector& window, const hgeVector& speed, const hgeVector& start) {
    m_scrollWindow = window;
    m_scrollSpeed = speed;
    m_scrollStart = start;
    m_scrollTime = 0.0f;
    m_scrollPhase = hgeVector(0, 0);
    // Three zero vectors stop the scroll and return Draw to the plain path.
    m_scrolling = !IsZero(window) || !IsZero(speed) || !IsZero(start);
    // Sets the texture corners now, so that a Draw before the next Tick does not use old ones.
    if (m_scrolling) UpdateScroll(0.0f);
}

void Image::UpdateScroll(float dt) {
    if (!m_scrolling || m_sprite == nullptr) return;
    // The scroll keeps each axis's offset as a fraction of the sprite and
    // its clock within one second: both would otherwise grow until a frame's
    // step no longer changes them.
    m_scrollTime = Fraction(m_scrollTime + dt);
    const float width = m_sprite->Width(), height = m_sprite->Height();
    // The speed is in sprite pixels a second: 50 on a sprite 200 wide with dt = 0.1 adds 5 / 200 =
    // 0.025. An axis of zero size is left still to avoid dividing by zero.
    if (width != 0.0f) m_scrollPhase.x = Fraction(m_scrollPhase.x + m_scrollSpeed.x * dt / width);
    if (height != 0.0f) m_scrollPhase.y = Fraction(m_scrollPhase.y + m_scrollSpeed.y * dt / height);
    const float a = m_scrollPhase.x, b = m_scrollPhase.y;
    m_texture0 = hgeVector(Fraction(m_scrollStart.x + a), Fraction(m_scrollStart.y + b));
    // Not wrapped, so it may pass 1: a window of 1 from 0.25 ends at 1.25, while wrapping would
    // give 0.25 again and a window of no width.
    m_texture1 = m_texture0 + m_scrollWindow;
}

void Image::OnEvent(Event* event) {
    std::string name;
    // The sprite stays unchanged when the handler gives no name to use.
    if (!CallTextEventHandler(event, m_handler, name)) return;
    m_spriteName = name;
    m_sprite = SpriteByName(name);
}
