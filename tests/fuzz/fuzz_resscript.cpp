// Resource scripts: every token through every value reader, then the whole
// script through the library, with every resource created once.
#include "fuzz_engine.h"
#include "helpers/resources/hgeresource.h"
#include "helpers/resources/resscriptlexer.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FakeHge& engine = FreshFuzzEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);

    {
        ResScriptLexer lexer("fuzz.res", text.c_str());
        while (lexer.NextToken() != TTEND) {
            (void)lexer.IntValue();
            (void)lexer.FloatValue();
            (void)lexer.BoolValue();
            (void)lexer.HexValue();
        }
        lexer.ReportError("", "");
    }

    engine.files["fuzz.res"] = text;
    engine.files["inc.res"] = "Include fuzz.res Sprite s { texture = a.png } Texture t { filename = a.png }";
    engine.files["fire.psi"] = std::string(128, '\0');
    engine.images["a.png"] = {16, 16};
    hgeResourceLibrary rm("fuzz.res");
    for (int kind = 0; kind < RES_KINDS; ++kind) {
        for (ResDesc* rc = rm.FirstDesc(kind); rc; rc = rc->next) {
            // Grids of absurd size would only measure the allocator.
            if (kind == RES_DISTORT) {
                const RDistort* d = static_cast<const RDistort*>(rc);
                if (static_cast<long long>(d->cols) * d->rows > 65536) continue;
            }
            rc->Get(&rm);
        }
    }
    rm.UnloadGroup(0);
    rm.PreloadGroup(1);
    return 0;
}
