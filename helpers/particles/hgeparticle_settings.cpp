#include "helpers/particles/hgeparticle.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

float F32(const unsigned char* p) {
    const std::uint32_t bits = U32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

hgeFloatColor Colour(const unsigned char* p) { return hgeFloatColor(F32(p), F32(p + 4), F32(p + 8), F32(p + 12)); }

}  // namespace

bool hgeParticleSettings::Read(const void* data, std::size_t size, std::string* problem) {
    if (!data || size < kParticleSettingsFileSize) {
        if (problem) *problem = "is shorter than " + std::to_string(kParticleSettingsFileSize) + " bytes";
        return false;
    }
    const auto* b = static_cast<const unsigned char*>(data);
    // Every field from byte 8 on is a float but the flag at 28 and its
    // padding; NaN or infinity there would spread through every particle.
    for (std::size_t at = 8; at < kParticleSettingsFileSize; at += 4) {
        if (at == 28 || std::isfinite(F32(b + at))) continue;
        if (problem) *problem = "holds no finite number at byte " + std::to_string(at);
        return false;
    }
    // Offset 0 held a pointer-sized sprite slot where the files were made;
    // the sprite always comes from the owner instead.
    nEmission = static_cast<std::int32_t>(U32(b + 4));
    fLifetime = F32(b + 8);
    fParticleLifeMin = F32(b + 12);
    fParticleLifeMax = F32(b + 16);
    fDirection = F32(b + 20);
    fSpread = F32(b + 24);
    bRelative = b[28] != 0;
    fSpeedMin = F32(b + 32);
    fSpeedMax = F32(b + 36);
    fGravityMin = F32(b + 40);
    fGravityMax = F32(b + 44);
    fRadialAccelMin = F32(b + 48);
    fRadialAccelMax = F32(b + 52);
    fTangentialAccelMin = F32(b + 56);
    fTangentialAccelMax = F32(b + 60);
    fSizeStart = F32(b + 64);
    fSizeEnd = F32(b + 68);
    fSizeVar = F32(b + 72);
    fSpinStart = F32(b + 76);
    fSpinEnd = F32(b + 80);
    fSpinVar = F32(b + 84);
    colColorStart = Colour(b + 88);
    colColorEnd = Colour(b + 104);
    fColorVar = F32(b + 120);
    fAlphaVar = F32(b + 124);
    return true;
}
