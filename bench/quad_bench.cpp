// Drawing sprites through the engine's own loop in a 1024 x 768 window (on
// a virtual display when there is none): 64-pixel sprites from 4 textures,
// every one moving to the right every frame (back to the left edge at 960),
// the scene of the LÖVE peer `love-sprites`, in each of its motions: a whole
// pixel a frame; half a pixel a frame from half-pixel starts; as that, each
// sprite turned about its centre and scaled 1.1; as that, each sprite in a
// colour of its own at 80 % alpha.
// The benchmark's iterations are counted off inside the frame function after
// a few warm-up frames, so an iteration is one whole turn of the main loop:
// events, moving, drawing and the buffer swap, in wall time. Each case runs a
// fixed number of frames, so tools/dev/run_bench.sh can give the peer the same.
#include "engine/core/engine.h"
#include "engine/gfx/graphics.h"
#include "helpers/gfx/hgesprite.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kTextures = 4;
constexpr int kSide = 64;
constexpr float kWidth = 1024, kHeight = 768;
constexpr int kRightmost = 960, kLowest = 704;   // sprites start within these, as the peer's do

enum class Motion { kWhole, kHalf, kTurn, kTint };

struct Mover {
    float x, y;
    int texture;
    DWORD tint;
};

HGE* g_hge = nullptr;
benchmark::State* g_state = nullptr;
std::vector<std::unique_ptr<hgeSprite>> g_sprites;   // one per texture
std::vector<Mover> g_movers;
int g_warm_frames = 0;   // frames left before the timing starts
Motion g_motion = Motion::kWhole;
int g_frames_drawn = 0;

bool OneFrame() {
    if (g_warm_frames > 0) {
        --g_warm_frames;
    } else if (!g_state->KeepRunning()) {
        return true;
    }
    const float step = g_motion == Motion::kWhole ? 1.0f : 0.5f;
    for (Mover& m : g_movers) {
        m.x += step;
        if (m.x >= kRightmost) m.x -= kRightmost;
    }
    return false;
}

bool Render() {
    g_hge->Gfx_BeginScene(0);
    g_hge->Gfx_Clear(0xFF203040);
    switch (g_motion) {
    case Motion::kWhole:
    case Motion::kHalf:
        for (const Mover& m : g_movers) g_sprites[m.texture]->Draw(m.x, m.y);
        break;
    case Motion::kTurn:
        for (std::size_t k = 0; k < g_movers.size(); ++k) {
            const Mover& m = g_movers[k];
            const float angle = static_cast<float>(k + 1) * 0.003f + static_cast<float>(g_frames_drawn) * 0.01f;
            g_sprites[m.texture]->DrawTransformed(m.x + 32, m.y + 32, angle, 1.1f);
        }
        break;
    case Motion::kTint:
        for (const Mover& m : g_movers) {
            hgeSprite& sprite = *g_sprites[m.texture];
            sprite.SetTint(m.tint);
            sprite.Draw(m.x, m.y);
        }
        for (auto& sprite : g_sprites) sprite->SetTint(0xFFFFFFFF);
        break;
    }
    ++g_frames_drawn;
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
void DrawSprites(benchmark::State& state, int count, bool grouped, Motion motion, int warm_frames) {
    if (!StartEngine()) {
        state.SkipWithError("the engine did not start with a window");
        if (g_hge) StopEngine();
        return;
    }
    g_movers.clear();
    const float start = motion == Motion::kWhole ? 0.0f : 0.5f;
    for (int i = 0; i < count; ++i) {
        const int k = i + 1;   // the tint and turn of the peer's k-th sprite
        const DWORD tint = ARGB(204, k * 37 % 256, k * 91 % 256, k * 53 % 256);
        g_movers.push_back({static_cast<float>((i * 37) % kRightmost) + start,
                            static_cast<float>((i * 91) % kLowest) + start,
                            grouped ? i * kTextures / count : i % kTextures, tint});
    }
    g_state = &state;
    g_warm_frames = warm_frames;
    g_motion = motion;
    g_frames_drawn = 0;
    g_hge->System_Start();
    g_state = nullptr;
    state.counters["draw_calls"] = static_cast<engine::Engine*>(g_hge)->GetGraphics()->FrameDrawCalls();
    state.counters["sprites"] = count;
    StopEngine();
}

// Every count, order and motion, named as BM_Sprites<count><order><motion>
// (no motion: whole pixels), with the warm-up and timed frames that
// run_bench.sh gives the peer too.
int RegisterCases() {
    struct Count {
        int sprites, warm, frames;
    };
    const Count counts[] = {{10000, 5, 20}, {1000, 20, 100}, {100, 50, 300}};
    const std::pair<Motion, const char*> motions[] = {
        {Motion::kWhole, ""}, {Motion::kHalf, "Half"}, {Motion::kTurn, "Turn"}, {Motion::kTint, "Tint"}};
    for (const Count& c : counts) {
        for (const bool grouped : {false, true}) {
            for (const auto& [motion, suffix] : motions) {
                const std::string name = "BM_Sprites" + std::to_string(c.sprites) +
                                         (grouped ? "Grouped" : "Interleaved") + suffix;
                benchmark::RegisterBenchmark(name.c_str(),
                                             [c, grouped, motion = motion](benchmark::State& state) {
                                                 DrawSprites(state, c.sprites, grouped, motion, c.warm);
                                             })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(c.frames);
            }
        }
    }
    benchmark::RegisterBenchmark("BM_OneSprite", [](benchmark::State& state) {
        DrawSprites(state, 1, false, Motion::kWhole, 50);
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(500);
    return 0;
}
const int g_registered = RegisterCases();

}  // namespace
