// The player's volume settings, read within their range.
#pragma once

#include "engine/hge.h"

// The volume of `key` in section "settings" of the current settings file:
// a number limited to 0..100 (a value out of range is logged with the
// limit it takes); a missing or non-numeric value gives `def`.
int ReadVolumeSetting(HGE* hge, const char* key, int def);
