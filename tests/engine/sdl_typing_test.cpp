// Real keyboard input through the SDL window: keys pushed into SDL's event
// queue faster than the frames run reach the game's text path one key and
// one character a frame, in the order typed, none lost. Skipped when there
// is no display.
#include "display_fixture.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace {

const std::string kTyped = "hello world";
constexpr int kKeysPerFrame = 3;   // the typist outruns the game
constexpr int kFrames = 40;

struct Seen {
    int key, chr;
};
std::vector<Seen> g_seen;
std::size_t g_next = 0;

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// One letter or space as the system delivers it: down, its text, up.
void Type(char c) {
    SDL_Event key{};
    key.key.keysym.sym = c == ' ' ? SDLK_SPACE : SDLK_a + (c - 'a');
    key.key.keysym.scancode = c == ' ' ? SDL_SCANCODE_SPACE : static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a'));
    key.type = SDL_KEYDOWN;
    Push(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = c;
    Push(text);
    key.type = SDL_KEYUP;
    Push(key);
}

bool TypingFrame() {
    HGE* hge = hgeCreate(HGE_VERSION);
    g_seen.push_back({hge->Input_GetKey(), hge->Input_GetChar()});
    hge->Release();
    for (int i = 0; i < kKeysPerFrame && g_next < kTyped.size(); ++i) Type(kTyped[g_next++]);
    return g_seen.size() >= kFrames;
}

class SdlTypingTest : public DisplayEngineTest {
protected:
    void Configure() override {
        setenv("LARKSPUR_TIMESTEP", "0.01", 1);
        hge_->System_SetState(HGE_DONTSUSPEND, true);   // another test's window may take the focus
    }
    void TearDown() override {
        unsetenv("LARKSPUR_TIMESTEP");
        DisplayEngineTest::TearDown();
    }
};

TEST_F(SdlTypingTest, KeysTypedFasterThanTheFramesAllReachTheGameInOrder) {
    g_seen.clear();
    g_next = 0;
    hge_->System_SetState(HGE_FRAMEFUNC, TypingFrame);
    ASSERT_TRUE(hge_->System_Start()) << hge_->System_GetErrorMessage();
    ASSERT_EQ(g_seen.size(), static_cast<std::size_t>(kFrames));

    std::string chars, keys;
    for (const Seen& s : g_seen) {
        if (s.chr) chars += static_cast<char>(s.chr);
        if (s.key) keys += static_cast<char>(s.key == HGEK_SPACE ? ' ' : s.key - HGEK_A + 'a');
        if (s.chr) {
            EXPECT_EQ(s.chr, s.key == HGEK_SPACE ? ' ' : s.key - HGEK_A + 'a') << "a character comes with its key";
        }
    }
    EXPECT_EQ(chars, kTyped);
    EXPECT_EQ(keys, kTyped);
}

// Keys tapped quicker than a frame: Enter, then Ctrl+V let go Ctrl first.
struct TapSeen {
    int key, chr;
    bool enter, ctrl;
};
std::vector<TapSeen> g_taps;

void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    Push(e);
}

bool TapFrame() {
    HGE* hge = hgeCreate(HGE_VERSION);
    g_taps.push_back({hge->Input_GetKey(), hge->Input_GetChar(), hge->Input_GetKeyState(HGEK_ENTER),
                      hge->Input_GetKeyState(HGEK_CTRL)});
    hge->Release();
    if (g_taps.size() == 3) {
        PushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
        PushKey(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN);
    } else if (g_taps.size() == 8) {
        PushKey(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
        PushKey(SDL_KEYDOWN, SDLK_v, SDL_SCANCODE_V);
        PushKey(SDL_KEYUP, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
        PushKey(SDL_KEYUP, SDLK_v, SDL_SCANCODE_V);
    }
    return g_taps.size() >= 16;
}

TEST_F(SdlTypingTest, AKeyTappedWithinAFrameIsHeldInThatFrame) {
    g_taps.clear();
    hge_->System_SetState(HGE_FRAMEFUNC, TapFrame);
    ASSERT_TRUE(hge_->System_Start()) << hge_->System_GetErrorMessage();
    auto frameOf = [](int key) {
        for (std::size_t i = 0; i + 1 < g_taps.size(); ++i) {
            if (g_taps[i].key == key) return i;
        }
        return g_taps.size();
    };
    const std::size_t enter = frameOf(HGEK_ENTER);
    ASSERT_LT(enter, g_taps.size());
    EXPECT_TRUE(g_taps[enter].enter);
    EXPECT_FALSE(g_taps[enter + 1].enter) << "let go in the next frame";
    const std::size_t v = frameOf(HGEK_V);
    ASSERT_LT(v, g_taps.size());
    EXPECT_EQ(g_taps[v].chr, 0x16);
    EXPECT_TRUE(g_taps[v].ctrl) << "Ctrl+V reads as Ctrl+V, not as its control character";
    EXPECT_FALSE(g_taps[v + 1].ctrl);
}

}  // namespace
