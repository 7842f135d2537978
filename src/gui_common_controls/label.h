// The control of kind "label": a text in a bitmap font, wrapped and aligned
// in its rectangle, that can type itself out character by character and then
// call a script function.
#pragma once

#include "gui_common_controls/acontrol.h"

class hgeFont;

class Label : public AControl {
public:
    enum TypingState { kFinished = 0, kWaiting = 1, kTyping = 2 };

    Label();

    void Tick(float dt) override;
    void Draw() override;
    void Load(lua_State* L, const std::string& screenName, IControlHost* screen) override;
    void OnEvent(Event* event) override;

    // Shows the whole text at once; a typing in progress ends without its call.
    void SetString(const std::string& text);
    const std::string& GetString() const { return m_text; }
    // Fails for a null font.
    void SetFont(hgeFont* font);
    // The font's alignment bits.
    void SetAlign(int bits) { m_alignment = bits; }
    int GetAlign() const { return m_alignment; }
    int GetState() const { return m_state; }
    // Types the text out after `delayMs` at `perSecond` characters a second,
    // then calls the global script function `onEnd` (none for "").
    void StartTyping(const std::string& text, float delayMs, float perSecond, const std::string& onEnd);
    int GetShownCount() const { return m_shown; }

private:
    const FieldSpecs& KindKeys() const override;
    // Warns about a word of an alignment field that is none of `words`.
    void WarnAboutAlignment(const char* field, const std::string& word, const char* words) const;
    hgeFont* m_font = nullptr;
    std::string m_text;
    std::string m_handler;
    int m_alignment = 2;
    int m_state = kFinished;
    float m_delay = 0.0f;
    float m_perSecond = 0.0f;
    int m_shown = 0;
    float m_typingTime = 0.0f;
    std::string m_onEnd;
};
