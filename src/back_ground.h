// A screen's background: one optional sprite, an optional cross-fade over a
// cyclic list of sprites chosen by a fractional index, and scene entities.
#pragma once

#include "engine/hge.h"
#include "helpers/values/hgecolor.h"
#include "helpers/values/hgevector.h"
#include "object.h"

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

class Entity;
class hgeSprite;

// What scripts change on a screen's background at run time.
class IBackGround {
public:
    virtual void SetSprite(hgeSprite* sprite) = 0;
    virtual void SetColor(float a, float r, float g, float b) = 0;
    virtual hgeFloatColor GetColor() = 0;
    virtual void SetCurrentSpritesIndex(float index) = 0;
    virtual float GetCurrentSpritesIndex() = 0;

protected:
    ~IBackGround() = default;
};

class BackGround : public Object, public IBackGround {
public:
    // Reads the field `fieldName` of the screen table on the stack top; a
    // missing field gives an empty background.
    BackGround(HGE* hge, lua_State* L, const std::string& fieldName, const std::string& screenName);
    ~BackGround() override;

    void Update(float dt);
    void Render();

    // The background draws copies of the resource manager's sprites, so the
    // cross-fade's alphas stay its own and other screens' sprites keep theirs.
    void SetSprite(hgeSprite* sprite) override;
    // Stored only; nothing draws with it.
    void SetColor(float a, float r, float g, float b) override;
    hgeFloatColor GetColor() override { return hgeFloatColor(m_color); }
    // Sets the alphas of the two neighbouring sprites of the cross-fade.
    void SetCurrentSpritesIndex(float index) override;
    float GetCurrentSpritesIndex() override { return m_currentSpritesIndex; }

    const std::vector<std::shared_ptr<Entity>>& GetParts() const { return m_parts; }

private:
    void LoadParts(lua_State* L, const std::string& screenName);
    void LoadInterpolation(lua_State* L, const std::string& screenName);

    std::vector<std::shared_ptr<Entity>> m_parts;
    std::unique_ptr<hgeSprite> m_sprite;
    // Copies of the listed sprites followed by the first once more.
    std::vector<std::unique_ptr<hgeSprite>> m_interpolationSprites;
    float m_currentSpritesIndex = 0.0f;
    hgeVector m_position;
    DWORD m_color = 0;
    HGE* m_hge;
    // The id of the screen whose background this is, for failure texts.
    std::string m_screenName;
};
