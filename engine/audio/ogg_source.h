// Ogg Vorbis decoded from memory with libvorbisfile.
#pragma once

#include "engine/audio/sound_data.h"

namespace engine {

bool IsOgg(const std::vector<unsigned char>& bytes);
std::unique_ptr<StreamSource> OpenOgg(const SoundBytes& bytes, std::string* error);

}  // namespace engine
