// The Lua file of voice-line lengths that the game's scripts load:
//
//   -- this file is auto generated do not modify it by hand
//   g_replics_length = {
//   ["hello_snd"] = 1.25,
//   } -- end of g_replics_length
//
//   function GetReplicLength(effectName)
//   \treturn g_replics_length[effectName]
//   end
//
// with CR LF line ends and one entry a sound, in list order.
#pragma once

#include "sound_data.h"

#include <string>

// The whole text of the file.
std::string LuaFileText(const SoundList& list);
// A sound's key: its name with the last four characters (".ogg") replaced by "_snd".
std::string SoundKey(const std::string& name);
// The text as a Lua string literal that reads back as the same bytes.
std::string LuaQuoted(const std::string& text);
// A length as the standard stream writes a float: general notation with at
// most 6 significant digits (2.5, 12.3457, 3, 0).
std::string LengthText(float seconds);

// Writes the file under `file_name` (relative names from the current
// folder). The text goes to a new file beside it that then takes its name, so
// a failure leaves any earlier file as it was; where no file can be made
// beside it, the file itself is written over. A symbolic link is written
// through, and a file that may not be written is left alone. A failure is
// told, with its reason, on the standard log stream. False on failure.
bool GenerateLuaFile(const std::string& file_name, const SoundList& list);
