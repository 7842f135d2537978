// PCM WAV files: 8, 16, 24 and 32-bit integer and 32-bit float samples.
#pragma once

#include "engine/audio/sound_data.h"

namespace engine {

bool IsWav(const std::vector<unsigned char>& bytes);
std::unique_ptr<StreamSource> OpenWav(const SoundBytes& bytes, std::string* error);

}  // namespace engine
