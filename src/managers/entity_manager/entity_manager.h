// The scene object: a name, a property list and a drawing strategy that
// holds the transform and the drawable (nothing, a sprite, a frame
// animation, a multi-sequence animation or a particle system) and draws,
// updates and hit-tests it.
#pragma once

#include "engine/hge.h"
#include "event_system.h"
#include "helpers/values/hgevector.h"
#include "lua_support/table_keys.h"
#include "object.h"

#include <lua.hpp>

#include <map>
#include <memory>
#include <string>

class hgeSprite;
class hgeAnimation;
class hgeParticleSystem;
class hgeFont;
class AnimationEx;
class MagicParticles;

class Entity : public Object, public IEventListener {
public:
    class AEntityStategy;
    class NoneStrategy;
    class SpriteStrategy;
    class AnimationStrategy;
    class AnimationExStrategy;
    class ParticlesStrategy;
    class MagicParticlesStrategy;

    Entity();
    ~Entity() override;

    // Both do nothing while the entity is suspended.
    virtual bool Update(float dt);
    virtual void Render();
    virtual void SetSuspended(bool suspended) { m_suspended = suspended; }
    virtual bool HitTest(float x, float y);
    // Items override it to take clicks.
    virtual bool Click(float x, float y, bool);
    void OnEvent(Event*) override {}

    void SetPosition(float x, float y);
    void SetRotation(float radians);
    void SetScale(float scale);
    void SetLayer(int layer);
    void SetColor(DWORD color);
    void SetFlip(bool flipX, bool flipY, bool flipHotSpot);
    void SetHotSpot(float x, float y);
    hgeVector GetPosition() const;
    float GetRotation() const;
    float GetScale() const;
    int GetLayer() const;
    DWORD GetColor() const;
    hgeSprite* GetSprite();
    hgeAnimation* GetAnimation();
    AnimationEx* GetAnimationEx();
    hgeParticleSystem* GetParticles();
    MagicParticles GetMagicParticles();
    void GetFlip(bool* flipX, bool* flipY);
    hgeVector GetHotSpot();
    bool IsSuspended() const { return m_suspended; }

    // Each switch keeps position, rotation, scale and layer; colour, font and
    // text start afresh. References from the getters above become invalid.
    void ClearStrategy();
    // Copies the sprite (an empty untextured one for null) and gives it the
    // old strategy's hot spot.
    void SetSprite(const hgeSprite* sprite);
    // Copies and starts the animation.
    void SetAnimation(const hgeAnimation* animation);
    // Takes the animation and plays it.
    void SetAnimationEx(const std::shared_ptr<AnimationEx>& animation);
    // Copies and starts the system (none for null).
    void SetParticles(const hgeParticleSystem* particles);
    // Takes a copy of the handle; the source moves to the position.
    void SetMagicParticles(const MagicParticles& particles);

    // Fills the entity from the entity table on the stack top, which stays there.
    void LoadFromLua(lua_State* L, const std::string& screenName);
    // The keys LoadFromLua reads: owners whose tables hold only an entity
    // warn about the others.
    static const FieldSpecs& TableKeys();
    // Stores the pairs of the table's "properties", when it is a table.
    void LoadProperties(lua_State* L);
    const std::map<std::string, std::string>& GetProperties() const { return m_properties; }

private:
    // The effect an entity table names: a looping copy at "position", stopped
    // when "stop_on_load" asks; no font or text.
    void LoadMagicParticles(lua_State* L, const std::string& name);
    void Install(const std::shared_ptr<AEntityStategy>& strategy);

    std::shared_ptr<AEntityStategy> m_strategy;
    std::map<std::string, std::string> m_properties;
    bool m_suspended = false;
};

// The transform and text shared by every strategy; each kind adds its
// drawable.
class Entity::AEntityStategy {
public:
    AEntityStategy() = default;
    AEntityStategy(const AEntityStategy&) = delete;
    AEntityStategy& operator=(const AEntityStategy&) = delete;

    virtual void SetPosition(float x, float y) { m_position = hgeVector(x, y); }
    virtual void SetRotation(float radians) { m_rotation = radians; }
    virtual void SetScale(float scale) { m_scale = scale; }
    virtual void SetLayer(int layer) { m_layer = layer; }
    virtual void SetColor(DWORD color) { m_color = color; }
    virtual hgeVector GetPosition() const { return m_position; }
    virtual float GetRotation() const { return m_rotation; }
    virtual float GetScale() const { return m_scale; }
    virtual int GetLayer() const { return m_layer; }
    virtual DWORD GetColor() const { return m_color; }
    virtual void SetFlip(bool flipX, bool flipY, bool flipHotSpot) = 0;
    virtual void SetHotSpot(float x, float y) = 0;
    virtual void Update(float dt) = 0;
    virtual void Render() = 0;
    virtual hgeSprite* GetSprite() = 0;
    virtual hgeAnimation* GetAnimation() = 0;
    virtual AnimationEx* GetAnimationEx() = 0;
    virtual hgeParticleSystem* GetParticles() = 0;
    // Only a magic-particles strategy has a handle; the others refuse.
    virtual MagicParticles GetMagicParticles();
    virtual void GetFlip(bool* flipX, bool* flipY) = 0;
    virtual hgeVector GetHotSpot() = 0;
    virtual bool HitTest(float x, float y) = 0;
    virtual ~AEntityStategy() = default;

    // A null font keeps the one set before. The font is the resource
    // manager's, never destroyed here.
    void SetFont(hgeFont* font) {
        if (font != nullptr) m_font = font;
    }
    hgeFont* GetFont() const { return m_font; }
    void SetText(const std::string& text) { m_text = text; }
    const std::string& GetText() const { return m_text; }

protected:
    // The text, centred on the position, unscaled and unrotated.
    void RenderText();
    // Tints the sprite (or animation frame), draws it with the transform,
    // then the text.
    void RenderSprite(hgeSprite& sprite);
    static hgeVector HotSpotOf(const hgeSprite& sprite);

    hgeVector m_position{0, 0};
    float m_scale = 1.0f;
    float m_rotation = 0.0f;
    int m_layer = 0;
    hgeFont* m_font = nullptr;
    std::string m_text;
    DWORD m_color = 0xFFFFFFFF;
};
