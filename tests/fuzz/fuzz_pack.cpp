// Packs: any bytes, as a zip with or without a pass phrase, are refused with
// a reason or give entries that read whole or fail with a reason.
#include "engine/system/zip_pack.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The last byte picks the pass phrase, so both kinds of pack are reached.
    const std::string password = size > 0 && (data[size - 1] & 1) ? "quobtine" : "";
    std::string error;
    std::unique_ptr<engine::ZipPack> pack =
        engine::ZipPack::OpenBytes(std::vector<unsigned char>(data, data + size), "fuzz.dat", password, &error);
    if (!pack) {
        if (error.empty()) std::abort();
        return 0;
    }
    // The seeds' names, in other letter cases and slashes too.
    for (const char* name : {"a.txt", "Data/B.txt", "data\\b.txt", "./c.txt", "c.txt", "A.TXT", "missing"}) {
        std::vector<unsigned char> out;
        error.clear();
        if (!pack->Read(name, &out, &error) && !out.empty()) std::abort();
    }
    return 0;
}
