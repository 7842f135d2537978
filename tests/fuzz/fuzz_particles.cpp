// Particle-system files: any bytes give a system that runs, moves, draws and
// is pooled without a fault.
#include "tests/fuzz/fuzz_engine.h"
#include "helpers/hgeparticle.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LeanHge& engine = FuzzEngine();
    engine.files["particles/fuzz.psi"].assign(reinterpret_cast<const char*>(data), size);
    {
        auto sprite = std::make_shared<hgeSprite>(0, 0, 0, 8, 8);
        hgeParticleSystem ps("particles/fuzz.psi", sprite);
        ps.SetTracking(true);
        ps.StartAt(100, 100);
        // A short step, a long one that outlives young particles, and a move
        // that jumps; each system holds up to 500 particles, so a few steps
        // reach every path.
        for (float dt : {0.016f, 0.5f, 2.0f}) {
            ps.Tick(dt);
            ps.MoveOrigin(150, 90, dt > 1.0f);
        }
        ps.Draw();
        hgeBoundingRect bounds;
        ps.ScaledBounds(&bounds);

        hgeParticlePool pool;
        pool.Spawn(ps.info, 10, 10);
        pool.Tick(0.1f);
        pool.Draw();
        pool.Tick(5.0f);
    }
    engine.EndInput();
    return 0;
}
