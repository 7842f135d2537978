/*
 * Reads settings as text, so that a missing entry can be told from a bad one, and limits the
 * parsed number. Both public functions share one parser and differ in key, limits and wording.
 */
#include "common/volume_setting.h"

#include "common/log_text.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The number of `key`, limited to low..high; `range` and `kind` word the
// warnings ("0..100", "a volume").
double ReadSettingInRange(HGE* hge, const char* key, double def, double low, double high, const char* range,
                          const char* kind) {
    const std::string text = hge->Ini_GetString("settings", key, "");
    // The default is not limited, so callers must pass one within the range.
    if (text.empty()) return def;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // NaN has to be caught here, because it would fail both comparisons below and be returned as
    // it is.
    if (end == text.c_str() || std::isnan(value)) {
        hge->System_Log("WARNING: Setting %s='%s' is not %s: %g is used.", key, EscapedForLog(text).c_str(), kind, def);
        return def;
    }
    if (value < low || value > high) {
        const double limit = value < low ? low : high;
        hge->System_Log("WARNING: Setting %s=%s is out of %s: %g is used.", key, EscapedForLog(text).c_str(), range,
                        limit);
        return limit;
    }
    return value;
}

}  // namespace

int ReadVolumeSetting(HGE* hge, const char* key, int def) {
    // The cast comes after the limiting: 99.9 gives 99 silently, 100.5 gives 100 with a warning.
    return static_cast<int>(ReadSettingInRange(hge, key, def, 0.0, 100.0, "0..100", "a volume"));
}

float ReadFadeTimeSetting(HGE* hge, float def) {
    return static_cast<float>(ReadSettingInRange(hge, "fade_time", def, 0.0, 10.0, "0..10 s", "a number of seconds"));
}
