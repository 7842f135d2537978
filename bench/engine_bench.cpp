// Engine core benchmarks: submitting a frame of textured quads (headless and
// OpenGL) with the draw calls it takes, and decoding a minute of Ogg Vorbis.
#include "tests/support/sound_files.h"

#include "engine/audio/sound_data.h"
#include "engine/core/engine.h"
#include "engine/gfx/graphics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kQuads = 10000;
constexpr int kTextures = 4;

// Starts the engine headless or on the display; null when that can't be done.
HGE* StartEngine(bool headless) {
    setenv("LARKSPUR_HEADLESS", headless ? "1" : "0", 1);
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_WINDOWED, true);
    hge->System_SetState(HGE_SCREENWIDTH, 1024);
    hge->System_SetState(HGE_SCREENHEIGHT, 768);
    hge->System_SetState(HGE_USESOUND, false);
    if (!hge->System_Initiate()) {
        hge->Release();
        return nullptr;
    }
    return hge;
}

// A frame of 10,000 quads from 4 textures, drawn in runs of 100 quads of the
// same texture, as sprites of one sheet tend to come.
void SubmitQuads(benchmark::State& state, bool headless) {
    if (!headless && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    HGE* hge = StartEngine(headless);
    if (!hge) {
        state.SkipWithError("the engine did not start");
        return;
    }
    HTEXTURE textures[kTextures];
    for (HTEXTURE& tex : textures) tex = hge->Texture_Create(64, 64);
    std::vector<hgeQuad> quads(kQuads);
    for (int i = 0; i < kQuads; ++i) {
        hgeQuad& q = quads[i];
        const float x = static_cast<float>((i * 37) % 1000), y = static_cast<float>((i * 91) % 740);
        const float xs[4] = {x, x + 24, x + 24, x}, ys[4] = {y, y, y + 24, y + 24};
        for (int k = 0; k < 4; ++k) q.v[k] = {xs[k], ys[k], 0.5f, 0xFFFFFFFF, xs[k] / 64, ys[k] / 64};
        q.tex = textures[(i / 100) % kTextures];
        q.blend = BLEND_DEFAULT;
    }
    auto* graphics = static_cast<engine::Engine*>(hge)->GetGraphics();
    for (auto _ : state) {
        hge->Gfx_BeginScene(0);
        hge->Gfx_Clear(0);
        for (const hgeQuad& q : quads) hge->Gfx_RenderQuad(&q);
        hge->Gfx_EndScene();
    }
    state.counters["draw_calls"] = graphics->FrameDrawCalls();
    state.counters["quads"] = kQuads;
    hge->System_Shutdown();
    hge->Release();
}

void BM_SubmitQuadsHeadless(benchmark::State& state) { SubmitQuads(state, true); }
void BM_SubmitQuadsOpenGL(benchmark::State& state) { SubmitQuads(state, false); }

void BM_DecodeOggMinute(benchmark::State& state) {
    constexpr int kRate = 44100;
    auto bytes = std::make_shared<const std::vector<unsigned char>>(test_sounds::Ogg(
        kRate, 2, 60L * kRate, [](long f, int c) { return 0.4f * std::sin(f * (0.03f + 0.01f * c)); }));
    for (auto _ : state) {
        engine::SoundData sound;
        std::string error;
        if (!engine::DecodeSound(bytes, &sound, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(sound.samples.data());
    }
    state.counters["file_kB"] = static_cast<double>(bytes->size()) / 1024;
}

}  // namespace

BENCHMARK(BM_SubmitQuadsHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubmitQuadsOpenGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOggMinute)->Unit(benchmark::kMillisecond);
