#include "sound_length.h"

#include "engine/hge.h"

#include <iostream>

float GetLengthOfSound(HGE* hge, const std::string& path) {
    const HEFFECT effect = hge->Effect_Load(path.c_str(), 0);
    if (effect == 0) {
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
