// Replacing a file in one step: the new text is written to a file of its own
// in the same folder, which then takes the file's name. Where no file can be
// made beside it (a folder that may not be written, say), the file itself is
// written over.
#pragma once

#include <string>

enum class WriteFailure { kNone, kOpen, kWrite, kWriteInPlace };

// kOpen when neither a file beside `path` nor `path` itself could be opened;
// kWrite when the text could not be written in full to the file beside it or
// that file could not take the name (the file at `path` is then as it was
// and nothing is left beside it); kWriteInPlace when the text could not be
// written in full over the file itself, which is then incomplete.
WriteFailure ReplaceFile(const std::string& path, const std::string& text);
