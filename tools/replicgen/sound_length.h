// The length of one sound file, measured by loading it as a sound effect and
// playing it through the engine; a sound too long to be an effect is played
// as a stream instead.
#pragma once

#include <string>

class EngineLog;
class HGE;

// Seconds; 0, with a line on the standard log stream, when the file cannot
// be loaded or played. What the engine logs of the file (why it does not
// load, that it is cut short) goes to that stream too, as warnings. The
// effect is freed before this returns.
float GetLengthOfSound(HGE* hge, const std::string& path, EngineLog& log);
