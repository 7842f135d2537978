// A location of 1,000 item entities (250 coins, 250 pieces of 50 search
// items, 250 interactive items and 250 usable items) loaded from a script on
// the real headless engine: its load, one frame of update and drawing, and
// one field click on the topmost of 1,000 items that all lie on one spot.
#include "location_scene.h"

#include "items/coin.h"
#include "items/usable_item.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using location_scene::Enter;
using location_scene::Start;

void LoadLocation(benchmark::State& state) {
    Start();
    for (auto _ : state) {
        auto location = std::make_shared<LocationScreen>(g_hge, "spread.lua", "g_loc");
        benchmark::DoNotOptimize(location->GetClickableEntities().size());
    }
}
BENCHMARK(LoadLocation)->Unit(benchmark::kMillisecond);

// Update and drawing of the location's items: what the location adds to a frame.
void LocationFrame(benchmark::State& state) {
    Start();
    auto location = Enter("spread.lua");
    if (location->GetClickableEntities().size() != 1050) std::abort();  // 1,000 items and 50 strip items
    for (auto _ : state) {
        location->OnUpdate(0.01f);
        location->RenderOverlay("");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LocationFrame)->Unit(benchmark::kMicrosecond);

// A click on the topmost of 1,000 items piled on one spot: a usable item,
// which refuses it (nothing is held), so every iteration is the same click.
void FieldClickTopmostRefused(benchmark::State& state) {
    Start();
    auto location = Enter("pile.lua");
    g_hge->Input_SetMousePos(40, 40);
    for (auto _ : state) location->HandleCommand(LocationScreen::kFieldClick);
}
BENCHMARK(FieldClickTopmostRefused)->Unit(benchmark::kMicrosecond);

// The same pile with a coin on top: the click is taken, and the list of
// 1,050 entities is sorted again by layer, keeping the script's order.
void FieldClickTopmostTaken(benchmark::State& state) {
    Start();
    for (auto _ : state) {
        state.PauseTiming();
        auto location = Enter("pile_coin.lua");
        g_hge->Input_SetMousePos(40, 40);
        state.ResumeTiming();
        location->HandleCommand(LocationScreen::kFieldClick);
        state.PauseTiming();
        if (location->GetCoins().back()->GetState() != Coin::kFlying) std::abort();
        location.reset();
        ScreenRegistry::Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(FieldClickTopmostTaken)->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace
