// Font files: any bytes load into a font that then lays out and draws text
// without a fault.
#include "tests/fuzz/fuzz_engine.h"
#include "helpers/hgefont.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Puts the input in the engine's file table as a font, builds the font from it, then sends fixed
// texts through its drawing, box-wrapping and measuring calls. The two images are registered once
// and stay for later inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LeanHge& engine = [] () -> LeanHge& {
        LeanHge& e = FuzzEngine();
        e.images["fonts/font.png"] = {256, 256};
        e.images["fonts/other.png"] = {64, 64};
        return e;
    }();
    engine.files["fonts/font.fnt"].assign(reinterpret_cast<const char*>(data), size);
    {
        // The block destroys the font before EndInput empties the table of made textures.
        hgeFont font("fonts/font.fnt");
        font.Draw(10, 10, HGETEXT_CENTER, "Caf\xE9 \"?\"\nline two\r\n");
        font.DrawPrefix(500, 10, HGETEXT_RIGHT, 7, "prefix\ndrawn");
        font.DrawFormattedInBox(0, 0, 120, 80, HGETEXT_CENTER | HGETEXT_MIDDLE, "%s %d", "a wrapped box of text", 42);
        font.TextWidth("width\nof lines", true);
        font.TextHeight("h\ni", true);
    }
    engine.EndInput();
    return 0;
}
