// Laying out and drawing 10,000 characters of text with the system font,
// read from its files and decoded by the headless engine, whose drawing
// keeps each frame's quads.
#include "bench/headless_engine.h"
#include "engine/core/engine.h"
#include "engine/gfx/null/null_graphics.h"
#include "helpers/text/hgefont.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kCharacters = 10000;
// The source tree, from this file's own path.
const std::string kRoot = std::string(__FILE__).substr(0, std::string(__FILE__).rfind("/bench/"));

// Words of varying length, a line break every 70 or so characters.
std::string SampleText(int length) {
    static const char* const words[] = {"hidden", "object", "in", "the", "old", "lighthouse", "caf\xE9", "key",
                                        "lantern", "a", "map", "drawer"};
    std::string text;
    for (int i = 0; static_cast<int>(text.size()) < length; ++i) {
        text += words[i % 12];
        text += (i % 11 == 10) ? '\n' : ' ';
    }
    text.resize(static_cast<std::size_t>(length));
    return text;
}

class FontBench : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        hge = StartHeadlessEngine();
        font = new hgeFont((kRoot + "/assets/system/font/font.fnt").c_str());
    }
    void TearDown(const benchmark::State&) override {
        delete font;
        hge->System_Shutdown();
        hge->Release();
    }
    // The quads drawn since the frame began.
    std::size_t Drawn() const {
        auto* graphics = static_cast<engine::Engine*>(hge)->GetGraphics();
        return static_cast<const engine::NullGraphics*>(graphics)->FrameQuads().size();
    }
    HGE* hge = nullptr;
    hgeFont* font = nullptr;
};

BENCHMARK_F(FontBench, Draw10000CharactersCentred)(benchmark::State& state) {
    const std::string text = SampleText(kCharacters);
    for (auto _ : state) {
        hge->Gfx_BeginScene(0);
        font->Draw(512, 0, HGETEXT_CENTER, text.c_str());
        hge->Gfx_EndScene();
        state.counters["quads"] = static_cast<double>(Drawn());
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}

// The box forms format into a buffer of 4096 characters, so the text goes
// in four boxes of 2,500 characters.
BENCHMARK_F(FontBench, Wrap10000CharactersInBoxes)(benchmark::State& state) {
    const std::string text = SampleText(kCharacters / 4);
    for (auto _ : state) {
        hge->Gfx_BeginScene(0);
        for (int box = 0; box < 4; ++box) {
            font->DrawFormattedInBox(0, static_cast<float>(box) * 200, 400, 200, HGETEXT_LEFT | HGETEXT_MIDDLE,
                                     "%s", text.c_str());
        }
        hge->Gfx_EndScene();
        state.counters["quads"] = static_cast<double>(Drawn());
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}

}  // namespace
