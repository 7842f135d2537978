// Laying out and drawing 10,000 characters of text with the system font, on
// the in-memory engine (so the time is the font's, not a graphics driver's).
#include "tests/support/fake_hge.h"
#include "helpers/hgefont.h"

#include <benchmark/benchmark.h>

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
        helpers::SetEngineFactory(&FakeHge::Create);
        engine().ResetState();
        engine().images[kRoot + "/assets/system/font/font.png"] = {256, 256};
        font = new hgeFont((kRoot + "/assets/system/font/font.fnt").c_str());
    }
    void TearDown(const benchmark::State&) override {
        delete font;
        helpers::SetEngineFactory(nullptr);
    }
    static FakeHge& engine() { return FakeHge::Instance(); }
    hgeFont* font = nullptr;
};

BENCHMARK_F(FontBench, Draw10000CharactersCentred)(benchmark::State& state) {
    const std::string text = SampleText(kCharacters);
    for (auto _ : state) {
        font->Draw(512, 0, HGETEXT_CENTER, text.c_str());
        benchmark::DoNotOptimize(engine().quads.data());
        state.counters["quads"] = static_cast<double>(engine().quads.size());
        engine().quads.clear();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}

// The box forms format into a buffer of 4096 characters, so the text goes
// in four boxes of 2,500 characters.
BENCHMARK_F(FontBench, Wrap10000CharactersInBoxes)(benchmark::State& state) {
    const std::string text = SampleText(kCharacters / 4);
    for (auto _ : state) {
        for (int box = 0; box < 4; ++box) {
            font->DrawFormattedInBox(0, static_cast<float>(box) * 200, 400, 200, HGETEXT_LEFT | HGETEXT_MIDDLE,
                                     "%s", text.c_str());
        }
        benchmark::DoNotOptimize(engine().quads.data());
        state.counters["quads"] = static_cast<double>(engine().quads.size());
        engine().quads.clear();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}

}  // namespace
