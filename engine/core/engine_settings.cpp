/*
 * Exposes settings, random numbers and timer readings through the engine's public calls. The
 * setting readers fall back to the caller's default, while the random and timer calls pass
 * straight to their objects.
 */
#include "engine/core/engine.h"

#include <cstdlib>

namespace engine {

// The default covers a missing or empty value only. Text that is no number goes through atoi, so
// "12px" gives 12 and "abc" gives 0.
int Engine::Ini_GetInt(const char* section, const char* name, int def_val) {
    if (!section || !name) return def_val;
    auto value = ini_.Get(section, name);
    if (!value || value->empty()) return def_val;
    return std::atoi(value->c_str());
}

float Engine::Ini_GetFloat(const char* section, const char* name, float def_val) {
    if (!section || !name) return def_val;
    auto value = ini_.Get(section, name);
    if (!value || value->empty()) return def_val;
    return static_cast<float>(std::atof(value->c_str()));
}

// Unlike the number readers, this returns a stored empty string as it is. The result points into
// ini_result_, so the next successful call replaces it; copy it to keep it.
const char* Engine::Ini_GetString(const char* section, const char* name, const char* def_val) {
    auto value = section && name ? ini_.Get(section, name) : std::nullopt;
    if (!value) return def_val;
    ini_result_ = *value;
    return ini_result_.c_str();
}

void Engine::Ini_SetString(const char* section, const char* name, const char* value) {
    if (!section || !name || !value) return;
    if (!ini_.Set(section, name, value)) {
        System_Log("can't write setting [%s] %s to %s", section, name, ini_path_.c_str());
    }
}

void Engine::Random_Seed(int seed) { random_.Seed(seed); }
int Engine::Random_Int(int min, int max) { return random_.Int(min, max); }
float Engine::Random_Float(float min, float max) { return random_.Float(min, max); }
float Engine::Timer_GetTime() { return timer_.Time(); }
float Engine::Timer_GetDelta() { return timer_.Delta(); }
int Engine::Timer_GetFPS() { return timer_.Fps(); }

}  // namespace engine
