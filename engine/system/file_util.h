// Small file helpers shared by the engine's file services.
#pragma once

#include <string>

namespace engine {

bool ReadWholeFile(const std::string& path, std::string* out);
// Writes a temporary file beside the target and renames it over the target,
// so readers see either the old or the new file, never a half-written one.
bool WriteFileAtomically(const std::string& path, const std::string& data);

}  // namespace engine
