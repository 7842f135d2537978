/*
 * Simulates a particle emitter: Tick ages and moves the live particles, drops expired ones and
 * creates new ones, and Draw paints them all with one sprite. Live particles fill the first
 * liveCount slots of a fixed array, in no lasting order. The field age doubles as the emitter's
 * state: -2 is stopped, -1 runs without end, and from 0 up it counts towards the lifetime. Halting
 * only ends the births unless the particles are killed too, so Tick must go on for the rest to run
 * out.
 */
#include "helpers/particles/hgeparticle.h"

#include "helpers/engine_ref.h"
#include "helpers/values/trunc_int.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;
}

hgeParticleSystem::hgeParticleSystem(const char* filename, std::shared_ptr<hgeSprite> sprite) {
    DWORD size = 0;
    void* data = hge->Resource_Load(filename, &size);
    std::string problem = "can't be read";
    const bool read = data && info.Read(data, size, &problem);
    if (data) hge->Resource_Free(data);
    if (!read) {
        // Back to the defaults, so that nothing of a failed read stays behind.
        info = hgeParticleSettings();
        hge->System_Log("Particle system file %s %s; it emits nothing.", filename ? filename : "", problem.c_str());
    }
    // Has to follow the fallback above, which replaces the whole of info.
    info.sprite = std::move(sprite);
    Reset();
}

hgeParticleSystem::hgeParticleSystem(const hgeParticleSettings& settings) : info(settings) {
    Reset();
}

hgeParticleSystem::hgeParticleSystem(const hgeParticleSystem& ps) {
    *this = ps;
}

hgeParticleSystem& hgeParticleSystem::operator=(const hgeParticleSystem& ps) {
    if (this == &ps) return *this;
    info = ps.info;
    age = ps.age;
    emissionResidue = ps.emissionResidue;
    prevLocation = ps.prevLocation;
    location = ps.location;
    offsetX = ps.offsetX;
    offsetY = ps.offsetY;
    scale = ps.scale;
    liveCount = ps.liveCount;
    boundingBox = ps.boundingBox;
    tracking = ps.tracking;
    // Slots past liveCount needn't be copied, since Birth fills a slot before it is counted as
    // live.
    for (int i = 0; i < liveCount; ++i) particles[i] = ps.particles[i];
    return *this;
}

hgeParticleSystem::~hgeParticleSystem() = default;

void hgeParticleSystem::Reset() {
    age = -2.0f;
    emissionResidue = 0.0f;
    prevLocation = hgeVector();
    location = hgeVector();
    offsetX = offsetY = 0.0f;
    scale = 1.0f;
    liveCount = 0;
    boundingBox.Clear();
    tracking = false;
}

void hgeParticleSystem::Tick(float dt) {
    // The endless -1 fails this test and never advances. Reaching the lifetime sets -2, which
    // already prevents births in this same tick.
    if (age >= 0.0f) {
        age += dt;
        if (age >= info.fLifetime) age = -2.0f;
    }
    // Rebuilt on each tick from the surviving particles below and the new ones in Birth.
    if (tracking) boundingBox.Clear();

    for (int i = 0; i < liveCount;) {
        hgeParticleState& p = particles[i];
        p.fAge += dt;
        if (p.fAge >= p.fTerminalAge) {
            // The last live particle fills the gap, and i stays put so that it gets its own
            // update: with 5 live and slot 1 expired, slot 4 moves to slot 1 and 4 remain.
            p = particles[liveCount - 1];
            --liveCount;
            continue;
        }
        hgeVector radial = p.vecLocation - location;
        radial.MakeUnit();
        // The radial direction, pointing away from the emitter, after a quarter turn.
        const hgeVector tangential(-radial.y, radial.x);
        p.vecVelocity += (radial * p.fRadialAccel + tangential * p.fTangentialAccel) * dt;
        p.vecVelocity.y += p.fGravity * dt;
        p.vecLocation += p.vecVelocity * dt;
        p.fSpin += p.fSpinDelta * dt;
        p.fSize += p.fSizeDelta * dt;
        p.colColor += p.colColorDelta * dt;
        if (tracking) boundingBox.Include(p.vecLocation.x, p.vecLocation.y);
        ++i;
    }

    if (age != -2.0f) {
        // The fraction is carried over so that low rates aren't lost: 24 per second with dt 0.0625
        // needs 1.5, so one is born and 0.5 kept, and the next tick needs 2. Births over
        // MAX_PARTICLES are dropped, not carried.
        const float needed = static_cast<float>(info.nEmission) * dt + emissionResidue;
        const int created = TruncToInt(needed);
        emissionResidue = needed - static_cast<float>(created);
        for (int n = 0; n < created && liveCount < MAX_PARTICLES; ++n) {
            Birth(particles[liveCount]);
            ++liveCount;
        }
    }
    // Updated last, because Birth needs both ends of the emitter's move.
    prevLocation = location;
}

// Fifteen draws from the engine's generator, in this order.
void hgeParticleSystem::Birth(hgeParticleState& p) {
    const hgeParticleSettings& s = info;
    p.fAge = 0.0f;
    p.fTerminalAge = hge->Random_Float(s.fParticleLifeMin, s.fParticleLifeMax);

    // A random point along the emitter's move, so a fast emitter leaves a trail instead of
    // separate clumps.
    p.vecLocation = prevLocation + (location - prevLocation) * hge->Random_Float(0.0f, 1.0f);
    p.vecLocation.x += hge->Random_Float(-2.0f, 2.0f);
    p.vecLocation.y += hge->Random_Float(-2.0f, 2.0f);

    // Direction 0 gives the angle -pi/2, which is towards negative y. The spread is centred on the
    // direction: a spread of 1 varies it by up to 0.5 either way.
    float angle = s.fDirection - kPi / 2 + hge->Random_Float(0.0f, s.fSpread) - s.fSpread / 2.0f;
    // The added quarter turn cancels the one subtracted above, so the direction now counts from
    // the vector pointing back along the emitter's move.
    if (s.bRelative) angle += (prevLocation - location).Angle() + kPi / 2;
    p.vecVelocity = hgeVector(std::cos(angle), std::sin(angle)) * hge->Random_Float(s.fSpeedMin, s.fSpeedMax);

    p.fGravity = hge->Random_Float(s.fGravityMin, s.fGravityMax);
    p.fRadialAccel = hge->Random_Float(s.fRadialAccelMin, s.fRadialAccelMax);
    p.fTangentialAccel = hge->Random_Float(s.fTangentialAccelMin, s.fTangentialAccelMax);

    // A variation of 0 gives exactly the start value, and 1 anything up to the end value: start 1,
    // end 3 and variation 0.5 give 1 to 2. Spin and colour work the same way.
    p.fSize = hge->Random_Float(s.fSizeStart, s.fSizeStart + (s.fSizeEnd - s.fSizeStart) * s.fSizeVar);
    // A rate that reaches the end value at the terminal age: from 1.5 to 3 over 2 seconds is 0.75
    // per second.
    p.fSizeDelta = (s.fSizeEnd - p.fSize) / p.fTerminalAge;
    p.fSpin = hge->Random_Float(s.fSpinStart, s.fSpinStart + (s.fSpinEnd - s.fSpinStart) * s.fSpinVar);
    p.fSpinDelta = (s.fSpinEnd - p.fSpin) / p.fTerminalAge;

    const hgeFloatColor& a = s.colColorStart;
    const hgeFloatColor& b = s.colColorEnd;
    p.colColor.r = hge->Random_Float(a.r, a.r + (b.r - a.r) * s.fColorVar);
    p.colColor.g = hge->Random_Float(a.g, a.g + (b.g - a.g) * s.fColorVar);
    p.colColor.b = hge->Random_Float(a.b, a.b + (b.b - a.b) * s.fColorVar);
    p.colColor.a = hge->Random_Float(a.a, a.a + (b.a - a.a) * s.fAlphaVar);
    p.colColorDelta.r = (b.r - p.colColor.r) / p.fTerminalAge;
    p.colColorDelta.g = (b.g - p.colColor.g) / p.fTerminalAge;
    p.colColorDelta.b = (b.b - p.colColor.b) / p.fTerminalAge;
    p.colColorDelta.a = (b.a - p.colColor.a) / p.fTerminalAge;

    if (tracking) boundingBox.Include(p.vecLocation.x, p.vecLocation.y);
}

void hgeParticleSystem::Draw() {
    hgeSprite* sprite = info.sprite.get();
    if (!sprite) return;  // a resource that named no known sprite draws nothing
    // Remembered because the loop retints the sprite, which others may share; it is put back on
    // all corners afterwards.
    const DWORD spriteColour = sprite->VertexColor(0);
    for (int i = 0; i < liveCount; ++i) {
        const hgeParticleState& p = particles[i];
        DWORD colour;
        // A negative start red means that the sprite keeps its own colour and only alpha comes
        // from the particle: 0.5 gives 127 in the top byte.
        if (info.colColorStart.r < 0.0f) {
            colour = (spriteColour & 0x00FFFFFF) + (static_cast<DWORD>(TruncToInt(p.colColor.a * 255.0f)) << 24);
        } else {
            colour = p.colColor.ToARGB();
        }
        sprite->SetTint(colour);
        // The simulation runs unscaled; scale and offset apply only here. The spin is a speed, so
        // the angle is spin times age.
        sprite->DrawTransformed(p.vecLocation.x * scale + offsetX, p.vecLocation.y * scale + offsetY,
                                p.fSpin * p.fAge, p.fSize * scale);
    }
    sprite->SetTint(spriteColour);
}

void hgeParticleSystem::Start() { age = info.fLifetime == -1.0f ? -1.0f : 0.0f; }

void hgeParticleSystem::StartAt(float x, float y) {
    // Stopping first makes MoveOrigin set prevLocation to the new place as well; otherwise the
    // first births would be strewn along the way from the old one.
    Halt();
    MoveOrigin(x, y);
    Start();
}

void hgeParticleSystem::Halt(bool killParticles) {
    age = -2.0f;
    if (killParticles) {
        liveCount = 0;
        boundingBox.Clear();
    }
}

void hgeParticleSystem::MoveOrigin(float x, float y, bool moveParticles) {
    if (moveParticles) {
        const hgeVector shift(x - location.x, y - location.y);
        for (int i = 0; i < liveCount; ++i) particles[i].vecLocation += shift;
        // Shifted too, so the next births keep their place relative to the moved particles.
        prevLocation += shift;
    } else {
        prevLocation = age == -2.0f ? hgeVector(x, y) : location;
    }
    location = hgeVector(x, y);
}

hgeBoundingRect* hgeParticleSystem::ScaledBounds(hgeBoundingRect* rect) const {
    *rect = boundingBox;
    // Scales the caller's copy; boundingBox itself stays in simulation units.
    rect->x1 *= scale;
    rect->y1 *= scale;
    rect->x2 *= scale;
    rect->y2 *= scale;
    return rect;
}
