#include "sound_length.h"

#include "engine/hge.h"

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

}  // namespace

float GetLengthOfSound(HGE* hge, const std::string& path) {
    const HEFFECT effect = hge->Effect_Load(path.c_str(), 0);
    if (effect == 0) {
        // The engine refuses, as an effect, a sound that would take too much
        // memory once decoded (a count of samples, not of seconds); such a
        // sound is measured as the stream it would play as. A file that is
        // no sound at all fails both ways.
        const float streamed = LengthAsStream(hge, path);
        if (streamed > 0) return streamed;
        std::clog << "error: can't load file: " << path << '\n';
        return 0;
    }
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
