// The location of 1,000 items of every kind (location_scene.h) in the real
// window and main loop, every item moving each frame: drifting by fractions
// of a pixel, turning and scaling. An iteration is one whole turn of the
// loop (events, update, drawing, presenting) in wall time, on a virtual
// clock so that presenting never waits for the display. Beside it, the main
// thread's own CPU time a frame and its page faults a frame, which the
// drawing library's threads do not add to: what the frame costs the thread
// that runs the game. The timing starts after 10 s of play: a software
// renderer compiles each drawing state at its first drawing, and this
// location meets its last ones within its first 9 s (at 6 s, the first run
// of tinted quads drawn apart), each compile a burst of page faults, once.
// Later faults come where the renderer's heap first grows that far; beside
// the faults a frame, how many timed frames took any.
#include "location_scene.h"

#include "engine/gfx/graphics.h"
#include "managers/entity_manager/entity_manager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <sys/resource.h>
#include <vector>

namespace {

benchmark::State* g_state = nullptr;
std::shared_ptr<LocationScreen> g_location;
std::vector<hgeVector> g_homes;   // each entity's place in the script
int g_warm_frames = 0;            // frames left before the timing starts
int g_frame = 0;

struct ThreadUsage {
    double cpu_seconds = 0;
    long faults = 0;
};

ThreadUsage MainThreadUsage() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_minflt + usage.ru_majflt};
}
ThreadUsage g_usage_at_start;
ThreadUsage g_usage_last;
int g_faulting_frames = 0;

void MoveItems() {
    const std::vector<Entity*>& entities = g_location->GetClickableEntities();
    const float t = static_cast<float>(g_frame) * 0.05f;
    for (std::size_t i = 0; i < entities.size() && i < g_homes.size(); ++i) {
        const float phase = static_cast<float>(i) * 0.37f;
        entities[i]->SetPosition(g_homes[i].x + 12.0f * std::sin(t + phase), g_homes[i].y + 9.0f * std::cos(t + phase));
        entities[i]->SetRotation(0.2f * std::sin(t * 0.7f + phase));
        entities[i]->SetScale(1.0f + 0.1f * std::sin(t * 1.3f + phase));
    }
}

bool OneFrame() {
    if (g_warm_frames > 0) {
        if (--g_warm_frames == 0) g_usage_at_start = g_usage_last = MainThreadUsage();
    } else {
        const ThreadUsage now = MainThreadUsage();
        if (now.faults != g_usage_last.faults) ++g_faulting_frames;
        g_usage_last = now;
        if (!g_state->KeepRunning()) return true;
    }
    ++g_frame;
    MoveItems();
    g_location->OnUpdate(g_hge->Timer_GetDelta());
    return false;
}

bool Render() {
    g_hge->Gfx_BeginScene(0);
    g_hge->Gfx_Clear(0xFF203040);
    g_location->Render();
    g_location->RenderOverlay("");
    g_hge->Gfx_EndScene();
    return false;
}

void LocationInTheWindow(benchmark::State& state) {
    ::setenv("LARKSPUR_TIMESTEP", "0.016666667", 1);
    location_scene::Start([](HGE* hge) {
        hge->System_SetState(HGE_WINDOWED, true);
        hge->System_SetState(HGE_SCREENWIDTH, 1024);
        hge->System_SetState(HGE_SCREENHEIGHT, 768);
        hge->System_SetState(HGE_TEXTUREFILTER, true);
        hge->System_SetState(HGE_DONTSUSPEND, true);
        hge->System_SetState(HGE_FRAMEFUNC, OneFrame);
        hge->System_SetState(HGE_RENDERFUNC, Render);
    });
    if (!g_hge->System_GetState(HGE_HWND)) {
        state.SkipWithError("the engine did not start with a window");
        return;
    }
    g_location = location_scene::Enter("spread.lua");
    g_homes.clear();
    for (Entity* entity : g_location->GetClickableEntities()) g_homes.push_back(entity->GetPosition());
    g_state = &state;
    g_warm_frames = 600;
    g_faulting_frames = 0;
    g_hge->System_Start();
    const ThreadUsage end = MainThreadUsage();
    const double frames = static_cast<double>(state.iterations());
    state.counters["main_thread_cpu_ms"] = (end.cpu_seconds - g_usage_at_start.cpu_seconds) * 1000.0 / frames;
    state.counters["page_faults"] = static_cast<double>(end.faults - g_usage_at_start.faults) / frames;
    state.counters["faulting_frames"] = g_faulting_frames;
    state.counters["entities"] = static_cast<double>(g_homes.size());
    state.counters["draw_calls"] = static_cast<engine::Engine*>(g_hge)->GetGraphics()->FrameDrawCalls();
    g_state = nullptr;
    g_location.reset();
    ScreenRegistry::Clear();
}
BENCHMARK(LocationInTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace
