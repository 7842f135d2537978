/*
 * Runs an entity's own copy of a particle system, or none at all. Moving the strategy moves the
 * system's origin, and Update corrects any drift between the two before it advances the particles.
 * Without a system the strategy still keeps its transform and draws its text.
 */
#include "managers/entity_manager/strategies.h"

#include "crush.h"
#include "helpers/hgeparticle.h"

// m_particles stays null when null is passed in, which is why the methods that use it test it
// first.
Entity::ParticlesStrategy::ParticlesStrategy(const hgeParticleSystem* particles)
    : m_particles(particles != nullptr ? new hgeParticleSystem(*particles) : nullptr) {
    if (m_particles) m_particles->Start();
}

Entity::ParticlesStrategy::~ParticlesStrategy() = default;

void Entity::ParticlesStrategy::SetPosition(float x, float y) {
    AEntityStategy::SetPosition(x, y);
    if (m_particles) m_particles->MoveOrigin(x, y, true);
}

void Entity::ParticlesStrategy::SetFlip(bool, bool, bool) { CRUSH("Particles Entry not support SetFlip method."); }
void Entity::ParticlesStrategy::SetHotSpot(float, float) { CRUSH("Particles Entry not support SetHotSpot method."); }

void Entity::ParticlesStrategy::Update(float dt) {
    if (!m_particles) return;
    hgeVector emitter;
    m_particles->ReadLocation(&emitter.x, &emitter.y);
    // The system's location can differ from the strategy's. A gap of half a unit or more is closed
    // by setting the position again: an offset of (0.3, 0.3) is about 0.42 long and stays, while
    // (0.4, 0.4) is about 0.57 and is corrected.
    if ((emitter - m_position).Magnitude() >= 0.5f) SetPosition(m_position.x, m_position.y);
    m_particles->Tick(dt);
}

void Entity::ParticlesStrategy::Render() {
    if (m_particles) m_particles->Draw();
    RenderText();
}

hgeSprite* Entity::ParticlesStrategy::GetSprite() { CRUSH("Particles Entry not support GetSprite method."); }
hgeAnimation* Entity::ParticlesStrategy::GetAnimation() { CRUSH("Particles Entry not support GetAnimation method."); }
AnimationEx* Entity::ParticlesStrategy::GetAnimationEx() { CRUSH("Particles Entry not support GetAnimationEx method."); }
void Entity::ParticlesStrategy::GetFlip(bool*, bool*) { CRUSH("Particles Entry not support GetFlip method."); }
hgeVector Entity::ParticlesStrategy::GetHotSpot() { CRUSH("Particles Entry not support GetHotSpot method."); }
