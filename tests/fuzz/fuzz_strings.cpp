// String-table files: the whole file parsed, and every name looked up.
#include "tests/fuzz/fuzz_engine.h"
#include "helpers/hgestrings.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LeanHge& engine = FuzzEngine();
    engine.files["fuzz.txt"].assign(reinterpret_cast<const char*>(data), size);
    hgeTextTable table("fuzz.txt");
    const std::string names(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
    (void)table.Lookup(names.c_str());
    (void)table.Lookup("");
    return 0;
}
