// The drawing strategies of an entity, one per kind of drawable.
#pragma once

#include "managers/entity_manager/entity_manager.h"
#include "particles/magic/magic_particle_manager.h"

#include <memory>

// Stands in for an entity with no drawable: the setters, Update and Render do nothing, the
// drawable getters give null and no point is a hit. A caller can use the strategy without checking
// which kind it has, but must test the pointers it gets back.
class Entity::NoneStrategy : public Entity::AEntityStategy {
public:
    void SetFlip(bool, bool, bool) override {}
    void SetHotSpot(float, float) override {}
    void Update(float) override {}
    void Render() override {}
    hgeSprite* GetSprite() override { return nullptr; }
    hgeAnimation* GetAnimation() override { return nullptr; }
    AnimationEx* GetAnimationEx() override { return nullptr; }
    hgeParticleSystem* GetParticles() override { return nullptr; }
    // Writes neither flag, so the caller has to give both a value before the call.
    void GetFlip(bool*, bool*) override {}
    hgeVector GetHotSpot() override { return hgeVector(0, 0); }
    bool HitTest(float, float) override { return false; }
};

// Draws a still picture, so Update has nothing to count. SetPosition is not overridden here; in
// this header only the two particle kinds do that, because their emitters keep a position of their
// own beside the entity's.
class Entity::SpriteStrategy : public Entity::AEntityStategy {
public:
    explicit SpriteStrategy(const hgeSprite* sprite);
    ~SpriteStrategy() override;

    void SetFlip(bool flipX, bool flipY, bool flipHotSpot) override;
    void SetHotSpot(float x, float y) override;
    void Update(float) override {}
    void Render() override;
    // Lends the sprite: the strategy goes on owning it, so the pointer must not be deleted or kept
    // longer than the strategy.
    hgeSprite* GetSprite() override { return m_sprite.get(); }
    hgeAnimation* GetAnimation() override;
    AnimationEx* GetAnimationEx() override;
    hgeParticleSystem* GetParticles() override;
    void GetFlip(bool* flipX, bool* flipY) override;
    hgeVector GetHotSpot() override;
    bool HitTest(float x, float y) override;

private:
    // Sole ownership, which also makes the strategy impossible to copy.
    std::unique_ptr<hgeSprite> m_sprite;
};

// Draws an hgeAnimation. Unlike the sprite kind it has a real Update, so the entity has to pass
// the time steps on to it.
class Entity::AnimationStrategy : public Entity::AEntityStategy {
public:
    explicit AnimationStrategy(const hgeAnimation& animation);
    ~AnimationStrategy() override;

    void SetFlip(bool flipX, bool flipY, bool flipHotSpot) override;
    void SetHotSpot(float x, float y) override;
    void Update(float dt) override;
    void Render() override;
    hgeSprite* GetSprite() override;
    // A plain pointer adds no share to the ownership, so it must not be kept longer than the
    // strategy.
    hgeAnimation* GetAnimation() override { return m_animation.get(); }
    AnimationEx* GetAnimationEx() override;
    hgeParticleSystem* GetParticles() override;
    void GetFlip(bool* flipX, bool* flipY) override;
    hgeVector GetHotSpot() override;
    bool HitTest(float x, float y) override;

private:
    // The constructor gets a const reference, so no ownership comes in with the argument.
    std::shared_ptr<hgeAnimation> m_animation;
};

// Draws an AnimationEx. It comes in as a shared pointer, so the caller may keep its own share of
// the object it passes.
class Entity::AnimationExStrategy : public Entity::AEntityStategy {
public:
    // Plays the animation.
    explicit AnimationExStrategy(const std::shared_ptr<AnimationEx>& animation);
    ~AnimationExStrategy() override;

    void SetFlip(bool, bool, bool) override;
    void SetHotSpot(float, float) override;
    void Update(float dt) override;
    void Render() override;
    hgeSprite* GetSprite() override;
    hgeAnimation* GetAnimation() override;
    AnimationEx* GetAnimationEx() override { return m_animation.get(); }
    hgeParticleSystem* GetParticles() override;
    void GetFlip(bool*, bool*) override;
    hgeVector GetHotSpot() override;
    bool HitTest(float x, float y) override;

private:
    // One share of the animation, which lives on while another holder remains.
    std::shared_ptr<AnimationEx> m_animation;
};

// Draws an hgeParticleSystem of its own. Whatever uses the system has to allow for there being
// none, which is the case after construction from null.
class Entity::ParticlesStrategy : public Entity::AEntityStategy {
public:
    // Copies and starts the system; none for null.
    explicit ParticlesStrategy(const hgeParticleSystem* particles);
    ~ParticlesStrategy() override;

    // Moves the emitter and its live particles too.
    void SetPosition(float x, float y) override;
    void SetFlip(bool, bool, bool) override;
    void SetHotSpot(float, float) override;
    // Pulls an emitter moved elsewhere back to the position, then ticks.
    void Update(float dt) override;
    void Render() override;
    hgeSprite* GetSprite() override;
    hgeAnimation* GetAnimation() override;
    AnimationEx* GetAnimationEx() override;
    // Null when the strategy was built from null, so test the result before use.
    hgeParticleSystem* GetParticles() override { return m_particles.get(); }
    void GetFlip(bool*, bool*) override;
    hgeVector GetHotSpot() override;
    // Particles offer no area to hit, so no point counts as inside.
    bool HitTest(float, float) override { return false; }

private:
    std::unique_ptr<hgeParticleSystem> m_particles;
};

// Draws an effect of the magic particle manager through a handle. Flip and hot spot do not apply
// to it: their setters are empty and GetFlip leaves the caller's flags as they were.
class Entity::MagicParticlesStrategy : public Entity::AEntityStategy {
public:
    // Takes the handle's emitter copy, released with the strategy.
    explicit MagicParticlesStrategy(const MagicParticles& particles) : m_particles(particles) {}
    // Ends the emitter copy's life, so a handle got from GetMagicParticles must not be used after
    // this.
    ~MagicParticlesStrategy() override;
    // A second strategy on the same handle would release the same emitter copy twice. With the
    // copy operations declared, the compiler adds no move operations either.
    MagicParticlesStrategy(const MagicParticlesStrategy&) = delete;
    MagicParticlesStrategy& operator=(const MagicParticlesStrategy&) = delete;

    // Moves the effect's source too; its live particles stay.
    void SetPosition(float x, float y) override;
    void SetFlip(bool, bool, bool) override {}
    void SetHotSpot(float, float) override {}
    void Update(float dt) override { m_particles.Update(dt); }
    // The effect alone: this kind draws no text.
    void Render() override { m_particles.Render(); }
    hgeSprite* GetSprite() override { return nullptr; }
    hgeAnimation* GetAnimation() override { return nullptr; }
    AnimationEx* GetAnimationEx() override { return nullptr; }
    hgeParticleSystem* GetParticles() override { return nullptr; }
    // Gives the handle by value; the emitter copy behind it still belongs to the strategy.
    MagicParticles GetMagicParticles() override { return m_particles; }
    void GetFlip(bool*, bool*) override {}
    hgeVector GetHotSpot() override;
    bool HitTest(float, float) override { return false; }

private:
    MagicParticles m_particles;
};
