// Effect files of the particle kit: any bytes are refused with a logged
// line or give emitters that play, move, loop, copy and draw without a fault.
#include "tests/fuzz/fuzz_engine.h"
#include "particles/magic/kit/mp_manager.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LeanHge& engine = [] () -> LeanHge& {
        LeanHge& e = FuzzEngine();
        e.images["fx/spark.png"] = {32, 32};
        e.images["fx/glow.png"] = {2048, 64};
        return e;
    }();
    engine.files["fx/fuzz.ptc"].assign(reinterpret_cast<const char*>(data), size);
    {
        MP_Manager manager(&engine);
        manager.Initialization(1, 7, false, "/tmp");
        manager.LoadAllEmittersFromFile("fx/fuzz.ptc");
        manager.CreateAtlases(0, 256, 256, 1, 0.1f);
        manager.CloseFiles();
        // A few emitters are enough to reach every path; each may hold many particles.
        const int count = manager.GetEmitterCount() < 4 ? manager.GetEmitterCount() : 4;
        for (int i = 0; i < count; ++i) {
            MP_Emitter* emitter = manager.GetEmitter(i);
            emitter->SetState(1);
            emitter->SetPosition(100, 100);
            emitter->Update(16.0);
            emitter->Move(150, 90, 0);
            emitter->Update(500.0);
            emitter->Render();
            MP_Emitter* copy = manager.DuplicateEmitter(emitter);
            Magic_SetLoopMode(copy->GetEmitter(), 1);
            copy->Update(5000.0);
            copy->SetState(2);
            copy->Update(1e12);
            copy->Render();
        }
    }
    engine.EndInput();
    return 0;
}
