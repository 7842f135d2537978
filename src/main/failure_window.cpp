/*
 * Shows a failure's caption and text in a small engine window until the player ends it.
 * ShowFailureWindow sets up the engine, loads the font, wraps the text once and hands control to
 * System_Start, which calls the frame and render functions in turn. Those two take no arguments,
 * so they reach the font and the lines through g_screen.
 */
#include "main/failure_window.h"

#include "common/common.h"
#include "debug.h"
#include "engine/hge.h"
#include "helpers/hgefont.h"

#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 450;
constexpr float kMargin = 24.0f;
constexpr DWORD kBackground = 0xFFF0F0F0;
const char* const kCloseHint = "Press a key or close the window to end.";

struct FailureScreen {
    HGE* hge = nullptr;
    hgeFont* font = nullptr;
    std::string caption;
    std::vector<std::string> lines;
};
// Points to a local of ShowFailureWindow and is set just before System_Start; the callbacks use it
// without a null check.
FailureScreen* g_screen = nullptr;

// The text in lines no wider than `width`: broken at spaces where it can be,
// inside a word (such as a long path) where it must.
std::vector<std::string> WrapText(const hgeFont& font, const std::string& text, float width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The end itself is included, so an empty text or one ending in a newline makes one more pass;
    // the empty line this adds is dropped at the end.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string rest = text.substr(start, end - start);
        if (!rest.empty() && rest.back() == '\r') rest.pop_back();
        // The body runs at least once, so a blank line inside the text is kept as an empty entry.
        do {
            // Shrinks from the full line until it fits, but never below one character, so that
            // even a very narrow width makes progress.
            std::size_t fit = rest.size();
            while (fit > 1 && font.TextWidth(rest.substr(0, fit).c_str(), false) > width) --fit;
            if (fit < rest.size()) {
                // The search includes the character just past the fit: "abc def" with a fit of 3
                // or of 5 breaks at index 3 both times, giving "abc" and then "def". A space at
                // index 0 is not used, as it would give an empty line.
                const std::size_t blank = rest.rfind(' ', fit);
                if (blank != std::string::npos && blank > 0) fit = blank;
            }
            lines.push_back(rest.substr(0, fit));
            rest.erase(0, fit);
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        } while (!rest.empty());
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// A key or a mouse button pressed now ends it; a key held since before the
// window came up (its auto-repeat) does not.
bool FailureFrame() {
    hgeInputEvent e;
    bool pressed = false;
    while (g_screen->hge->Input_GetEvent(&e)) {
        // The queue is read to its end even after a hit.
        pressed = pressed || e.type == INPUT_MBUTTONDOWN || (e.type == INPUT_KEYDOWN && !(e.flags & HGEINP_REPEAT));
    }
    return pressed;
}

bool FailureRender() {
    HGE* hge = g_screen->hge;
    hgeFont& font = *g_screen->font;
    hge->Gfx_BeginScene();
    hge->Gfx_Clear(kBackground);
    const float line = font.LineHeight();
    font.Draw(kMargin, kMargin, HGETEXT_LEFT, g_screen->caption.c_str());
    float y = kMargin + 2 * line;
    for (const std::string& text : g_screen->lines) {
        // Keeps the text clear of the hint at the bottom. With a line height of 20 the text starts
        // at 64 and must end by 386, so 16 lines fit, the last at 364; the hint stands at 406.
        if (y + line > kHeight - kMargin - 2 * line) break;   // the rest is on standard error
        font.Draw(kMargin, y, HGETEXT_LEFT, text.c_str());
        y += line;
    }
    font.Draw(kMargin, kHeight - kMargin - line, HGETEXT_LEFT, kCloseHint);
    hge->Gfx_EndScene();
    return false;
}

}  // namespace

bool ShowFailureWindow(const std::string& caption, const std::string& text) {
    // A missing file gives an empty font without a word, so it is looked for first.
    if (!IsFileExists(kSystemFontPath)) return false;
    HGE* hge = hgeCreate(HGE_VERSION);
    if (!hge) return false;
    hge->System_SetState(HGE_WINDOWED, true);
    hge->System_SetState(HGE_SCREENWIDTH, kWidth);
    hge->System_SetState(HGE_SCREENHEIGHT, kHeight);
    hge->System_SetState(HGE_USESOUND, false);
    hge->System_SetState(HGE_HIDEMOUSE, false);
    // Keeps the frames coming while the window is without focus.
    hge->System_SetState(HGE_DONTSUSPEND, true);
    hge->System_SetState(HGE_FPS, 30);
    hge->System_SetState(HGE_TITLE, caption.c_str());
    hge->System_SetState(HGE_FRAMEFUNC, FailureFrame);
    hge->System_SetState(HGE_RENDERFUNC, FailureRender);
    // There is no early return below, so a failed start or a font without a texture still reaches
    // the shutdown and the release.
    bool shown = false;
    if (hge->System_Initiate()) {
        // Lives in this block so that the font is gone before the engine is shut down.
        auto font = std::make_unique<hgeFont>(kSystemFontPath, false);
        if (font->TextureHandle() != 0) {
            font->SetTint(0xFF000000);
            // Wrapping measures with the loaded font; the width is 800 - 2 * 24 = 752, the margin
            // being kept on both sides.
            FailureScreen screen{hge, font.get(), caption, WrapText(*font, text, kWidth - 2 * kMargin)};
            g_screen = &screen;
            shown = hge->System_Start();
            g_screen = nullptr;
        }
    }
    hge->System_Shutdown();
    hge->Release();
    return shown;
}
