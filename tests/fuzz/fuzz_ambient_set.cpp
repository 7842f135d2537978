// Ambient set files: any text loads, plays, updates and unloads, or stops
// with the game's failure. Every section's sound exists.
#include "fuzz_engine.h"

#include "common/common.h"
#include "crush.h"
#include "engine/system/ini_file.h"
#include "managers/audio_manager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A folder of this process for the set and the effects file, made once.
const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/fuzz_ambient_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (made == nullptr) std::abort();
        std::ofstream(std::string(made) + "/effects.ini");
        return std::string(made) + "/";
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FakeHge& engine = FreshFuzzEngine();
    g_hge = &engine;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(Folder() + "set.ini", std::ios::binary) << text;
    for (const std::string& section : engine::IniSectionNames(text)) engine.files["a/" + section + ".ogg"] = "OggS";

    AudioManager audio("a/", Folder(), Folder() + "effects.ini");
    try {
        audio.AmbientLoad("set");
        audio.AmbientPlay();
        for (float dt : {0.016f, 0.5f, 3.0f, 0.016f, 40.0f}) audio.UpdateAmbient(dt);
    } catch (const crush_exception&) {
    }
    audio.AmbientUnload();
    return 0;
}
