/*
 * Builds the whole Lua text in memory before ReplaceFile is called, so the disk is not touched
 * until each entry is formatted. An entry's key goes through SoundKey and then LuaQuoted, its
 * value through LengthText, and GenerateLuaFile turns the outcome into a log line and a bool.
 */
#include "lua_file.h"

#include "atomic_file.h"

#include <iostream>
#include <sstream>

namespace {

const char kLineEnd[] = "\r\n";

}  // namespace

std::string SoundKey(const std::string& name) {
    // The unsigned subtraction would wrap for a name under four characters, so such a name keeps
    // nothing: "hello.ogg" keeps 5 of 9 and gives "hello_snd", "abc" gives "_snd".
    const std::size_t keep = name.size() >= 4 ? name.size() - 4 : 0;
    return name.substr(0, keep) + "_snd";
}

std::string LuaQuoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        // Lua reads up to three digits here, so a shorter form would swallow a digit that follows
        // the zero byte.
        case '\0': out += "\\000"; break;
        default: out += c; break;
        }
    }
    return out + "\"";
}

std::string LengthText(float seconds) {
    std::ostringstream out;
    // A new stream takes the global locale, whose decimal comma would split the number in the Lua
    // table.
    out.imbue(std::locale::classic());
    out << static_cast<double>(seconds);
    return out.str();
}

std::string LuaFileText(const SoundList& list) {
    std::string text;
    text += "-- this file is auto generated do not modify it by hand";
    text += kLineEnd;
    text += "g_replics_length = {";
    text += kLineEnd;
    for (const SoundData& sound : list) {
        text += "[" + LuaQuoted(SoundKey(sound.name)) + "] = " + LengthText(sound.length) + ",";
        text += kLineEnd;
    }
    text += "} -- end of g_replics_length";
    text += kLineEnd;
    text += kLineEnd;
    for (const char* line : {"function GetReplicLength(effectName)", "\treturn g_replics_length[effectName]", "end"}) {
        text += line;
        text += kLineEnd;
    }
    return text;
}

bool GenerateLuaFile(const std::string& file_name, const SoundList& list) {
    std::string reason;
    switch (ReplaceFile(file_name, LuaFileText(list), &reason)) {
    case WriteFailure::kNone: return true;
    case WriteFailure::kOpen: std::clog << "can't open output file: " << file_name << " (" << reason << ")\n"; break;
    case WriteFailure::kWrite: std::clog << "can't write output file: " << file_name << " (" << reason << ")\n"; break;
    case WriteFailure::kWriteInPlace:
        std::clog << "can't write output file: " << file_name << " (" << reason
                  << "; written over in place, it is incomplete)\n";
        break;
    }
    return false;
}
