// Text from files and scripts made safe for a log line.
#pragma once

#include <string>

// Bytes outside printable ASCII (control characters, DEL and bytes 0x80 and
// above) become \xHH; everything else stays as it is.
std::string EscapedForLog(const std::string& text);
