#include "helpers/values/hgecolor.h"

namespace {

// Truncates toward zero and wraps like the integer arithmetic it feeds.
DWORD Channel(float value) {
    const double scaled = static_cast<double>(value) * 255.0;
    if (!(scaled > -9.0e18 && scaled < 9.0e18)) return 0;   // NaN or far out of range
    return static_cast<DWORD>(static_cast<long long>(scaled));
}

}  // namespace

DWORD hgeFloatColor::ToARGB() const {
    return (Channel(a) << 24) + (Channel(r) << 16) + (Channel(g) << 8) + Channel(b);
}

void hgeFloatColor::FromARGB(DWORD col) {
    a = static_cast<float>((col >> 24) / 255.0);
    r = static_cast<float>(((col >> 16) & 0xFF) / 255.0);
    g = static_cast<float>(((col >> 8) & 0xFF) / 255.0);
    b = static_cast<float>((col & 0xFF) / 255.0);
}
