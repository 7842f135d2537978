// Replacing a file in one step: the new text is written to a file of its own
// in the same folder, which then takes the file's name. A symbolic link is
// written through: the file it leads to is the one replaced, and keeps its
// permissions. A file that may not be written is left alone. Where no file
// can be made beside it (a folder that may not be written, say), the file
// itself is written over.
#pragma once

#include <string>

enum class WriteFailure { kNone, kOpen, kWrite, kWriteInPlace };

// kOpen when the file exists but may not be written (opening it for writing
// fails: its permissions, a read-only file system, a folder of that name),
// when its links cannot be followed, or when neither a file beside it nor the
// file itself could be made; kWrite when the text could not be written in
// full to the file beside it or that file could not take the name (the file
// is then as it was and nothing is left beside it); kWriteInPlace when the
// text could not be written in full over the file itself, which is then
// incomplete. `reason`, when given, gets the system's words for the failure.
WriteFailure ReplaceFile(const std::string& path, const std::string& text, std::string* reason = nullptr);
