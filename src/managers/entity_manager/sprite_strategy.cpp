/*
 * Shows a still sprite for an entity. The strategy owns its copy, in which flip and hot spot are
 * kept, while position, scale, rotation and colour come from the strategy base at each draw.
 */
#include "managers/entity_manager/strategies.h"

#include "common/common.h"
#include "crush.h"
#include "helpers/hgesprite.h"

// Null gives an empty sprite instead of a null pointer, so the other methods can dereference
// m_sprite without a check.
Entity::SpriteStrategy::SpriteStrategy(const hgeSprite* sprite)
    : m_sprite(sprite != nullptr ? new hgeSprite(*sprite) : new hgeSprite(0, 0, 0, 0, 0)) {}

Entity::SpriteStrategy::~SpriteStrategy() = default;

void Entity::SpriteStrategy::SetFlip(bool flipX, bool flipY, bool flipHotSpot) {
    m_sprite->SetMirror(flipX, flipY, flipHotSpot);
}

void Entity::SpriteStrategy::SetHotSpot(float x, float y) { m_sprite->SetAnchor(x, y); }

void Entity::SpriteStrategy::Render() { RenderSprite(*m_sprite); }

hgeAnimation* Entity::SpriteStrategy::GetAnimation() { CRUSH("can't get animation from Sprite Entity"); }
AnimationEx* Entity::SpriteStrategy::GetAnimationEx() { CRUSH("can't get animationEx from Sprite Entity"); }
hgeParticleSystem* Entity::SpriteStrategy::GetParticles() { CRUSH("can't get GetParticles from Sprite Entity"); }

void Entity::SpriteStrategy::GetFlip(bool* flipX, bool* flipY) { m_sprite->Mirror(flipX, flipY); }

// Entity::SetSprite reads this before it replaces the strategy, which is how a hot spot survives a
// change of sprite.
hgeVector Entity::SpriteStrategy::GetHotSpot() { return HotSpotOf(*m_sprite); }

bool Entity::SpriteStrategy::HitTest(float x, float y) {
    return IsPointOnSprite(hgeVector(x, y), m_sprite.get(), m_position, m_scale, m_rotation);
}
