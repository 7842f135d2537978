// Text input and labels with their typing.
#include "controls_fixture.h"
#include "expect_failure.h"
#include "gui_common_controls/input.h"
#include "gui_common_controls/label.h"
#include "helpers/text/hgefont.h"

#include <gtest/gtest.h>

namespace {

class TextControls : public Controls_ {
protected:
    void SetUp() override {
        Controls_::SetUp();
        InitCommon(&engine());  // the key names
    }
    // One frame in which the key is pressed with that character.
    void Type(int key, int chr) {
        engine().key = key;
        engine().chr = chr;
        Frame();
        engine().key = engine().chr = 0;
    }
};

const char* const kUserScreen = R"(
g_user = { controls = {
    { kind = 'input', id = 'name', rect = {10, 10, 200, 30}, size_max = 3, on_key_click = 'Key',
      on_key_click_snd = 'click' },
    { kind = 'input', id = 'pass', rect = {10, 50, 200, 30}, is_password = true, on_key_click = 'Key' },
} }
keys = ''
function Key(name, text, key)
    keys = keys .. name .. ':' .. text .. ':' .. key .. ';'
    if text == 'xyz' then return 'rewritten' end
    return text
end
)";

TEST_F(TextControls, TypingGoesThroughTheScriptCallback) {
    OnScreen("g_user", kUserScreen);
    auto* name = Find<Input>("name");
    ASSERT_NE(name, nullptr);
    Click(20, 20);
    ASSERT_TRUE(name->IsFocused());
    ClickSounds();
    Type(HGEK_A, 'a');
    Type(HGEK_B, 'b');
    Type(HGEK_BACKSPACE, 0);
    Type(HGEK_APOSTROPHE, 0xE9);  // e acute in Windows-1252
    EXPECT_EQ(name->GetString(), "a\xE9");
    EXPECT_EQ(ClickSounds(), 4);
    engine().held = {HGEK_CTRL};
    Type(HGEK_V, 'v');  // Ctrl+V types nothing
    engine().held.clear();
    Type(HGEK_C, 'c');
    Type(HGEK_D, 'd');  // full at 3
    EXPECT_EQ(ClickSounds(), 1);
    EXPECT_EQ(Global("keys"),
              "name:a:HGEK_A;name:ab:HGEK_B;name:a:;name:a\xE9:HGEK_APOSTROPHE;name:a\xE9:HGEK_V;"
              "name:a\xE9" "c:HGEK_C;name:a\xE9" "c:HGEK_D;");
    for (int n = 0; n < 3; ++n) Type(HGEK_BACKSPACE, 0);
    Type(HGEK_BACKSPACE, 0);  // empty: no sound, the callback still hears it
    EXPECT_EQ(ClickSounds(), 3);
    EXPECT_EQ(name->GetString(), "");

    // The password field: masked, while the callback gets the real text and
    // its answer becomes the text, whatever its length.
    Run("keys = ''");
    auto* pass = Find<Input>("pass");
    Click(20, 60);
    ASSERT_TRUE(pass->IsFocused());
    EXPECT_FALSE(name->IsFocused());
    Type(HGEK_X, 'x');
    Type(HGEK_Y, 'y');
    EXPECT_EQ(pass->ShownText().substr(0, 2), "**");
    Type(HGEK_Z, 'z');
    EXPECT_EQ(Global("keys"), "pass:x:HGEK_X;pass:xy:HGEK_Y;pass:xyz:HGEK_Z;");
    EXPECT_EQ(pass->GetString(), "rewritten");
    EXPECT_EQ(pass->ShownText().substr(0, 9), "*********");

    Run("function Key() return {} end");
    ExpectFailure([&] { Type(HGEK_A, 'a'); },
                  "lua function 'Key' should return string. (on_key_click of control 'pass' on screen 'g_user')");
}

TEST_F(TextControls, CaretBlinksAtTheEndOfAFocusedField) {
    OnScreen("g_user", kUserScreen);
    auto* name = Find<Input>("name");
    name->SetString("ab");
    EXPECT_EQ(name->ShownText(), "ab");
    name->SetFocused(true);
    EXPECT_EQ(name->ShownText(), "ab|");
    name->Tick(0.75f);
    EXPECT_EQ(name->ShownText(), "ab");
    name->Tick(0.25f);  // a full second starts the cycle again
    EXPECT_EQ(name->ShownText(), "ab|");
}

TEST_F(TextControls, LabelTypesAtItsRateAndCallsItsFunctionAtTheEnd) {
    Run("typed = '' function Typed(name) typed = typed .. name .. ';' end "
        "function Say(name, text) return 'said ' .. text end");
    Build(R"({ { kind = 'label', id = 'intro', rect = {0, 0, 200, 50}, text = 'hello',
                 alignment = 'RIGHT', alignment_vert = 'BoTTom',
                 on_event = { event_names = {'SAY'}, handler = 'Say' } } })");
    auto* label = Find<Label>("intro");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetAlign(), HGETEXT_RIGHT | HGETEXT_BOTTOM);

    const std::string text(25, 'x');
    label->StartTyping(text, 500, 8, "Typed");
    label->Tick(0.25f);
    EXPECT_EQ(label->GetState(), Label::kWaiting);
    label->Tick(0.25f);
    EXPECT_EQ(label->GetState(), Label::kTyping);
    EXPECT_EQ(label->GetShownCount(), 0);
    for (int tick = 1; tick <= 24; ++tick) {
        label->Tick(0.125f);
        ASSERT_EQ(label->GetShownCount(), tick);
    }
    EXPECT_EQ(Global("typed"), "");
    label->Tick(0.125f);
    EXPECT_EQ(label->GetState(), Label::kFinished);
    EXPECT_EQ(Global("typed"), "intro;");

    // Set during typing: shown at once, and the end call never comes.
    label->StartTyping(text, 0, 8, "Typed");
    label->Tick(0.1f);
    label->SetString("now");
    for (int tick = 0; tick < 40; ++tick) label->Tick(0.125f);
    EXPECT_EQ(Global("typed"), "intro;");
    EXPECT_EQ(label->GetString(), "now");

    // No rate never finishes a text; an empty text finishes after the delay.
    label->StartTyping(text, 0, 0, "Typed");
    for (int tick = 0; tick < 10; ++tick) label->Tick(1.0f);
    EXPECT_EQ(label->GetState(), Label::kTyping);
    EXPECT_EQ(label->GetShownCount(), 0);
    label->StartTyping("", 100, 0, "Typed");
    label->Tick(0.1f);
    label->Tick(0.0f);
    EXPECT_EQ(Global("typed"), "intro;intro;");

    FireEvent("SAY", "hi");  // the text only: the typing goes on
    EXPECT_EQ(label->GetString(), "said hi");
    ExpectFailure([&] { label->SetFont(nullptr); }, "Assert error: Font is NULL font != NULL");
}

}  // namespace
