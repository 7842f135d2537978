// Input: the key table, characters, per-frame edges and events, and scripted
// input driving the headless main loop.
#include "engine_fixture.h"

#include "engine/input/clipboard.h"
#include "engine/input/input.h"
#include "engine/input/key_table.h"
#include "engine/input/windows_1252.h"
#include "engine/window/sdl/sdl_input_events.h"
#include "engine/window/sdl/sdl_key_table.h"
#include "engine/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::Input;

// The keycode and the scancode go in together, and the expected numbers are Windows virtual-key
// codes. Left and right Shift, Ctrl and Alt collapse into 16, 17 and 18, and both Enter keys give
// 13, so the code alone does not tell them apart. A key without a mapping gives 0, as volume up
// does here.
TEST(KeyTable, SdlKeysGiveWindowsVirtualKeys) {
    struct Case {
        SDL_Keycode key;
        SDL_Scancode scancode;
        int vk;
    };
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 65}, {SDLK_z, SDL_SCANCODE_Z, 90},
        {SDLK_q, SDL_SCANCODE_A, 81},   // AZERTY: the layout's letter wins
        {SDLK_0, SDL_SCANCODE_0, 48}, {SDLK_9, SDL_SCANCODE_9, 57},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8}, {SDLK_TAB, SDL_SCANCODE_TAB, 9},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 13}, {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16}, {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17}, {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
        {SDLK_LALT, SDL_SCANCODE_LALT, 18}, {SDLK_RALT, SDL_SCANCODE_RALT, 18},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27}, {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 33}, {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 34},
        {SDLK_END, SDL_SCANCODE_END, 35}, {SDLK_HOME, SDL_SCANCODE_HOME, 36},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37}, {SDLK_UP, SDL_SCANCODE_UP, 38},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39}, {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, 45}, {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},
        {SDLK_F1, SDL_SCANCODE_F1, 112}, {SDLK_F12, SDL_SCANCODE_F12, 123},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 186}, {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 187},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, 188}, {SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 190}, {SDLK_SLASH, SDL_SCANCODE_SLASH, 191},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 192}, {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 219},
        {SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 221},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 222}, {SDLK_KP_5, SDL_SCANCODE_KP_5, 0x65},
        {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::VirtualKeyFromSdl(c.key, c.scancode), c.vk) << c.vk;
}

TEST(KeyTable, ScriptNames) {
    EXPECT_EQ(engine::VirtualKeyFromName("a"), HGEK_A);
    // A lone digit names the key with that digit, not the code 7. Longer numbers such as 192 or
    // 0x41 are taken as codes, and letter case does not matter in names.
    EXPECT_EQ(engine::VirtualKeyFromName("7"), HGEK_7);
    EXPECT_EQ(engine::VirtualKeyFromName("f11"), HGEK_F11);
    EXPECT_EQ(engine::VirtualKeyFromName("Enter"), HGEK_ENTER);
    EXPECT_EQ(engine::VirtualKeyFromName("LBUTTON"), HGEK_LBUTTON);
    EXPECT_EQ(engine::VirtualKeyFromName("192"), HGEK_GRAVE);
    EXPECT_EQ(engine::VirtualKeyFromName("0x41"), HGEK_A);
    EXPECT_EQ(engine::VirtualKeyFromName("F13"), 0);
    // Codes end at 255, so 300 gives 0, the same answer as an unknown name.
    EXPECT_EQ(engine::VirtualKeyFromName("300"), 0);
    EXPECT_EQ(engine::VirtualKeyFromName("nokey"), 0);
}

TEST(Windows1252, ConvertsUtf8AndDropsTheRest) {
    EXPECT_EQ(engine::Utf8ToWindows1252("aZ ~"), "aZ ~");
    // From U+00A0 to U+00FF the Windows-1252 byte equals the code point: C3 A9 decodes to U+00E9
    // and comes out as E9.
    EXPECT_EQ(engine::Utf8ToWindows1252("\xC3\xA9\xC3\xBF\xC2\xA0"), "\xE9\xFF\xA0");          // é ÿ nbsp
    // The range 80 to 9F needs a table, since code point and byte differ there: U+20AC becomes 80
    // and U+2014 becomes 97.
    EXPECT_EQ(engine::Utf8ToWindows1252("\xE2\x82\xAC\xE2\x80\x94\xC5\x93"), "\x80\x97\x9C");   // € — œ
    EXPECT_EQ(engine::Utf8ToWindows1252("\xE4\xB8\xADx\xF0\x9F\x98\x80"), "x");   // CJK and emoji dropped
    // The literals are split because a hex escape swallows the hex digits after it: \xC3a would be
    // one escape, not the byte C3 and the letter a. A lead byte without its continuation and a
    // stray continuation byte vanish, while the letters beside them stay.
    EXPECT_EQ(engine::Utf8ToWindows1252("\xC3" "a\x80" "b"), "ab");                // broken sequences
    // Overlong forms of "/", NUL and "é" are no characters.
    EXPECT_EQ(engine::Utf8ToWindows1252("a\xC0\xAF" "b\xE0\x80\xAF" "c\xC0\x80" "d\xF0\x80\x83\xA9"), "abcd");
}

TEST(Clipboard, TextComesAsWindows1252WithCrLfLineEnds) {
    EXPECT_EQ(engine::ClipboardToWindowsText("print(1)\nx"), "print(1)\r\nx");
    // A CRLF already there is kept and just the bare LF gains a carriage return; replacing blindly
    // would give two carriage returns in the first line end.
    EXPECT_EQ(engine::ClipboardToWindowsText("a\r\nb\n"), "a\r\nb\r\n");
    EXPECT_EQ(engine::ClipboardToWindowsText("\n\xC3\xA9"), "\r\n\xE9");
    EXPECT_EQ(engine::ClipboardToWindowsText(""), "");
}

// These tests play the part of the main loop: NewFrame opens a frame, Feed or a direct call on
// In() brings input in, and the Input_ calls of hge_ read it as a game would. Input fed without a
// NewFrame joins the frame already open, which matters because a frame takes one key press and
// lets later ones wait.
class InputTest : public StartedEngineTest {
protected:
    Input& In() { return *eng_->GetInput(); }
    // One event as the real window hands it on.
    void Feed(const SDL_Event& e) { engine::TranslateInputEvent(e, *eng_->GetWindow(), In()); }

    // The event is zeroed first, so its modifier field says nothing is held. A test that wants
    // Ctrl or Shift down has to feed that key's own press.
    static SDL_Event Key(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat;
        return e;
    }

    static SDL_Event Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // SDL 2 keeps the text in a small fixed array inside the event, and SDL_strlcpy cuts what
        // does not fit, so test strings must stay short.
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        return e;
    }

    // Takes the frame's events until none is left. This also clears the frame's key, character and
    // wheel, so read Input_GetKey and its kin before calling it.
    std::vector<hgeInputEvent> Drain() {
        std::vector<hgeInputEvent> out;
        hgeInputEvent e;
        while (hge_->Input_GetEvent(&e)) out.push_back(e);
        return out;
    }
};

TEST_F(InputTest, EdgesLastOneFrameAndStateLastsWhileHeld) {
    In().NewFrame();
    Feed(Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A));
    EXPECT_TRUE(hge_->Input_KeyDown(HGEK_A));
    EXPECT_TRUE(hge_->Input_GetKeyState(HGEK_A));
    EXPECT_FALSE(hge_->Input_KeyUp(HGEK_A));
    EXPECT_EQ(hge_->Input_GetKey(), HGEK_A);

    // The press is an edge and goes with its frame, while the held state stays until a release
    // arrives. Input_GetKey is per frame too and falls back to 0.
    In().NewFrame();
    EXPECT_FALSE(hge_->Input_KeyDown(HGEK_A));
    EXPECT_TRUE(hge_->Input_GetKeyState(HGEK_A));
    EXPECT_EQ(hge_->Input_GetKey(), 0);
    // Auto-repeat: the key again, but no new press.
    Feed(Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, true));
    EXPECT_EQ(hge_->Input_GetKey(), HGEK_A);
    EXPECT_FALSE(hge_->Input_KeyDown(HGEK_A));
    hgeInputEvent e;
    // The press from the first frame was never read, yet the first event here is the repeat:
    // NewFrame throws away events left over from the frame before.
    ASSERT_TRUE(hge_->Input_GetEvent(&e));
    EXPECT_EQ(e.type, INPUT_KEYDOWN);
    EXPECT_TRUE(e.flags & HGEINP_REPEAT);

    In().NewFrame();
    Feed(Key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A));
    EXPECT_TRUE(hge_->Input_KeyUp(HGEK_A));
    EXPECT_FALSE(hge_->Input_GetKeyState(HGEK_A));
    // Valid codes run from 1 to 255. Anything else must read as not pressed instead of reaching
    // outside the key state.
    for (int bad : {0, -1, 256, 1000}) {
        EXPECT_FALSE(hge_->Input_KeyDown(bad));
        EXPECT_FALSE(hge_->Input_GetKeyState(bad));
    }
}

TEST_F(InputTest, CharactersFollowWindows) {
    struct Case {
        std::vector<SDL_Event> events;
        int chr;
        bool ctrl = false;
    };
    // Printable characters come from the text event, converted to Windows-1252, so the euro sign
    // is 0x80. Backspace, Tab, Enter and Escape have characters of their own and need no text
    // event. Ctrl+C gives 3, the place of C in the alphabet, although the text event says "c". F5
    // and Left have no character and give 0.
    const Case cases[] = {
        {{Key(SDL_KEYDOWN, SDLK_e, SDL_SCANCODE_E), Text("\xC3\xA9")}, 0xE9},
        {{Key(SDL_KEYDOWN, SDLK_e, SDL_SCANCODE_E), Text("\xE2\x82\xAC")}, 0x80},
        {{Key(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE)}, 8},
        {{Key(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB)}, 9},
        {{Key(SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER)}, 13},
        {{Key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)}, 27},
        {{Key(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C), Text("c")}, 3, true},   // with Ctrl held
        {{Key(SDL_KEYDOWN, SDLK_F5, SDL_SCANCODE_F5)}, 0},
        {{Key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT)}, 0},
    };
    for (const Case& c : cases) {
        if (c.ctrl) {
            // Ctrl gets a frame of its own. In the same frame as C it would be the one key press
            // taken, and C would wait for the next frame.
            In().NewFrame();
            Feed(Key(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL));
        }
        In().NewFrame();
        for (const SDL_Event& e : c.events) Feed(e);
        EXPECT_EQ(hge_->Input_GetChar(), c.chr);
        const auto events = Drain();
        // The ASSERT guards the call to back() below, which is undefined on an empty vector.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().chr, c.chr) << "the character rides on its key's event";
        // Ctrl has to be up again before the next case, or it would still be held there. In the
        // cases that never pressed it the release changes nothing they check.
        Feed(Key(SDL_KEYUP, SDLK_LCTRL, SDL_SCANCODE_LCTRL));
    }
}

// Text can arrive with no key press before it, for instance from an input method. The event then
// carries the key code 0xE7, which Windows calls VK_PACKET, so the character still has an event to
// ride on.
TEST_F(InputTest, ACharacterWithoutAKeyComesAsThePacketKey) {
    In().NewFrame();
    Feed(Text("\xC3\xA9"));
    EXPECT_EQ(hge_->Input_GetKey(), 0xE7);
    EXPECT_EQ(hge_->Input_GetChar(), 0xE9);
    const auto events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, INPUT_KEYDOWN);
    EXPECT_EQ(events[0].key, 0xE7);
    EXPECT_EQ(events[0].chr, 0xE9);
}

// PollScripted needs a receiver for what a script does to the window, such as close and focus. The
// script used with this one holds a single character, so the calls can be empty.
struct IgnoredWindowEvents final : engine::WindowEvents {
    void OnCloseRequest() override {}
    void OnFocusChange(bool) override {}
    Input* InputTarget() override { return nullptr; }
};

// The window's input, posted faster than the frames take it: each frame gets
// one key and one character, in the order typed, and nothing is lost.
TEST_F(InputTest, WindowInputFasterThanTheFramesWaitsForThem) {
    auto down = [](SDL_Keycode k, SDL_Scancode sc) { return Key(SDL_KEYDOWN, k, sc); };
    auto up = [](SDL_Keycode k, SDL_Scancode sc) { return Key(SDL_KEYUP, k, sc); };
    auto repeat = [](SDL_Keycode k, SDL_Scancode sc) { return Key(SDL_KEYDOWN, k, sc, true); };
    // Shift is fed as a key like any other, so it takes a frame of its own in the expected lists
    // below.
    const SDL_Event shift = down(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT), unshift = up(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
    struct Case {
        const char* name;
        std::vector<SDL_Event> burst;   // all within one frame
        std::vector<std::pair<int, int>> frames;   // each frame's key and character
    };
    // Each key press takes a frame, and its text event joins it there. The text "ab€" has no key,
    // so its three characters become three packet keys in three frames. With Ctrl held, V gives
    // 22, its place in the alphabet, and its text is dropped; after Ctrl is released the next V
    // gives 'v'. Backspace pressed once and repeated three times gives two frames: the press, then
    // one waiting repeat that has absorbed the other two.
    const Case cases[] = {
        {"typed text",
         {shift, down(SDLK_h, SDL_SCANCODE_H), Text("H"), up(SDLK_h, SDL_SCANCODE_H), unshift,
          down(SDLK_i, SDL_SCANCODE_I), Text("i"), up(SDLK_i, SDL_SCANCODE_I),
          down(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), up(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE),
          shift, down(SDLK_1, SDL_SCANCODE_1), Text("!"), up(SDLK_1, SDL_SCANCODE_1), unshift},
         // The last frame lets go of 1 and Shift, pressed in the frame before.
         {{HGEK_SHIFT, 0}, {HGEK_H, 'H'}, {HGEK_I, 'i'}, {HGEK_BACKSPACE, 8}, {HGEK_SHIFT, 0}, {HGEK_1, '!'}, {0, 0}}},
        {"text without keys", {Text("ab\xE2\x82\xAC")}, {{0xE7, 'a'}, {0xE7, 'b'}, {0xE7, 0x80}}},
        {"a key with its character, then one without",
         {down(SDLK_a, SDL_SCANCODE_A), Text("a"), down(SDLK_LEFT, SDL_SCANCODE_LEFT)}, {{HGEK_A, 'a'}, {HGEK_LEFT, 0}}},
        {"Ctrl gives control characters only",
         {down(SDLK_LCTRL, SDL_SCANCODE_LCTRL), down(SDLK_v, SDL_SCANCODE_V), Text("v"), up(SDLK_LCTRL, SDL_SCANCODE_LCTRL),
          down(SDLK_v, SDL_SCANCODE_V), Text("v")},
         {{HGEK_CTRL, 0}, {HGEK_V, 22}, {HGEK_V, 'v'}}},
        // Repeats that pile up behind a slow frame fold into the waiting one.
        {"a held key",
         {down(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), repeat(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE),
          repeat(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), repeat(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE),
          up(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), down(SDLK_x, SDL_SCANCODE_X), Text("x"),
          repeat(SDLK_x, SDL_SCANCODE_X), Text("x"), repeat(SDLK_x, SDL_SCANCODE_X), Text("x")},
         {{HGEK_BACKSPACE, 8}, {HGEK_BACKSPACE, 8}, {HGEK_X, 'x'}, {HGEK_X, 'x'}}},
    };
    for (const Case& c : cases) {
        In().NewFrame();
        for (const SDL_Event& e : c.burst) Feed(e);
        std::vector<std::pair<int, int>> frames;
        // The burst was fed into a frame already opened, so the first pass reads without calling
        // NewFrame. Later passes run while input is waiting. The cap of 20 turns a queue that
        // never empties into a failed comparison instead of a hang.
        for (int frame = 0; frame < 20 && (frame == 0 || In().HasWaitingInput()); ++frame) {
            if (frame > 0) In().NewFrame();
            // Key and character are read before Drain, which would reset both to 0.
            frames.emplace_back(hge_->Input_GetKey(), hge_->Input_GetChar());
            Drain();
        }
        EXPECT_EQ(frames, c.frames) << c.name;
        // Once the queue is empty the releases must have arrived as well; a lost one would leave
        // its key held here.
        for (int vk : {HGEK_SHIFT, HGEK_CTRL, HGEK_BACKSPACE, HGEK_H}) EXPECT_FALSE(hge_->Input_GetKeyState(vk)) << c.name;
        // Some bursts end with X or V still down, so both are let go before the next case starts.
        Feed(up(SDLK_x, SDL_SCANCODE_X));
        Feed(up(SDLK_v, SDL_SCANCODE_V));
    }
}

// A key or button pressed and released within one frame is held in that
// frame, with the keys held with it, and released in the next.
TEST_F(InputTest, AQuickTapIsHeldForItsFrame) {
    auto down = [](SDL_Keycode k, SDL_Scancode sc) { return Key(SDL_KEYDOWN, k, sc); };
    auto up = [](SDL_Keycode k, SDL_Scancode sc) { return Key(SDL_KEYUP, k, sc); };
    // SDL reports a click as two events that differ just in their type; the position is the same
    // in both.
    auto button = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 5;
        e.button.y = 6;
        return e;
    };
    const SDL_Event ctrl = down(SDLK_LCTRL, SDL_SCANCODE_LCTRL), unctrl = up(SDLK_LCTRL, SDL_SCANCODE_LCTRL);
    const SDL_Event v = down(SDLK_v, SDL_SCANCODE_V), unv = up(SDLK_v, SDL_SCANCODE_V);
    struct Case {
        const char* name;
        std::vector<SDL_Event> burst;   // all within one frame
        std::vector<std::string> frames;
    };
    // Each string reads key/character, then the codes pressed, released and held in that frame,
    // with empty groups left out. "86/22 pressed 86 held 17 86" is V giving control character 22
    // while Ctrl is down. Both orders of letting go give the same frames, because a release that
    // follows a press waits for the next frame. A game that reads V and then asks for Ctrl
    // therefore sees the pair in either order.
    const Case cases[] = {
        {"Enter", {down(SDLK_RETURN, SDL_SCANCODE_RETURN), up(SDLK_RETURN, SDL_SCANCODE_RETURN)},
         {"13/13 pressed 13 held 13", "0/0 released 13"}},
        // SDL gives no text for a control character.
        {"Ctrl+V, V let go first", {ctrl, v, unv, unctrl},
         {"17/0 pressed 17 held 17", "86/22 pressed 86 held 17 86", "0/0 released 17 86"}},
        {"Ctrl+V, Ctrl let go first", {ctrl, v, unctrl, unv},
         {"17/0 pressed 17 held 17", "86/22 pressed 86 held 17 86", "0/0 released 17 86"}},
        {"a click", {button(SDL_MOUSEBUTTONDOWN), button(SDL_MOUSEBUTTONUP)},
         {"1/0 pressed 1 held 1", "0/0 released 1"}},
        {"a key let go in a later frame", {down(SDLK_a, SDL_SCANCODE_A), Text("a")}, {"65/97 pressed 65 held 65"}},
    };
    for (const Case& c : cases) {
        In().NewFrame();
        for (const SDL_Event& e : c.burst) Feed(e);
        std::vector<std::string> frames;
        for (int frame = 0; frame < 20 && (frame == 0 || In().HasWaitingInput()); ++frame) {
            if (frame > 0) In().NewFrame();
            std::string seen = std::to_string(hge_->Input_GetKey()) + "/" + std::to_string(hge_->Input_GetChar());
            // The first letter of the word picks the query below: p for the press edge, r for the
            // release edge, anything else for the held state.
            for (const char* what : {"pressed", "released", "held"}) {
                std::string keys;
                // Codes are listed in rising order, which fixes the order within the strings. A
                // key missing from this list would not show up in them, so a new case with another
                // key must add it here.
                for (int vk : {HGEK_LBUTTON, HGEK_ENTER, HGEK_CTRL, HGEK_A, HGEK_V}) {
                    const bool is = what[0] == 'p' ? hge_->Input_KeyDown(vk)
                                    : what[0] == 'r' ? hge_->Input_KeyUp(vk)
                                                     : hge_->Input_GetKeyState(vk);
                    if (is) keys += " " + std::to_string(vk);
                }
                if (!keys.empty()) seen += std::string(" ") + what + keys;
            }
            frames.push_back(seen);
            Drain();
        }
        EXPECT_EQ(frames, c.frames) << c.name;
    }
    // The last case leaves A down on purpose, to show that a key without a release yields one
    // frame and nothing waiting.
    Feed(Key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A));
}

// Events behind a waiting key wait with it; the script's keys wait behind
// the window's.
TEST_F(InputTest, EventsBehindWaitingKeysKeepTheirOrder) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 10;
    move.motion.y = 20;
    std::string error;
    // The character is due at time 0, so the first PollScripted call already finds it due. That it
    // shows up two frames later is then down to the queue, not to the script's clock.
    ASSERT_TRUE(In().Script().Load("0 char z\n", &error)) << error;
    In().NewFrame();
    // A known starting position lets the checks on x tell a waiting move (still 1) from a
    // delivered one (10).
    hge_->Input_SetMousePos(1, 2);
    // The order fed is A, its text, B, A's release, the move. The first frame takes A and its text
    // and stops at B; the second takes B and stops at A's release; the third takes the release and
    // the move, and then the script's character.
    Feed(Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A));
    Feed(Text("a"));
    Feed(Key(SDL_KEYDOWN, SDLK_b, SDL_SCANCODE_B));
    Feed(Key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A));
    Feed(move);
    IgnoredWindowEvents none;
    In().PollScripted(0, none);
    float x = 0, y = 0;
    hge_->Input_GetMousePos(&x, &y);
    EXPECT_EQ(hge_->Input_GetChar(), 'a');
    EXPECT_TRUE(hge_->Input_GetKeyState(HGEK_A)) << "its release waits behind B";
    EXPECT_EQ(x, 1) << "the move waits behind B";

    In().NewFrame();
    In().PollScripted(0, none);
    hge_->Input_GetMousePos(&x, &y);
    EXPECT_EQ(hge_->Input_GetKey(), HGEK_B);
    EXPECT_TRUE(hge_->Input_GetKeyState(HGEK_A)) << "A is let go after B's press: held while B is read";
    EXPECT_EQ(x, 1) << "the move waits behind A's release";
    EXPECT_EQ(hge_->Input_GetChar(), 0) << "the script's character waits behind the window's input";

    // A release and a move do not use up the frame's one key press, so they arrive together and
    // still leave room for the script's character.
    In().NewFrame();
    In().PollScripted(0, none);
    hge_->Input_GetMousePos(&x, &y);
    EXPECT_FALSE(hge_->Input_GetKeyState(HGEK_A));
    EXPECT_TRUE(hge_->Input_GetKeyState(HGEK_B));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    // This is checked after PollScripted, so it covers the script's character as well as the
    // window's events.
    EXPECT_FALSE(In().HasWaitingInput());
    EXPECT_EQ(hge_->Input_GetKey(), Input::kPacketKey);
    EXPECT_EQ(hge_->Input_GetChar(), 'z');
    Feed(Key(SDL_KEYUP, SDLK_b, SDL_SCANCODE_B));
}

TEST_F(InputTest, DrainingEventsEmptiesTheFramesKeyCharAndWheel) {
    In().NewFrame();
    In().KeyDown(HGEK_X, false);
    In().Character('x');
    In().MouseWheel(-2);
    In().MouseMove(10, 20);
    EXPECT_EQ(hge_->Input_GetKey(), HGEK_X);
    EXPECT_EQ(hge_->Input_GetChar(), 'x');
    EXPECT_EQ(hge_->Input_GetMouseWheel(), -2);
    const auto events = Drain();
    // Four calls give three events: the character is written onto the key press before it instead
    // of getting an event of its own.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, INPUT_KEYDOWN);
    EXPECT_EQ(events[0].chr, 'x');
    EXPECT_EQ(events[1].type, INPUT_MOUSEWHEEL);
    EXPECT_EQ(events[1].wheel, -2);
    EXPECT_EQ(events[2].type, INPUT_MOUSEMOVE);
    EXPECT_EQ(events[2].x, 10);
    EXPECT_EQ(events[2].y, 20);
    // Reading events and polling for the key are two views of one frame, so emptying the first
    // also resets the second.
    EXPECT_EQ(hge_->Input_GetKey(), 0);
    EXPECT_EQ(hge_->Input_GetChar(), 0);
    EXPECT_EQ(hge_->Input_GetMouseWheel(), 0);
    EXPECT_TRUE(hge_->Input_GetKeyState(HGEK_X)) << "held keys stay held";
}

TEST_F(InputTest, MouseIsInLogicalCoordinates) {
    // Setting and reading use the same coordinates, so the numbers come back unchanged.
    hge_->Input_SetMousePos(512, 384);
    float x = 0, y = 0;
    hge_->Input_GetMousePos(&x, &y);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 384);
    EXPECT_TRUE(hge_->Input_IsMouseOver());
    // An x of 1100 lies beyond the right edge of the logical screen, so the mouse no longer counts
    // as over it.
    hge_->Input_SetMousePos(1100, 10);
    EXPECT_FALSE(hge_->Input_IsMouseOver());
}

TEST_F(InputTest, HeadlessThereIsNoClipboard) {
    // The text is filled beforehand to show that a failed call leaves the caller's string alone
    // and does not clear it.
    std::string text = "kept";
    EXPECT_FALSE(engine::GetClipboardText(&text));
    EXPECT_EQ(text, "kept");
}

TEST_F(InputTest, ScriptErrorsNameTheLine) {
    // The list covers times that are not numbers, values out of range, unknown keys and commands,
    // missing arguments and words left over at the end.
    const char* bad[] = {"x down A", "nan down A", "1 wheel 1e9", "1 down NOPE", "1 jump", "1 move 10", "1 move nan 5", "1 click 1e300 5",
                         "1 focus maybe", "1 char 300",
                         "1 down A extra", "1 snapshot now"};
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(In().Script().Load(std::string("# header\n0 down A\n") + text, &error)) << text;
        // Searching backwards from position 0 can match nowhere but at the start, so this tests
        // for a prefix.
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    }
    EXPECT_TRUE(In().Script().Empty()) << "a bad script adds nothing";
}

// What each frame of a scripted run saw.
struct FrameSeen {
    float time;
    bool a_down, a_held, a_up;
    int key, chr, wheel;
    float mx, my;
    bool lbutton_down;
};
// HGE calls the frame function through a plain function pointer with no user argument, so the
// results go into globals. They outlive a test, and each run has to clear them before it starts.
std::vector<FrameSeen> g_frames;
int g_focus_lost = 0;

// Runs once per frame inside System_Start and notes what a game would read in that frame. It does
// not drain the events, since that would reset key, character and wheel.
bool RecordFrame() {
    HGE* hge = hgeCreate(HGE_VERSION);
    FrameSeen f{};
    f.time = hge->Timer_GetTime();
    f.a_down = hge->Input_KeyDown(HGEK_A);
    f.a_held = hge->Input_GetKeyState(HGEK_A);
    f.a_up = hge->Input_KeyUp(HGEK_A);
    f.key = hge->Input_GetKey();
    f.chr = hge->Input_GetChar();
    f.wheel = hge->Input_GetMouseWheel();
    hge->Input_GetMousePos(&f.mx, &f.my);
    f.lbutton_down = hge->Input_KeyDown(HGEK_LBUTTON);
    g_frames.push_back(f);
    // hgeCreate adds a reference to the one engine, so each call needs its Release, or the count
    // would grow with the frames.
    hge->Release();
    // In HGE a frame function that returns true ends the loop. Returning false leaves the ending
    // to the script's close event.
    return false;
}

bool CountFocusLost() {
    ++g_focus_lost;
    return false;
}

TEST_F(InputTest, ScriptRefusesWhatIsNotAFiniteTimeOrAnEvent) {
    using namespace std::string_literals;
    // A token of ten million characters checks that the loader refuses it and does not copy it
    // whole into the message.
    const std::string huge(10'000'000, 'x');
    struct Case {
        std::string text;
        int line;
    } cases[] = {
        {"0 down A\n\0 down A\n"s, 2},
        {"0.5\0 down A\n"s, 1},
        {"+1e308 down A\n+1e308 down A\n", 2},
        {"1 " + huge + "\n", 1},
        {huge + " down A\n", 1},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(In().Script().Load(c.text, &error)) << c.line;
        // Just the start of the message is printed on failure, in case the cut that the next line
        // checks has not happened.
        EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error.substr(0, 100);
        EXPECT_LT(error.size(), 200u) << "a long token is cut in the message";
    }
    std::string error;
    EXPECT_FALSE(In().Script().LoadFile(tmp_.Path(), &error)) << "a folder is no script";
    EXPECT_NE(error.find("not a file"), std::string::npos) << error;
    EXPECT_TRUE(In().Script().Empty());
}

TEST_F(InputTest, LargeScriptLoadsInAnyOrder) {
    // Lines far out of time order, as a generated script may have them.
    constexpr int kLines = 300'000;
    std::string text;
    for (int i = 0; i < kLines; ++i) {
        // 7919 is prime and does not divide 300000, so each time from 0 to 299999 comes exactly
        // once, but scrambled: 0, 7919, 15838 and so on. The product reaches about 2.4 billion,
        // past a 32-bit int, hence the long long.
        const int t = static_cast<int>((static_cast<long long>(i) * 7919) % kLines);
        text += std::to_string(t) + " move " + std::to_string(t % 1000) + " 0\n";
    }
    std::string error;
    ASSERT_TRUE(In().Script().Load(text, &error)) << error;
    std::vector<double> times;
    // The limit of 1e9 lies beyond the last time in the script, so a single call hands over all
    // the events.
    In().Script().Deliver(1e9, false, [&](const engine::InputScript::Event& e) { times.push_back(e.time); });
    ASSERT_EQ(times.size(), static_cast<std::size_t>(kLines));
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    // Since the times cover 0 to 299999 without gaps, the last one delivered must be 299999.
    EXPECT_EQ(times.back(), kLines - 1);
}

// Runs the real main loop with the step fixed through the environment, so frame times follow the
// step and not the speed of the machine.
class ScriptedRunTest : public InputTest {
protected:
    void Configure() override { setenv("LARKSPUR_TIMESTEP", step_, 1); }
    // Derived fixtures replace this in their constructor, and Configure reads it later.
    const char* step_ = "0.01";
    void TearDown() override {
        // The environment belongs to the whole process, so the variable must go, or tests that run
        // afterwards would inherit the step.
        unsetenv("LARKSPUR_TIMESTEP");
        InputTest::TearDown();
    }
};

TEST_F(ScriptedRunTest, ScriptDrivesTheMainLoop) {
    std::string error;
    // The wheel line is relative to the click before it: 0.20 + 0.1 gives the 0.30 checked below.
    // Focus leaves and returns before the close, so the run also covers a stretch without frames.
    ASSERT_TRUE(In().Script().Load("0.05 press A\n"
                                   "0.10 text h\xC3\xA9\n"
                                   "0.20 click 100 200\n"
                                   "+0.1 wheel -2\n"
                                   "0.40 focus lost\n"
                                   "0.50 focus gained\n"
                                   "0.60 close\n",
                                   &error))
        << error;
    g_frames.clear();
    g_focus_lost = 0;
    hge_->System_SetState(HGE_FRAMEFUNC, RecordFrame);
    hge_->System_SetState(HGE_FOCUSLOSTFUNC, CountFocusLost);
    // System_Start returns when the loop has ended, so the recorded frames are complete from here
    // on.
    ASSERT_TRUE(hge_->System_Start());
    ASSERT_FALSE(g_frames.empty());
    EXPECT_LT(g_frames.back().time, 0.62f) << "close ended the loop";
    EXPECT_EQ(g_focus_lost, 1);

    // Gives the index of the first frame that fits, or -1. Callers that go on to index g_frames
    // must assert on the result first; the last check wants -1, meaning no frame fell in the gap.
    auto frame_at = [&](auto pred) {
        for (std::size_t i = 0; i < g_frames.size(); ++i) {
            if (pred(g_frames[i])) return static_cast<int>(i);
        }
        return -1;
    };
    const int a = frame_at([](const FrameSeen& f) { return f.a_down; });
    ASSERT_GE(a, 0);
    // The tolerance is one step of 0.01 and a little for rounding, since an event is seen in the
    // first frame at or after its time.
    EXPECT_NEAR(g_frames[a].time, 0.05f, 0.011f);
    EXPECT_EQ(g_frames[a].key, HGEK_A);
    // A scripted press brings its character along, lower case as Shift is up, and lets the key go
    // in the following frame.
    EXPECT_EQ(g_frames[a].chr, 'a');
    EXPECT_TRUE(g_frames[a + 1].a_up);
    EXPECT_FALSE(g_frames[a + 1].a_held);

    const int h = frame_at([](const FrameSeen& f) { return f.chr == 'h'; });
    ASSERT_GE(h, 0);
    EXPECT_EQ(g_frames[h + 1].chr, 0xE9) << "one character per frame";

    const int click = frame_at([](const FrameSeen& f) { return f.lbutton_down; });
    ASSERT_GE(click, 0);
    // The click moves the mouse first, so the frame that sees the button go down already has the
    // new position.
    EXPECT_EQ(g_frames[click].mx, 100);
    EXPECT_EQ(g_frames[click].my, 200);
    const int wheel = frame_at([](const FrameSeen& f) { return f.wheel != 0; });
    ASSERT_GE(wheel, 0);
    EXPECT_EQ(g_frames[wheel].wheel, -2);
    EXPECT_NEAR(g_frames[wheel].time, 0.30f, 0.011f);

    // No frames ran while the focus was away.
    EXPECT_EQ(frame_at([](const FrameSeen& f) { return f.time > 0.415f && f.time < 0.495f; }), -1);
}

TEST_F(ScriptedRunTest, ScriptFileFromTheEnvironment) {
    // The fixture has already started the engine, and the script variable is taken up by
    // System_Initiate. The engine is shut down so that it can start again with the variable set.
    hge_->System_Shutdown();
    testing_support::WriteFile(tmp_ / "input.txt", "0.02 press ESCAPE\n0.05 close\n");
    setenv("LARKSPUR_INPUT_SCRIPT", (tmp_ / "input.txt").c_str(), 1);
    ASSERT_TRUE(hge_->System_Initiate());
    // Cleared as soon as the engine has started, so that no later start in this process plays the
    // script again.
    unsetenv("LARKSPUR_INPUT_SCRIPT");
    g_frames.clear();
    hge_->System_SetState(HGE_FRAMEFUNC, RecordFrame);
    hge_->System_Start();
    bool escape = false;
    for (const FrameSeen& f : g_frames) escape |= f.key == HGEK_ESCAPE && f.chr == 27;
    EXPECT_TRUE(escape);
    EXPECT_NE(Log().find("Input script: "), std::string::npos);
}

// Events due at exact frame times come in those frames, whatever rounding
// the sums of steps meet.
TEST_F(ScriptedRunTest, EventsAtExactMultiplesOfTheStepComeInTheirFrame) {
    std::string script;
    // Event k is due at k/100 and carries the character 64 + k, so each frame has a value of its
    // own and an event that slips by one frame shows at once.
    for (int k = 1; k <= 60; ++k) {
        char line[32];
        // The two-digit format matters: k = 1 must give 0.01, where a plain %d would give 0.1.
        std::snprintf(line, sizeof line, "0.%02d char %d\n", k, 64 + k);
        script += line;
    }
    // The close comes one step after the last character, so it cannot cut off frame 60.
    script += "0.61 close\n";
    std::string error;
    ASSERT_TRUE(In().Script().Load(script, &error)) << error;
    g_frames.clear();
    hge_->System_SetState(HGE_FRAMEFUNC, RecordFrame);
    ASSERT_TRUE(hge_->System_Start());
    ASSERT_GE(g_frames.size(), 60u);
    // The first recorded frame is already one step into the run, so event k belongs at index k -
    // 1.
    for (int k = 1; k <= 60; ++k) EXPECT_EQ(g_frames[k - 1].chr, 64 + k) << "frame " << k;
}

class LargeStepRunTest : public ScriptedRunTest {
protected:
    // gtest calls SetUp after the constructors have run, so the value set here is in place when
    // the environment is prepared.
    LargeStepRunTest() { step_ = "0.5"; }
};

// With a step longer than the gaps between events, each character and key
// still has a frame of its own, in the script's order.
TEST_F(LargeStepRunTest, EventsSharingAFrameLoseNoCharacter) {
    std::string error;
    // By the first frame, at 0.5, all the events but the close are due. The five characters then
    // take the frames at 0.5, 1.0, 1.5, 2.0 and 2.5, and the close at 3 comes just after them;
    // more text would need a later close.
    ASSERT_TRUE(In().Script().Load("0.1 char x\n0.2 char y\n0.3 press B\n0.3 text ok\n0.4 wheel 1\n3 close\n", &error))
        << error;
    g_frames.clear();
    hge_->System_SetState(HGE_FRAMEFUNC, RecordFrame);
    ASSERT_TRUE(hge_->System_Start());
    std::string chars;
    for (const FrameSeen& f : g_frames) {
        // 0 means the frame had no character; adding it would put a NUL into the string.
        if (f.chr) chars += static_cast<char>(f.chr);
    }
    EXPECT_EQ(chars, "xybok");
}

}  // namespace
