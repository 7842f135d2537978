/*
 * Keeps the live systems packed in the first `count` slots of a fixed array, which owns them.
 * Spawn appends, while Tick and Remove fill a freed slot with the last system, so drawing order
 * can change.
 */
#include "helpers/particles/hgeparticle.h"

hgeParticlePool::hgeParticlePool() : count(0), offsetX(0), offsetY(0), systems{} {}

hgeParticlePool::~hgeParticlePool() { Clear(); }

hgeParticleSystem* hgeParticlePool::Spawn(const hgeParticleSettings& settings, float x, float y) {
    if (count == MAX_PSYSTEMS) return nullptr;
    auto* ps = new hgeParticleSystem(settings);
    ps->StartAt(x, y);
    ps->SetOffset(offsetX, offsetY);
    systems[count++] = ps;
    return ps;
}

// A system is reaped once its age reads -2 and no particle is left. `i` stays put after a reap, so
// the system moved into the slot still gets its tick.
void hgeParticlePool::Tick(float dt) {
    for (int i = 0; i < count;) {
        systems[i]->Tick(dt);
        if (systems[i]->Age() == -2.0f && systems[i]->AliveCount() == 0) {
            delete systems[i];
            systems[i] = systems[--count];
            systems[count] = nullptr;
            continue;
        }
        ++i;
    }
}

void hgeParticlePool::Draw() {
    for (int i = 0; i < count; ++i) systems[i]->Draw();
}

bool hgeParticlePool::Contains(const hgeParticleSystem* ps) const {
    for (int i = 0; i < count; ++i) {
        if (systems[i] == ps) return true;
    }
    return false;
}

// Replaces the offset and does not add to it: (5, 0) given twice leaves 5. It is stored for Spawn
// to pass on.
void hgeParticlePool::ShiftAll(float x, float y) {
    for (int i = 0; i < count; ++i) systems[i]->SetOffset(x, y);
    offsetX = x;
    offsetY = y;
}

void hgeParticlePool::Remove(hgeParticleSystem* ps) {
    for (int i = 0; i < count; ++i) {
        if (systems[i] == ps) {
            delete ps;
            systems[i] = systems[--count];
            systems[count] = nullptr;
            return;
        }
    }
}

void hgeParticlePool::Clear() {
    for (int i = 0; i < count; ++i) {
        delete systems[i];
        systems[i] = nullptr;
    }
    count = 0;
}
