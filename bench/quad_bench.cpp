// Drawing sprites through the engine's own loop in a 1024 x 768 window (on
// a virtual display when there is none): 64-pixel sprites from 4 textures,
// every one moving a pixel to the right every frame (at whole pixels, back
// to the left edge at 960), the scene of the LÖVE peer `love-sprites`.
// The benchmark's iterations are counted off inside the frame function after
// a few warm-up frames, so an iteration is one whole turn of the main loop:
// events, moving, drawing and the buffer swap, in wall time. Each case runs a
// fixed number of frames, so tools/dev/run_bench.sh can give the peer the same.
#include "engine/core/engine.h"
#include "engine/gfx/graphics.h"
#include "helpers/gfx/hgesprite.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kTextures = 4;
constexpr int kSide = 64;
constexpr float kWidth = 1024, kHeight = 768;
constexpr int kRightmost = 960, kLowest = 704;   // sprites start within these, as the peer's do

struct Mover {
    int x, y;
    int texture;
};

HGE* g_hge = nullptr;
benchmark::State* g_state = nullptr;
std::vector<std::unique_ptr<hgeSprite>> g_sprites;   // one per texture
std::vector<Mover> g_movers;
int g_warm_frames = 0;   // frames left before the timing starts

bool OneFrame() {
    if (g_warm_frames > 0) {
        --g_warm_frames;
    } else if (!g_state->KeepRunning()) {
        return true;
    }
    for (Mover& m : g_movers) m.x = (m.x + 1) % kRightmost;
    return false;
}

bool Render() {
    g_hge->Gfx_BeginScene(0);
    g_hge->Gfx_Clear(0xFF203040);
    for (const Mover& m : g_movers) {
        g_sprites[m.texture]->Draw(static_cast<float>(m.x), static_cast<float>(m.y));
    }
    g_hge->Gfx_EndScene();
    return false;
}

// A round sprite with a soft edge, in its own colour.
HTEXTURE MakeTexture(DWORD color) {
    const HTEXTURE tex = g_hge->Texture_Create(kSide, kSide);
    DWORD* p = g_hge->Texture_Lock(tex, false);
    if (!p) return tex;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float dx = x - 31.5f, dy = y - 31.5f, d = (dx * dx + dy * dy) / (32.0f * 32.0f);
            const DWORD alpha = d >= 1 ? 0 : static_cast<DWORD>(255 * (1 - d * d));
            p[y * kSide + x] = (alpha << 24) | (color & 0xFFFFFF);
        }
    }
    g_hge->Texture_Unlock(tex);
    return tex;
}

bool StartEngine() {
    // The real window, and a virtual clock so that presenting never waits
    // for the display: the frame takes what drawing takes.
    setenv("LARKSPUR_HEADLESS", "0", 1);
    setenv("LARKSPUR_TIMESTEP", "0.016666667", 1);
    g_hge = hgeCreate(HGE_VERSION);
    g_hge->System_SetState(HGE_WINDOWED, true);
    g_hge->System_SetState(HGE_SCREENWIDTH, static_cast<int>(kWidth));
    g_hge->System_SetState(HGE_SCREENHEIGHT, static_cast<int>(kHeight));
    g_hge->System_SetState(HGE_USESOUND, false);
    g_hge->System_SetState(HGE_HIDEMOUSE, false);
    // Timing goes on when the window is covered or loses the focus.
    g_hge->System_SetState(HGE_DONTSUSPEND, true);
    g_hge->System_SetState(HGE_FRAMEFUNC, OneFrame);
    g_hge->System_SetState(HGE_RENDERFUNC, Render);
    if (!g_hge->System_Initiate()) return false;
    const DWORD colors[kTextures] = {0xFFE04040, 0xFF40E040, 0xFF4040E0, 0xFFE0E040};
    for (DWORD color : colors) {
        g_sprites.push_back(std::make_unique<hgeSprite>(MakeTexture(color), 0.0f, 0.0f, 64.0f, 64.0f));
    }
    return true;
}

void StopEngine() {
    for (auto& sprite : g_sprites) g_hge->Texture_Free(sprite->TextureHandle());
    g_sprites.clear();
    g_hge->System_Shutdown();
    g_hge->Release();
    g_hge = nullptr;
}

// `grouped`: all sprites of one texture, then the next; else the texture
// changes from each sprite to the next.
void DrawSprites(benchmark::State& state, int count, bool grouped, int warm_frames) {
    if (!StartEngine()) {
        state.SkipWithError("the engine did not start with a window");
        if (g_hge) StopEngine();
        return;
    }
    g_movers.clear();
    for (int i = 0; i < count; ++i) {
        g_movers.push_back({(i * 37) % kRightmost, (i * 91) % kLowest, grouped ? i * kTextures / count : i % kTextures});
    }
    g_state = &state;
    g_warm_frames = warm_frames;
    g_hge->System_Start();
    g_state = nullptr;
    state.counters["draw_calls"] = static_cast<engine::Engine*>(g_hge)->GetGraphics()->FrameDrawCalls();
    state.counters["sprites"] = count;
    StopEngine();
}

// Warm-up and timed frames of each case; run_bench.sh gives the peer the same.
void BM_Sprites10000Interleaved(benchmark::State& state) { DrawSprites(state, 10000, false, 5); }
void BM_Sprites10000Grouped(benchmark::State& state) { DrawSprites(state, 10000, true, 5); }
void BM_Sprites1000Interleaved(benchmark::State& state) { DrawSprites(state, 1000, false, 20); }
void BM_OneSprite(benchmark::State& state) { DrawSprites(state, 1, false, 50); }

}  // namespace

BENCHMARK(BM_Sprites10000Interleaved)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_Sprites10000Grouped)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_Sprites1000Interleaved)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);
BENCHMARK(BM_OneSprite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(500);
