// The control of kind "input": a one-line text field that takes typed
// characters while it has the keyboard focus, with a caret, an optional
// password mask, a key sound and a script function that may rewrite the
// text on every key.
#pragma once

#include <memory>

#include "gui_common_controls/acontrol.h"

class hgeFont;
class hgeSprite;

class Input : public AControl {
public:
    // The sprites, when given, are copied.
    Input(const std::string& name, int id, const hgeBoundingRect& rect, const hgeSprite* back,
          const hgeSprite* focus, hgeFont* font, const std::string& text, int sizeLimit);
    ~Input() override;

    void Draw() override;
    void Tick(float dt) override;
    void SetFocused(bool focused) override { m_focused = focused; }
    bool OnKey(int key, int chr) override;
    void Load(lua_State* L, const std::string& screenName, IControlHost* screen) override;
    void OnEvent(Event* event) override;

    // No size check and no callback.
    void SetString(const std::string& text) { m_text = text; }
    const std::string& GetString() const { return m_text; }
    bool IsFocused() const { return m_focused; }
    bool IsPassword() const { return m_password; }
    // What the field shows: the text or its mask, with the caret when due.
    std::string ShownText() const;

private:
    const FieldSpecs& KindKeys() const override;
    bool TakesClicks() const override { return true; }
    void PlayKeySound();
    void CallKeyCallback(int key);

    std::unique_ptr<hgeSprite> m_back;
    std::unique_ptr<hgeSprite> m_focus;
    hgeFont* m_font = nullptr;
    std::string m_text;
    int m_sizeLimit = 64;
    std::string m_handler;
    std::string m_onKey;
    bool m_focused = false;
    HEFFECT m_keySound = 0;
    float m_caretTimer = 0.0f;
    bool m_password = false;
};
