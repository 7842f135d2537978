/*
 * Lets an entity show a multi-sequence AnimationEx, which it shares with its giver instead of
 * copying. Construction starts playback, Update passes time on and may thereby run script
 * handlers, and Render hands over the transform held by the strategy base before drawing the text
 * on top. Calls for flip, hot spot, sprite, plain animation or particles end in CRUSH.
 */
#include "managers/entity_manager/strategies.h"

#include "managers/entity_manager/animation_ex.h"
#include "common/common.h"
#include "crush.h"
#include "helpers/gfx/hgeanimation.h"

Entity::AnimationExStrategy::AnimationExStrategy(const std::shared_ptr<AnimationEx>& animation)
    : m_animation(animation) {
    m_animation->Play();
}

Entity::AnimationExStrategy::~AnimationExStrategy() = default;

void Entity::AnimationExStrategy::SetFlip(bool, bool, bool) { CRUSH("animationEx not support SetFlip method."); }
void Entity::AnimationExStrategy::SetHotSpot(float, float) { CRUSH("animationEx not support SetHotSpot method."); }

void Entity::AnimationExStrategy::Update(float dt) {
    // The animation's handlers may switch the entity away from this strategy.
    const std::shared_ptr<AnimationEx> animation = m_animation;
    animation->Update(dt);
}

void Entity::AnimationExStrategy::Render() {
    // The colour belongs to the strategy while every sequence has its own animation, so the tint
    // is set again at each draw; a sequence made current since the last frame would otherwise
    // appear without it.
    if (hgeAnimation* current = m_animation->CurrentAnimation()) current->SetTint(m_color);
    m_animation->Render(m_position.x, m_position.y, m_rotation, m_scale);
    RenderText();
}

hgeSprite* Entity::AnimationExStrategy::GetSprite() { CRUSH("animationEx not support GetSprite method."); }
hgeAnimation* Entity::AnimationExStrategy::GetAnimation() { CRUSH("animationEx not support GetAnimation method."); }
hgeParticleSystem* Entity::AnimationExStrategy::GetParticles() { CRUSH("animationEx not support GetParticles method."); }
void Entity::AnimationExStrategy::GetFlip(bool*, bool*) { CRUSH("animationEx not support GetFlip method."); }
hgeVector Entity::AnimationExStrategy::GetHotSpot() { CRUSH("animationEx not support GetHotSpot method."); }

bool Entity::AnimationExStrategy::HitTest(float x, float y) {
    return IsPointOnAnimationFrame(hgeVector(x, y), m_animation->CurrentAnimation(), m_position, m_scale, m_rotation);
}
