/*
 * Ties a magic effect to its strategy: moving the strategy moves the effect, and destroying it
 * gives the handle back to the manager.
 */
#include "managers/entity_manager/strategies.h"

#include "crush.h"

Entity::MagicParticlesStrategy::~MagicParticlesStrategy() {
    // The manager may already be gone, leaving nothing to release to.
    if (g_magicParticlesManager != nullptr) g_magicParticlesManager->ReleaseHandle(m_particles);
}

void Entity::MagicParticlesStrategy::SetPosition(float x, float y) {
    AEntityStategy::SetPosition(x, y);
    m_particles.SetPosition(x, y, true);
}

hgeVector Entity::MagicParticlesStrategy::GetHotSpot() { CRUSH("not applicable"); }
