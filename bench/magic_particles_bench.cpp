// The particle kit updating and drawing 10,000 live particles a frame on the
// headless engine: one looping emitter whose birth rate matches its
// particles' life, a 16 ms step and a draw per iteration.
#include "bench/headless_engine.h"
#include "engine/core/engine.h"
#include "engine/gfx/null/null_graphics.h"
#include "particles/magic/kit/mp_manager.h"
#include "tests/support/temp_files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

const std::string kRoot = LARKSPUR_SOURCE_DIR;

// 10,000 births a second with a life of one second hold 10,000 particles alive, which is also the
// cap set by max.
const char* const kEffect =
    "image spark spark.png\n"
    "emitter fountain\n"
    "sprite spark\n"
    "duration 1\nrate 10000\nmax 10000\nlife 1 1\nspeed 40 160\nspread 60\n"
    "gravity 0 120\nsize 12 2\nspin -90 90\ncolor FFFFE080 00FF4000\nblend add\n";

class MagicParticlesBench : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        hge = StartHeadlessEngine();
        dir = std::make_unique<testing_support::TempDir>();
        folder = dir->Path();
        std::ofstream(folder / "fountain.ptc") << kEffect;
        // The effect asks for spark.png, so the source tree's picture is copied beside it under
        // that name.
        std::filesystem::copy_file(kRoot + "/assets/particles/particles.png",
                                   folder / "spark.png", std::filesystem::copy_options::overwrite_existing);
        manager = new MP_Manager(hge);
        manager->Initialization(1, 0, false, folder.c_str());
        manager->LoadAllEmittersFromFile((folder / "fountain.ptc").c_str());
        manager->CreateAtlases(0, 1024, 1024, 1, 0.1f);
        manager->CloseFiles();
        emitter = manager->GetEmitter(0);
        emitter->SetPosition(512, 600);
        emitter->SetState(1);
        // The effect lasts 1 s and the warm-up below already covers 1.28 s, so without looping the
        // births would stop before the timing starts.
        Magic_SetLoopMode(emitter->GetEmitter(), 1);
        // 80 steps of 16 ms make 1.28 s, longer than one life, so the first particles have already
        // been replaced and the count is steady.
        for (int frame = 0; frame < 80; ++frame) emitter->Update(16.0);  // fills up to the cap
    }
    void TearDown(const benchmark::State&) override {
        // The manager was built on the engine, so it goes first, while the engine still runs.
        delete manager;
        dir.reset();
        hge->System_Shutdown();
        hge->Release();
    }
    // The cast is unchecked: it holds only because the headless engine draws through NullGraphics.
    std::size_t Drawn() const {
        auto* graphics = static_cast<engine::Engine*>(hge)->GetGraphics();
        return static_cast<const engine::NullGraphics*>(graphics)->FrameQuads().size();
    }

    HGE* hge = nullptr;
    std::unique_ptr<testing_support::TempDir> dir;
    std::filesystem::path folder;
    MP_Manager* manager = nullptr;
    // Obtained from the manager and not deleted here; not to be used once TearDown has deleted the
    // manager.
    MP_Emitter* emitter = nullptr;
};

BENCHMARK_F(MagicParticlesBench, UpdateAndDraw10000Particles)(benchmark::State& state) {
    std::size_t drawn = 0;
    for (auto _ : state) {
        hge->Gfx_BeginScene(0);
        emitter->Update(16.0);
        emitter->Render();
        // Overwritten in each iteration, so the quads counter reports the last frame, not a sum;
        // beside the particles counter it shows whether the live particles were really drawn.
        drawn = Drawn();
        hge->Gfx_EndScene();
    }
    state.counters["particles"] = static_cast<double>(emitter->ParticleCount());
    state.counters["quads"] = static_cast<double>(drawn);
}

}  // namespace
