// Reading an effect file (*.ptc): its images and its emitters. The format is
// described in ptc_format.md beside this file.
#pragma once

#include "particles/magic/kit/emitter_params.h"

#include <string>
#include <utility>
#include <vector>

struct PtcImage {
    std::string name;
    std::string file;  // as written: relative to the effect file's folder
};

struct PtcEmitter {
    std::string name;
    EmitterParams params;
};

struct PtcFile {
    std::vector<PtcImage> images;
    std::vector<PtcEmitter> emitters;
};

// Fills `file` from the text; on a fault returns false with "line N: what"
// in `error` and leaves `file` as far as it got.
bool ParsePtc(const std::string& text, PtcFile* file, std::string* error);
