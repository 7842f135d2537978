// Sprite-particle emitters described by a 128-byte settings record, and the
// pool of fire-and-forget systems that updates, draws and reaps them.
//
// Ownership: a system draws every particle with one shared sprite and keeps
// it alive through a shared pointer, so systems copied or spawned from a
// resource outlive the resource group that made the sprite without
// dangling. Textures are engine handles checked by the engine: a sprite
// whose texture has been freed draws untextured.
#pragma once

#include "helpers/engine_ref.h"
#include "helpers/values/hgecolor.h"
#include "helpers/values/hgerect.h"
#include "helpers/gfx/hgesprite.h"
#include "helpers/values/hgevector.h"

#include <cstddef>
#include <memory>
#include <string>

// Size of a particle-system file: the settings record as stored.
constexpr std::size_t kParticleSettingsFileSize = 128;

struct hgeParticleSettings {
    std::shared_ptr<hgeSprite> sprite;  // may be null: the system then draws nothing
    int nEmission = 0;                  // particles per second
    float fLifetime = 0.0f;             // seconds; -1 runs endlessly

    float fParticleLifeMin = 0.0f;
    float fParticleLifeMax = 0.0f;

    float fDirection = 0.0f;  // radians, 0 up the screen
    float fSpread = 0.0f;     // full width of the cone
    bool bRelative = false;   // direction measured against the emitter's movement

    float fSpeedMin = 0.0f;
    float fSpeedMax = 0.0f;

    float fGravityMin = 0.0f;
    float fGravityMax = 0.0f;

    float fRadialAccelMin = 0.0f;
    float fRadialAccelMax = 0.0f;

    float fTangentialAccelMin = 0.0f;
    float fTangentialAccelMax = 0.0f;

    float fSizeStart = 0.0f;
    float fSizeEnd = 0.0f;
    float fSizeVar = 0.0f;

    float fSpinStart = 0.0f;
    float fSpinEnd = 0.0f;
    float fSpinVar = 0.0f;

    hgeFloatColor colColorStart;  // a negative red keeps the sprite's colour
    hgeFloatColor colColorEnd;
    float fColorVar = 0.0f;
    float fAlphaVar = 0.0f;

    // Reads the little-endian file record field by field; the sprite slot
    // of the record is skipped. False, leaving the settings unchanged and
    // saying why in `problem`, when fewer than 128 bytes are given or a
    // float field holds no finite number.
    bool Read(const void* data, std::size_t size, std::string* problem = nullptr);
};

struct hgeParticleState {
    hgeVector vecLocation;
    hgeVector vecVelocity;

    float fGravity = 0.0f;
    float fRadialAccel = 0.0f;
    float fTangentialAccel = 0.0f;

    float fSpin = 0.0f;
    float fSpinDelta = 0.0f;

    float fSize = 0.0f;
    float fSizeDelta = 0.0f;

    hgeFloatColor colColor;
    hgeFloatColor colColorDelta;

    float fAge = 0.0f;
    float fTerminalAge = 0.0f;
};

constexpr int MAX_PARTICLES = 500;
constexpr int MAX_PSYSTEMS = 100;

class hgeParticleSystem {
public:
    // A file that cannot be read or is shorter than the record gives a
    // system that never emits; its name goes to the engine log.
    hgeParticleSystem(const char* filename, std::shared_ptr<hgeSprite> sprite);
    explicit hgeParticleSystem(const hgeParticleSettings& settings);
    hgeParticleSystem(const hgeParticleSystem& ps);
    hgeParticleSystem& operator=(const hgeParticleSystem& ps);
    ~hgeParticleSystem();

    void Tick(float dt);
    void Draw();

    void Start();
    void StartAt(float x, float y);
    void Halt(bool killParticles = false);
    void MoveOrigin(float x, float y, bool moveParticles = false);
    void SetOffset(float x, float y) {
        offsetX = x;
        offsetY = y;
    }
    void SetTracking(bool track) { tracking = track; }

    void ReadLocation(float* x, float* y) const {
        *x = location.x;
        *y = location.y;
    }
    void ReadOffset(float* x, float* y) const {
        *x = offsetX;
        *y = offsetY;
    }
    float Age() const { return age; }
    int AliveCount() const { return liveCount; }
    const hgeParticleState& Particle(int i) const { return particles[i]; }
    hgeBoundingRect* ScaledBounds(hgeBoundingRect* rect) const;

    hgeParticleSettings info;  // open to the owner, who may change emission

private:
    void Reset();
    void Birth(hgeParticleState& p);

    helpers::EngineRef hge;

    float age;
    float emissionResidue;
    hgeVector prevLocation;
    hgeVector location;
    float offsetX, offsetY;
    float scale;
    int liveCount;
    hgeBoundingRect boundingBox;
    bool tracking;
    hgeParticleState particles[MAX_PARTICLES];
};

class hgeParticlePool {
public:
    hgeParticlePool();
    hgeParticlePool(const hgeParticlePool&) = delete;
    hgeParticlePool& operator=(const hgeParticlePool&) = delete;
    ~hgeParticlePool();

    // Null, changing nothing, when the pool holds MAX_PSYSTEMS systems. The
    // system returned stays owned by the pool.
    hgeParticleSystem* Spawn(const hgeParticleSettings& settings, float x, float y);
    void Tick(float dt);
    void Draw();
    bool Contains(const hgeParticleSystem* ps) const;
    void ShiftAll(float x, float y);
    void Remove(hgeParticleSystem* ps);
    void Clear();
    int Count() const { return count; }

private:
    int count;
    float offsetX, offsetY;
    hgeParticleSystem* systems[MAX_PSYSTEMS];
};
