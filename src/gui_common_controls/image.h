// The control of kind "image": one sprite stretched over the control, which
// can blink a number of times and scroll its texture inside the rectangle.
#pragma once

#include <memory>

#include "gui_common_controls/acontrol.h"

class hgeSprite;

class Image : public AControl {
public:
    // The sprite, when given, is copied.
    Image(const std::string& name, int id, const hgeBoundingRect& rect, const hgeSprite* sprite);
    ~Image() override;

    void Draw() override;
    void Tick(float dt) override;
    void Load(lua_State* L, const std::string& screenName, IControlHost* screen) override;
    void OnEvent(Event* event) override;

    // The sprite of the resource manager by that name; "" or an unknown name
    // removes the picture.
    void SetSprite(const std::string& name);
    const std::string& GetSprite() const { return m_spriteName; }
    // A copy of the sprite (none for null); the name is kept.
    void ReplaceSprite(const hgeSprite* sprite);
    // Blinks `blinks` times over `duration` seconds and ends as `endMode`
    // says ("hide", "show", or as visible as it started).
    void SetBlink(float duration, float blinks, const std::string& endMode);
    // Scrolls the texture at `speed` pixels per second; window and start are
    // in texture coordinates. Three zero vectors stop it.
    void StartScroll(const hgeVector& window, const hgeVector& speed, const hgeVector& start);
    // The texture coordinates drawn while scrolling.
    const hgeVector& GetTextureStart() const { return m_texture0; }
    const hgeVector& GetTextureEnd() const { return m_texture1; }
    bool IsScrolling() const { return m_scrolling; }

private:
    const FieldSpecs& KindKeys() const override;
    void UpdateBlink(float dt);
    void UpdateScroll(float dt);

    std::string m_spriteName;
    std::unique_ptr<hgeSprite> m_sprite;
    std::string m_handler;
    float m_blinkDuration = 0.0f;
    float m_blinkTime = -1.0f;
    float m_blinks = 1.0f;
    float m_blinkEnd = 0.0f;
    float m_blinkStart = 0.0f;
    float m_blinkSpeed = 1.0f;
    std::string m_blinkEndMode;
    hgeVector m_scrollWindow;
    hgeVector m_scrollSpeed;
    hgeVector m_scrollStart;
    float m_scrollTime = 0.0f;
    hgeVector m_scrollPhase;
    bool m_scrolling = false;
    hgeVector m_texture0;
    hgeVector m_texture1;
};
