// Parsing a resource script of 10,000 definitions, alone and followed by
// creating every resource it defines.
#include "tests/support/fake_hge.h"
#include "helpers/engine_ref.h"
#include "helpers/hgeresource.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int kDefinitions = 10000;

// Ten definitions of every kind but fonts per round, in groups 1 to 10.
std::string MakeScript() {
    std::string s = "; generated\n";
    for (int i = 0; i < kDefinitions / 10; ++i) {
        const std::string n = std::to_string(i);
        const std::string g = " resgroup = " + std::to_string(i % 10 + 1);
        s += "Texture tex" + n + " { filename = \"pics/tex" + std::to_string(i % 50) + ".png\"" + g + " }\n";
        s += "Sprite spr" + n + " { texture = tex" + n + " rect = 0, 0, 32, 32 hotspot = 16, 16" + g +
             " blendmode = COLORADD, ALPHABLEND color = FFE0C080 }\n";
        s += "Sprite sub" + n + " : spr" + n + " { rect = 32, 0, 32, 32 flip = true, false }\n";
        s += "Animation anim" + n + " { texture = tex" + n + " rect = 0, 0, 16, 16 frames = 4 fps = 12" +
             " mode = PINGPONG, LOOP" + g + " }\n";
        s += "Distortion grid" + n + " { texture = tex" + n + " rect = 0, 0, 64, 64 mesh = 4, 4" + g + " }\n";
        s += "Particle ps" + n + " { filename = fire.psi sprite = spr" + n + g + " }\n";
        s += "Sound snd" + n + " { filename = click.wav" + g + " }\n";
        s += "Music mus" + n + " { filename = theme.mod amplify = 60" + g + " }\n";
        s += "Target rt" + n + " { size = 64, 64" + g + " }\n";
        s += "StringTable txt" + n + " { filename = text.txt" + g + " }\n";
    }
    return s;
}

void Prepare() {
    helpers::SetEngineFactory(&FakeHge::Create);
    FakeHge& engine = FakeHge::Instance();
    engine.ResetState();
    engine.files["bench.res"] = MakeScript();
    engine.files["fire.psi"] = std::string(128, '\0');
    engine.files["click.wav"] = "RIFF";
    engine.files["theme.mod"] = "M.K.";
    engine.files["text.txt"] = "[HGESTRINGTABLE]\nhello = \"Hello\"\n";
    for (int i = 0; i < 50; ++i) engine.images["pics/tex" + std::to_string(i) + ".png"] = {64, 64};
}

void BM_ParseScript(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        hgeResourceLibrary rm("bench.res");
        benchmark::DoNotOptimize(rm.FirstDesc(RES_SPRITE));
        FakeHge::Instance().log.clear();
    }
    state.SetItemsProcessed(state.iterations() * kDefinitions);
}
BENCHMARK(BM_ParseScript)->Unit(benchmark::kMillisecond);

void BM_ParseAndPreload(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        hgeResourceLibrary rm("bench.res");
        if (!rm.PreloadGroup(0)) state.SkipWithError("a resource failed to load");
        FakeHge& engine = FakeHge::Instance();
        engine.calls.clear();
        engine.loads.clear();
        engine.freed.clear();
        engine.log.clear();
    }
    state.SetItemsProcessed(state.iterations() * kDefinitions);
}
BENCHMARK(BM_ParseAndPreload)->Unit(benchmark::kMillisecond);

}  // namespace
