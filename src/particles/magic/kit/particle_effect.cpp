/*
 * Simulates and draws the particles of one emitter. Update first ages and moves the live
 * particles, then turns the rate and the elapsed time into births, and last settles whether the
 * play is spent or over; Render only reads the result and sends one quad per particle. The state
 * steers this: a stopped effect ignores Update, a playing one emits, one winding down just lets
 * its particles finish. Particles hold positions of their own, not offsets from the source.
 */
#include "particles/magic/kit/particle_effect.h"

#include "particles/magic/kit/kit_random.h"

#include <algorithm>
#include <cmath>

namespace {

const float kRadiansPerDegree = 0.017453292f;
// A longer step than this is taken as this long: every particle has died by then.
const double kLongestStepSeconds = 3600.0;

DWORD Mix(DWORD from, DWORD to, float t) {
    DWORD result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = static_cast<float>((from >> shift) & 0xFF);
        const float b = static_cast<float>((to >> shift) & 0xFF);
        result |= static_cast<DWORD>(a + (b - a) * t + 0.5f) << shift;
    }
    return result;
}

}  // namespace

ParticleEffect::ParticleEffect(const EmitterParams& params, KitRandom* random, bool yDown)
    : m_params(params), m_random(random), m_yDown(yDown) {}

void ParticleEffect::SetState(int state) {
    switch (state) {
    case MAGIC_STATE_STOP:
        m_particles.clear();
        m_state = MAGIC_STATE_STOP;
        break;
    case MAGIC_STATE_UPDATE:
        m_particles.clear();
        m_time = 0.0f;
        m_pending = 0.0f;
        m_state = MAGIC_STATE_UPDATE;
        break;
    case MAGIC_STATE_INTERRUPT:
        if (m_state == MAGIC_STATE_UPDATE) m_state = MAGIC_STATE_INTERRUPT;
        break;
    default:
        break;
    }
}

void ParticleEffect::SetPosition(float x, float y) {
    const float dx = x - m_x;
    const float dy = y - m_y;
    for (Particle& p : m_particles) {
        p.x += dx;
        p.y += dy;
    }
    Move(x, y);
}

void ParticleEffect::Move(float x, float y) {
    m_x = x;
    m_y = y;
}

void ParticleEffect::Update(double milliseconds) {
    // The negated test turns away NaN along with zero and negative steps.
    if (m_state == MAGIC_STATE_STOP || !(milliseconds > 0.0)) return;
    const float seconds = static_cast<float>(std::min(milliseconds / 1000.0, kLongestStepSeconds));
    // Runs before the births, so a newborn is first drawn at age 0 and the dead have already made
    // room under the maximum.
    Advance(seconds);
    if (m_state == MAGIC_STATE_UPDATE) {
        const float left = std::max(0.0f, m_params.duration - m_time);
        // A single play emits only up to its duration: with 0.1 s left, a step of 0.25 s at rate
        // 100 owes 10 particles, not 25.
        const float emitting = m_loop ? seconds : std::min(seconds, left);
        m_time += seconds;
        m_pending += m_params.rate * emitting;
        const float room = static_cast<float>(m_params.maxParticles - static_cast<int>(m_particles.size()));
        // With 2.7 owed and room for 10, 2 are born and 0.7 is carried over; with room for 1, 1 is
        // born and the rest is dropped.
        const float born = std::floor(std::min(m_pending, std::max(room, 0.0f)));
        Emit(static_cast<int>(born));
        // What the full effect could not take is not owed later.
        m_pending = born < std::floor(m_pending) ? 0.0f : m_pending - born;
        if (m_loop) {
            // A zero duration is left out because fmod by zero gives NaN.
            if (m_params.duration > 0.0f) m_time = std::fmod(m_time, m_params.duration);
        } else if (m_time >= m_params.duration) {
            m_state = MAGIC_STATE_INTERRUPT;
        }
    }
    if (m_state == MAGIC_STATE_INTERRUPT && m_particles.empty()) m_state = MAGIC_STATE_STOP;
}

void ParticleEffect::Emit(int count) {
    // Makes both axis settings look alike: at 90 degrees vy is +speed with y down and -speed with
    // y up, down the screen either way.
    const float up = m_yDown ? 1.0f : -1.0f;
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.x = m_x + m_random->Float(-0.5f, 0.5f) * m_params.areaWidth;
        p.y = m_y + m_random->Float(-0.5f, 0.5f) * m_params.areaHeight;
        const float half = m_params.spread * 0.5f;
        const float angle = (m_params.direction + m_random->Float(-half, half)) * kRadiansPerDegree;
        const float speed = m_random->Float(m_params.speedMin, m_params.speedMax);
        p.vx = std::cos(angle) * speed;
        p.vy = std::sin(angle) * speed * up;
        p.age = 0.0f;
        p.life = m_random->Float(m_params.lifeMin, m_params.lifeMax);
        p.angle = 0.0f;
        p.spin = m_random->Float(m_params.spinMin, m_params.spinMax) * kRadiansPerDegree;
        m_particles.push_back(p);
    }
}

void ParticleEffect::Advance(float seconds) {
    const float gx = m_params.gravityX * seconds;
    const float gy = m_params.gravityY * seconds * (m_yDown ? 1.0f : -1.0f);
    // Packs the survivors to the front in birth order; `kept` never passes `i`, so no unread
    // particle is overwritten. Survivors have age below life, which keeps the fraction in Render
    // under 1.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        Particle p = m_particles[i];
        p.age += seconds;
        if (p.age >= p.life) continue;
        p.vx += gx;
        p.vy += gy;
        p.x += p.vx * seconds;
        p.y += p.vy * seconds;
        p.angle = std::fmod(p.angle + p.spin * seconds, 6.2831853f);
        m_particles[kept++] = p;
    }
    m_particles.resize(kept);
}

void ParticleEffect::Render(HGE* engine, const AtlasFrame& frame) const {
    if (engine == nullptr || m_particles.empty()) return;
    hgeQuad quad;
    quad.tex = frame.texture;
    quad.blend = m_params.additive ? (BLEND_COLORADD | BLEND_ALPHAADD | BLEND_NOZWRITE) : BLEND_DEFAULT;
    // These four arrays list the corners in one shared order; change them together or the picture
    // is twisted.
    const float u[4] = {frame.u0, frame.u1, frame.u1, frame.u0};
    const float v[4] = {frame.v0, frame.v0, frame.v1, frame.v1};
    const float cornerX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    const float cornerY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    for (const Particle& p : m_particles) {
        const float t = p.age / p.life;
        const float half = 0.5f * (m_params.sizeStart + (m_params.sizeEnd - m_params.sizeStart) * t);
        const DWORD color = Mix(m_params.colorStart, m_params.colorEnd, t);
        const float c = std::cos(p.angle) * half;
        const float s = std::sin(p.angle) * half;
        for (int k = 0; k < 4; ++k) {
            hgeVertex& vertex = quad.v[k];
            vertex.x = p.x + cornerX[k] * c - cornerY[k] * s;
            vertex.y = p.y + cornerX[k] * s + cornerY[k] * c;
            vertex.z = 0.5f;
            vertex.col = color;
            vertex.tx = u[k];
            vertex.ty = v[k];
        }
        engine->Gfx_RenderQuad(&quad);
    }
}

int Magic_SetLoopMode(HM_EMITTER emitter, int mode) {
    if (emitter == nullptr || (mode != 0 && mode != 1)) return MAGIC_ERROR;
    emitter->SetLoop(mode == 1);
    return MAGIC_SUCCESS;
}
