/*
 * Ties a particle effect to its names and atlas frame, and passes calls on to the effect.
 */
#include "particles/magic/kit/mp_emitter.h"

MP_Emitter::MP_Emitter(HGE* engine, const std::string& name, const EmitterParams& params, KitRandom* random,
                       bool yDown)
    : m_engine(engine), m_name(name), m_image(params.image), m_effect(params, random, yDown) {}

// The copy constructor is private, so make_unique could not reach it.
std::unique_ptr<MP_Emitter> MP_Emitter::Duplicate() const { return std::unique_ptr<MP_Emitter>(new MP_Emitter(*this)); }

void MP_Emitter::Move(float x, float y, int withParticles) {
    // Any value but 0 carries the live particles along with the source.
    if (withParticles != 0) {
        m_effect.SetPosition(x, y);
    } else {
        m_effect.Move(x, y);
    }
}

void MP_Emitter::GetPosition(float* x, float* y) const {
    *x = m_effect.GetX();
    *y = m_effect.GetY();
}
