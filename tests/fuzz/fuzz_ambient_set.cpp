// Ambient set files: any text loads, plays, updates and unloads, or stops
// with the game's failure. Every section's sound exists.
#include "tests/fuzz/fuzz_engine.h"

#include "common/common.h"
#include "crush.h"
#include "engine/system/ini_file.h"
#include "managers/audio_manager/audio_manager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The game opens the set by its path; here that path is a link to a file in
// memory, rewritten for each input, so no file is written per input. The
// folder of links is made once and removed at the end.
struct SetFolder {
    std::string path;
    int set = -1;
};

void RemoveLinks();

const SetFolder& Folder() {
    static const SetFolder* folder = [] {   // never destroyed: the links go at exit
        auto* f = new SetFolder;
        char pattern[] = "/tmp/fuzz_ambient_XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        f->path = std::string(pattern) + "/";
        f->set = ::memfd_create("set.ini", 0);
        const int effects = ::memfd_create("effects.ini", 0);
        if (f->set < 0 || effects < 0) std::abort();
        const auto link = [&](int fd, const char* name) {
            const std::string target = "/proc/self/fd/" + std::to_string(fd);
            if (::symlink(target.c_str(), (f->path + name).c_str()) != 0) std::abort();
        };
        link(f->set, "set.ini");
        link(effects, "effects.ini");
        std::atexit(RemoveLinks);
        return f;
    }();
    return *folder;
}

void RemoveLinks() {
    ::unlink((Folder().path + "set.ini").c_str());
    ::unlink((Folder().path + "effects.ini").c_str());
    ::rmdir(Folder().path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LeanHge& engine = FuzzEngine();
    g_hge = &engine;
    const SetFolder& folder = Folder();
    if (::ftruncate(folder.set, 0) != 0 || ::pwrite(folder.set, data, size, 0) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& section : engine::IniSectionNames(text)) engine.files["a/" + section + ".ogg"] = "OggS";

    {
        AudioManager audio("a/", folder.path, folder.path + "effects.ini");
        try {
            audio.AmbientLoad("set");
            audio.AmbientPlay();
            for (float dt : {0.016f, 0.5f, 3.0f, 0.016f, 40.0f}) audio.UpdateAmbient(dt);
        } catch (const crush_exception&) {
        }
        audio.AmbientUnload();
    }
    // Given back within the input, so that the fuzzer's leak check has no
    // cause to run it again.
    engine.files.clear();
    engine.EndInput();
    return 0;
}
