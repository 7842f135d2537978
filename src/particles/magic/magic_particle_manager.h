// The game's particle effects of the particle kit: the manager loads every
// effect file of a folder at start-up, fires effects by name and updates,
// draws and stops the loaded emitters; a MagicParticles handle names a
// private copy of an emitter, which its holder updates, draws and releases.
#pragma once

#include "common/global_owner.h"
#include "engine/hge.h"
#include "object.h"
#include "particles/magic/kit/mp_manager.h"

#include <string>

class hgeParticlePool;

// A handle to one emitter copy, by its index in the kit's list. Copies of a
// handle name the same emitter; index 0 is never a valid handle.
class MagicParticles : public IObject {
public:
    explicit MagicParticles(int emitterIndex = 0) : m_emitterIndex(emitterIndex) {}
    MagicParticles(const MagicParticles& other) : m_emitterIndex(other.m_emitterIndex) {}
    MagicParticles& operator=(const MagicParticles& other) {
        m_emitterIndex = other.m_emitterIndex;
        return *this;
    }
    ~MagicParticles() = default;

    // "MagicParticles:" and the index.
    const std::string& GetName() const override;
    std::string Describe() const override { return GetName(); }
    int GetIndex() const { return m_emitterIndex; }

    // Each raises an assertion failure for an invalid handle.
    void Update(float dt) const;
    void Render() const;
    void Stop() const;
    // Starts from the beginning, looping or not.
    void Start(bool loop) const;
    // With `move`, only the source moves; otherwise the whole effect.
    void SetPosition(float x, float y, bool move) const;

private:
    MP_Emitter* Emitter() const;

    int m_emitterIndex;
    mutable std::string m_name;
};

class MagicParticlesManager : public MP_Manager, public IObject {
public:
    // Loads every "*.ptc" file of the folder (which ends in a slash) and
    // packs their pictures; all emitters stay stopped.
    MagicParticlesManager(HGE* hge, const std::string& folder);

    const std::string& GetName() const override { return m_name; }
    std::string Describe() const override { return m_name; }
    // The emitters of the effect files; the copies come after them.
    int GetLoadedCount() const { return m_emitterCount; }

    // Restarts the emitter of that name at (x, y); an unknown name is logged.
    void Fire(const std::string& name, float x, float y);
    // A started private copy of the emitter of that name; it loops when asked
    // or when the name holds "_loop". An unknown name is logged and raised.
    MagicParticles CreateHandle(const std::string& name, float x, float y, bool loop);
    // Deletes the handle's copy; its slot goes to the next handle. Every
    // copy of the handle is then invalid. A loaded emitter is never released.
    void ReleaseHandle(const MagicParticles& handle);

    // The loaded emitters only; handles look after their own copies.
    void Update(float dt);
    void Render();
    void StopAll();

private:
    static void Restart(MP_Emitter* emitter, float x, float y, bool loop);

    HGE* m_hge;
    std::string m_name;
    int m_emitterCount = 0;
};

extern MagicParticlesManager* g_magicParticlesManager;
extern hgeParticlePool* g_particleManager;

// The owners of the particle pool and the magic particles manager, held by
// the game.
struct ParticleManagers {
    ParticleManagers();
    ~ParticleManagers();
    GlobalOwner<hgeParticlePool> pool;
    GlobalOwner<MagicParticlesManager> magic;
};

// Creates into `managers` whichever of the particle pool and the magic
// particles manager does not exist yet.
void CreateParticleManagers(ParticleManagers& managers);
// Deletes what `managers` holds, the magic manager first, and clears the
// pointers.
void DestroyParticleManagers(ParticleManagers& managers);
// What a screen does with both each frame, and when it frees its resources:
// the pool ticks, draws and clears its systems; the manager updates, draws
// and stops its loaded emitters. Each does nothing for a missing one.
void UpdateParticleManagers(float dt);
void RenderParticleManagers();
void StopParticleManagers();
