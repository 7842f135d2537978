// The sound effects settings: any text gives an effect table or the game's
// failure for a line without its markers, nothing else.
#include "tests/fuzz/fuzz_engine.h"

#include "crush.h"
#include "managers/audio_manager/audio_manager.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzEngine();   // for its silence: a failure's text would go to standard error
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        for (const auto& entry : ReadEffectsData(in, "effects.ini")) {
            (void)entry.second.volume;
        }
    } catch (const crush_exception&) {
    }
    return 0;
}
