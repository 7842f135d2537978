/*
 * Forwards an entity's transform, drawing and hit tests to its current strategy, and swaps that
 * strategy when the drawable changes. The entity starts with a NoneStrategy, so the forwarding
 * methods can use m_strategy without a null check. Each setter for a drawable builds a new
 * strategy and gives it to Install, which carries the transform over. The strategy base also
 * supplies the text and sprite drawing that the kinds share.
 */
#include "managers/entity_manager/strategies.h"

#include "managers/entity_manager/animation_ex.h"
#include "crush.h"
#include "helpers/gfx/hgeanimation.h"
#include "helpers/text/hgefont.h"
#include "helpers/particles/hgeparticle.h"
#include "helpers/gfx/hgesprite.h"
#include "particles/magic/magic_particle_manager.h"

void Entity::AEntityStategy::RenderText() {
    if (m_text.empty() || m_font == nullptr) return;
    m_font->Draw(m_position.x, m_position.y, HGETEXT_CENTER | HGETEXT_MIDDLE, m_text.c_str());
}

// The tint is written at each draw, so m_color replaces any colour set directly on the sprite.
// Text comes last and therefore lies over the image.
void Entity::AEntityStategy::RenderSprite(hgeSprite& sprite) {
    sprite.SetTint(m_color);
    sprite.DrawTransformed(m_position.x, m_position.y, m_rotation, m_scale, m_scale);
    RenderText();
}

MagicParticles Entity::AEntityStategy::GetMagicParticles() { CRUSH("not applicable."); }

hgeVector Entity::AEntityStategy::HotSpotOf(const hgeSprite& sprite) {
    hgeVector hotSpot;
    sprite.HotSpot(&hotSpot.x, &hotSpot.y);
    return hotSpot;
}

Entity::Entity() : Object("empty entity"), m_strategy(std::make_shared<NoneStrategy>()) {}

Entity::~Entity() = default;

// The result is false whether or not the strategy ran, so callers cannot learn from it that the
// entity is suspended.
bool Entity::Update(float dt) {
    if (m_suspended) return false;
    // A script handler run by the update may switch this entity's strategy;
    // the running one stays alive until its update returns.
    const std::shared_ptr<AEntityStategy> strategy = m_strategy;
    strategy->Update(dt);
    return false;
}

void Entity::Render() {
    if (!m_suspended) m_strategy->Render();
}

// Suspension is not checked here: a suspended entity is not drawn but still answers hit tests.
bool Entity::HitTest(float x, float y) { return m_strategy->HitTest(x, y); }

bool Entity::Click(float, float, bool) { return false; }

void Entity::SetPosition(float x, float y) { m_strategy->SetPosition(x, y); }
void Entity::SetRotation(float radians) { m_strategy->SetRotation(radians); }
void Entity::SetScale(float scale) { m_strategy->SetScale(scale); }
void Entity::SetLayer(int layer) { m_strategy->SetLayer(layer); }
void Entity::SetColor(DWORD color) { m_strategy->SetColor(color); }
void Entity::SetFlip(bool flipX, bool flipY, bool flipHotSpot) { m_strategy->SetFlip(flipX, flipY, flipHotSpot); }
void Entity::SetHotSpot(float x, float y) { m_strategy->SetHotSpot(x, y); }
hgeVector Entity::GetPosition() const { return m_strategy->GetPosition(); }
float Entity::GetRotation() const { return m_strategy->GetRotation(); }
float Entity::GetScale() const { return m_strategy->GetScale(); }
int Entity::GetLayer() const { return m_strategy->GetLayer(); }
DWORD Entity::GetColor() const { return m_strategy->GetColor(); }
hgeSprite* Entity::GetSprite() { return m_strategy->GetSprite(); }
hgeAnimation* Entity::GetAnimation() { return m_strategy->GetAnimation(); }
AnimationEx* Entity::GetAnimationEx() { return m_strategy->GetAnimationEx(); }
hgeParticleSystem* Entity::GetParticles() { return m_strategy->GetParticles(); }
MagicParticles Entity::GetMagicParticles() { return m_strategy->GetMagicParticles(); }
void Entity::GetFlip(bool* flipX, bool* flipY) { m_strategy->GetFlip(flipX, flipY); }
hgeVector Entity::GetHotSpot() { return m_strategy->GetHotSpot(); }

void Entity::ClearStrategy() { m_strategy = std::make_shared<NoneStrategy>(); }

// The old values must be read before m_strategy is replaced, since that may destroy the old
// strategy. They are applied through virtual setters, so a strategy with its own SetPosition also
// moves its drawable: an entity at (40, 30) that receives a particle system gets the system's
// origin moved to (40, 30).
void Entity::Install(const std::shared_ptr<AEntityStategy>& strategy) {
    const hgeVector position = m_strategy->GetPosition();
    const float rotation = m_strategy->GetRotation();
    const float scale = m_strategy->GetScale();
    const int layer = m_strategy->GetLayer();
    m_strategy = strategy;
    m_strategy->SetPosition(position.x, position.y);
    m_strategy->SetRotation(rotation);
    m_strategy->SetScale(scale);
    m_strategy->SetLayer(layer);
}

// The hot spot is read first because Install drops the strategy that holds it. The current
// strategy must be able to give one: the AnimationEx and both particle strategies answer
// GetHotSpot with CRUSH.
void Entity::SetSprite(const hgeSprite* sprite) {
    const hgeVector hotSpot = m_strategy->GetHotSpot();
    Install(std::make_shared<SpriteStrategy>(sprite));
    m_strategy->SetHotSpot(hotSpot.x, hotSpot.y);
}

void Entity::SetAnimation(const hgeAnimation* animation) {
    // The pointer is dereferenced below, so null has to stop here; SetSprite and SetParticles can
    // pass null on because their strategies handle it.
    CRUSH_ASSERT(animation != nullptr, "no animation for entity.");
    Install(std::make_shared<AnimationStrategy>(*animation));
}

void Entity::SetAnimationEx(const std::shared_ptr<AnimationEx>& animation) {
    CRUSH_ASSERT(animation != nullptr, "no animationEx for entity.");
    Install(std::make_shared<AnimationExStrategy>(animation));
}

void Entity::SetParticles(const hgeParticleSystem* particles) {
    Install(std::make_shared<ParticlesStrategy>(particles));
}

void Entity::SetMagicParticles(const MagicParticles& particles) {
    Install(std::make_shared<MagicParticlesStrategy>(particles));
}
