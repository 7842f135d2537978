#include "managers/entity_manager/strategies.h"

#include "crush.h"

void Entity::MagicParticlesStrategy::SetPosition(float x, float y) {
    AEntityStategy::SetPosition(x, y);
    m_particles.SetPosition(x, y, true);
}

hgeVector Entity::MagicParticlesStrategy::GetHotSpot() { CRUSH("not applicable"); }
