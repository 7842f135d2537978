// The length of one sound file, measured by loading it as a sound effect and
// playing it through the engine; a sound too long to be an effect is played
// as a stream instead.
#pragma once

#include <string>

class HGE;

// Seconds; 0, with a line on the standard log stream, when the file cannot
// be loaded or played. The effect is freed before this returns.
float GetLengthOfSound(HGE* hge, const std::string& path);
