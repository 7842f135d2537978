#include "sound_length.h"

#include "engine/hge.h"
#include "engine_log.h"

#include <iostream>

namespace {

// The length of a sound played as a stream; 0 when it cannot be loaded or
// played that way either.
float LengthAsStream(HGE* hge, const std::string& path) {
    const HSTREAM stream = hge->Stream_Load(path.c_str(), 0);
    if (stream == 0) return 0;
    float length = 0;
    const HCHANNEL channel = hge->Stream_Play(stream, false, 100);
    if (channel != 0) {
        length = hge->Channel_GetLength(channel);
        hge->Channel_Stop(channel);
    }
    hge->Stream_Free(stream);
    return length;
}

// Hands on what the engine said of a sound, each line as a warning.
void Tell(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::clog << "warning: " << line << '\n';
}

}  // namespace

float GetLengthOfSound(HGE* hge, const std::string& path, EngineLog& log) {
    const HEFFECT effect = hge->Effect_Load(path.c_str(), 0);
    const std::vector<std::string> asEffect = log.Take();
    if (effect == 0) {
        // The engine refuses, as an effect, a sound that would take too much
        // memory once decoded (a count of samples, not of seconds); such a
        // sound is measured as the stream it would play as, and that refusal
        // is no fault. A file that is no sound at all fails both ways.
        const float streamed = LengthAsStream(hge, path);
        const std::vector<std::string> asStream = log.Take();
        if (streamed > 0) {
            Tell(asStream);
            return streamed;
        }
        Tell(asEffect);
        std::clog << "error: can't load file: " << path << '\n';
        return 0;
    }
    // A sound that loads may still be damaged (cut short): the length is
    // what plays, and the engine's word on it is passed on.
    Tell(asEffect);
    const HCHANNEL channel = hge->Effect_Play(effect);
    float length = 0;
    if (channel == 0) {
        std::clog << "error: can't play file: " << path << '\n';
    } else {
        length = hge->Channel_GetLength(channel);
        // Nothing more is heard of it: a tree of hundreds of sounds would
        // otherwise keep every one of them playing, and decoded, to the end.
        hge->Channel_Stop(channel);
    }
    hge->Effect_Free(effect);
    return length;
}
