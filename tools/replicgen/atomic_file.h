// Replacing a file in one step: the new text is written to a file of its own
// in the same folder, which then takes the file's name.
#pragma once

#include <string>

enum class WriteFailure { kNone, kOpen, kWrite };

// kOpen when no file could be made beside `path`; kWrite when the text could
// not be written in full or the new file could not take the name. On failure
// the file at `path` is as it was and nothing is left beside it.
WriteFailure ReplaceFile(const std::string& path, const std::string& text);
