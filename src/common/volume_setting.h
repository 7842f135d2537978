// The player's settings that are numbers within a range, the volumes and
// the fade time, read from section "settings" of the current settings file.
// A value out of its range (infinity too) takes the nearest limit and one
// that is not a number (NaN too) its default, each with a warning in the
// log that names the key, the value and what is used; a missing or empty
// value takes the default silently.
#pragma once

#include "engine/hge.h"

// A volume: 0..100, a whole number (the fraction is dropped).
int ReadVolumeSetting(HGE* hge, const char* key, int def);
// The fade time, "fade_time": 0..10 seconds.
float ReadFadeTimeSetting(HGE* hge, float def);
