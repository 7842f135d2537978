// Resource scripts: tokens through every value reader, then the whole
// script through the library, with every resource created once.
#include "tests/fuzz/fuzz_engine.h"
#include "helpers/resources/hgeresource.h"
#include "helpers/resources/resscriptlexer.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LeanHge& engine = [] () -> LeanHge& {
        LeanHge& e = FuzzEngine();
        e.files["inc.res"] = "Include fuzz.res Sprite s { texture = a.png } Texture t { filename = a.png }";
        e.files["fire.psi"] = std::string(128, '\0');
        e.images["a.png"] = {16, 16};
        return e;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);

    {
        // The first tokens through every value reader (the library lexes
        // the whole script again below).
        ResScriptLexer lexer("fuzz.res", text.c_str());
        for (int n = 0; n < 256 && lexer.NextToken() != TTEND; ++n) {
            (void)lexer.IntValue();
            (void)lexer.FloatValue();
            (void)lexer.BoolValue();
            (void)lexer.HexValue();
        }
        lexer.ReportError("", "");
    }

    engine.files["fuzz.res"] = text;
    {
        hgeResourceLibrary rm("fuzz.res");
        for (int kind = 0; kind < RES_KINDS; ++kind) {
            for (ResDesc* rc = rm.FirstDesc(kind); rc; rc = rc->next) rc->Get(&rm);
        }
        rm.UnloadGroup(0);
        rm.PreloadGroup(1);
    }
    engine.EndInput();
    return 0;
}
