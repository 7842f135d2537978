/*
 * Plays a single frame animation for an entity. The strategy owns a copy that starts on
 * construction, moves on with Update and is drawn through the shared RenderSprite path, which
 * accepts it as a sprite. Flip and hot spot are stored in that copy, not in the strategy base, so
 * Install does not carry them to the next strategy.
 */
#include "managers/entity_manager/strategies.h"

#include "common/common.h"
#include "crush.h"
#include "helpers/hgeanimation.h"

// Copying gives this entity its own playback, so starting and advancing it does not touch the
// animation passed in.
Entity::AnimationStrategy::AnimationStrategy(const hgeAnimation& animation)
    : m_animation(std::make_shared<hgeAnimation>(animation)) {
    m_animation->Start();
}

Entity::AnimationStrategy::~AnimationStrategy() = default;

void Entity::AnimationStrategy::SetFlip(bool flipX, bool flipY, bool flipHotSpot) {
    m_animation->SetMirror(flipX, flipY, flipHotSpot);
}

void Entity::AnimationStrategy::SetHotSpot(float x, float y) { m_animation->SetAnchor(x, y); }

void Entity::AnimationStrategy::Update(float dt) { m_animation->Advance(dt); }

void Entity::AnimationStrategy::Render() { RenderSprite(*m_animation); }

hgeSprite* Entity::AnimationStrategy::GetSprite() { CRUSH("can't get sprite from Animation Entity"); }
AnimationEx* Entity::AnimationStrategy::GetAnimationEx() { CRUSH("can't get AnimationEx from Animation Entity"); }
hgeParticleSystem* Entity::AnimationStrategy::GetParticles() { CRUSH("can't get Particles from Animation Entity"); }

void Entity::AnimationStrategy::GetFlip(bool* flipX, bool* flipY) { m_animation->Mirror(flipX, flipY); }

hgeVector Entity::AnimationStrategy::GetHotSpot() { return HotSpotOf(*m_animation); }

bool Entity::AnimationStrategy::HitTest(float x, float y) {
    return IsPointOnAnimationFrame(hgeVector(x, y), m_animation.get(), m_position, m_scale, m_rotation);
}
