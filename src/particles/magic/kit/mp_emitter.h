// An emitter of the kit: a named effect of an effect file, with its picture
// in an atlas. Its library handle (GetEmitter) is what Magic_SetLoopMode
// takes.
#pragma once

#include "engine/hge.h"
#include "particles/magic/kit/particle_effect.h"

#include <memory>
#include <string>

class KitRandom;

class MP_Emitter {
public:
    MP_Emitter(HGE* engine, const std::string& name, const EmitterParams& params, KitRandom* random, bool yDown);

    // A copy in the same state, at the same place, with the same picture.
    std::unique_ptr<MP_Emitter> Duplicate() const;

    const std::string& GetEmitterName() const { return m_name; }
    const std::string& GetImageName() const { return m_image; }
    HM_EMITTER GetEmitter() { return &m_effect; }

    int GetState() const { return m_effect.GetState(); }
    void SetState(int state) { m_effect.SetState(state); }
    // Moves the whole effect: the source and its live particles.
    void SetPosition(float x, float y) { m_effect.SetPosition(x, y); }
    // Moves the source; with `withParticles` 0 the live particles stay.
    void Move(float x, float y, int withParticles);
    void GetPosition(float* x, float* y) const;
    void Update(double milliseconds) { m_effect.Update(milliseconds); }
    void Render() const { m_effect.Render(m_engine, m_frame); }

    void SetFrame(const AtlasFrame& frame) { m_frame = frame; }
    const AtlasFrame& GetFrame() const { return m_frame; }
    std::size_t ParticleCount() const { return m_effect.ParticleCount(); }

private:
    MP_Emitter(const MP_Emitter&) = default;

    HGE* m_engine;
    std::string m_name;
    std::string m_image;
    ParticleEffect m_effect;
    AtlasFrame m_frame;
};
