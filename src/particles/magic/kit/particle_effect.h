// The particles of one emitter: a source that gives birth to particles while
// it plays, and the live particles, which fly, grow, turn and fade. The
// effect is what the kit's library handle names.
#pragma once

#include "engine/hge.h"
#include "particles/magic/kit/emitter_params.h"

#include <vector>

class KitRandom;

// Where an emitter's picture lies in an atlas; texture 0 draws untextured.
struct AtlasFrame {
    HTEXTURE texture = 0;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
};

// Emitter states: stopped (no particles), playing, winding down (the source
// is spent; the live particles finish).
enum { MAGIC_STATE_STOP = 0, MAGIC_STATE_UPDATE = 1, MAGIC_STATE_INTERRUPT = 2 };

class ParticleEffect {
public:
    // `yDown`: the screen's y axis grows downwards.
    ParticleEffect(const EmitterParams& params, KitRandom* random, bool yDown);

    int GetState() const { return m_state; }
    // 0 stops and drops the particles; 1 starts from the beginning; 2 spends
    // the source. Other values change nothing.
    void SetState(int state);
    void SetLoop(bool loop) { m_loop = loop; }
    bool IsLoop() const { return m_loop; }

    // Moves the source and every live particle with it.
    void SetPosition(float x, float y);
    // Moves the source alone.
    void Move(float x, float y);
    float GetX() const { return m_x; }
    float GetY() const { return m_y; }

    // Advances by the milliseconds given, while playing or winding down.
    void Update(double milliseconds);
    void Render(HGE* engine, const AtlasFrame& frame) const;
    std::size_t ParticleCount() const { return m_particles.size(); }

private:
    struct Particle {
        float x, y, vx, vy, age, life, angle, spin;
    };

    void Emit(int count);
    void Advance(float seconds);

    EmitterParams m_params;
    KitRandom* m_random;
    bool m_yDown;
    int m_state = MAGIC_STATE_STOP;
    bool m_loop = false;
    float m_x = 0.0f, m_y = 0.0f;
    float m_time = 0.0f;    // seconds into the current play
    float m_pending = 0.0f; // fraction of a particle owed to the next step
    std::vector<Particle> m_particles;
};

typedef ParticleEffect* HM_EMITTER;
enum { MAGIC_SUCCESS = 0, MAGIC_ERROR = -1 };

// 1 makes the effect start over whenever its play ends; 0 lets it end.
int Magic_SetLoopMode(HM_EMITTER emitter, int mode);
