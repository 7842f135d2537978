#include "common/volume_setting.h"

#include "common/log_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

int ReadVolumeSetting(HGE* hge, const char* key, int def) {
    const std::string text = hge->Ini_GetString("settings", key, "");
    if (text.empty()) return def;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || std::isnan(value)) {
        hge->System_Log("Setting %s='%s' is not a volume: %d is used.", key, EscapedForLog(text).c_str(), def);
        return def;
    }
    if (value < 0.0 || value > 100.0) {
        const int limit = value < 0.0 ? 0 : 100;
        hge->System_Log("Setting %s=%s is out of 0..100: %d is used.", key, EscapedForLog(text).c_str(), limit);
        return limit;
    }
    return static_cast<int>(value);
}
