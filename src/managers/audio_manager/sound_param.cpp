// Parameters of ambient sounds: lists of fixed values and ranges read from
// an ambient set's text, and the choice among them.
#include "managers/audio_manager/audio_manager.h"

#include "common/common.h"
#include "common/log_warning.h"
#include "crush.h"
#include "engine/hge_util.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

// Both bounds are inclusive. A default is parsed without a second check, so each must itself lie
// within its bounds. FLT_MAX as the upper bound means no practical limit, and BoundsText words its
// message accordingly.
const AmbientKey kAmbientKeys[7] = {
    {"volume", "1", 0.0f, 1.0f},       {"pan", "0", -1.0f, 1.0f},     {"pause", "0", 0.0f, FLT_MAX},
    {"loop", "0", -FLT_MAX, FLT_MAX},  {"playtime", "-1", -FLT_MAX, FLT_MAX},
    {"fade", "0", 0.0f, FLT_MAX},      {"delay", "0", 0.0f, FLT_MAX}};

namespace {

// Values are read into a buffer of this many characters, the terminator included.
const std::size_t kValueBuffer = 256;

// Names match in any letter case, as in every settings file.
std::string LowerAscii(std::string text) {
    // Only A to Z change; other bytes, such as those of accented letters, stay as they are and
    // must match exactly.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Strips spaces and tabs only. A blank text comes back empty, which ReadNumber then refuses.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A number written in decimal (sign, digits, point, exponent) and nothing
// else, within the range of a float.
bool ReadNumber(const std::string& text, double* value) {
    // The character test keeps out what strtod would otherwise accept: "inf", "nan", hexadecimal
    // and leading blanks.
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    // The whole text must have been used: "1-2" stops after the 1 and is refused. An overflow such
    // as 1e999 still passes here as infinity; AmbientValueProblem turns it down.
    return end == text.c_str() + text.size();
}

std::string BoundsText(const AmbientKey& key) {
    if (key.high == FLT_MAX) return "at least " + ToString(key.low);
    return ToString(key.low) + " to " + ToString(key.high);
}

}  // namespace

// Stops at the first problem. For volume, "0.5,0.2/1.5" passes 0.5 and 0.2, then fails at 1.5,
// above the bound of 1. The ends of a range are checked one by one and may come in either order,
// as GetValue's formula works both ways.
std::string AmbientValueProblem(const AmbientKey& key, const std::string& text) {
    const std::vector<std::string> elements = SplitString(text, ",");
    if (elements.empty()) return "no value";
    for (const std::string& element : elements) {
        const std::size_t slash = element.find('/');
        std::vector<std::string> numbers = {element.substr(0, slash)};
        // Only the first slash splits, so "1/2/3" gives "1" and "2/3", and the second is refused
        // as not a number.
        if (slash != std::string::npos) numbers.push_back(element.substr(slash + 1));
        for (const std::string& written : numbers) {
            const std::string number = Trimmed(written);
            double value = 0.0;
            if (!ReadNumber(number, &value)) return "'" + number + "' is not a number";
            // Compared as a double, before Parse narrows the number to a float. Keys bounded by
            // FLT_MAX thus report an overflow as out of range instead of quoting their bounds.
            if (!(std::fabs(value) <= FLT_MAX)) return number + " is out of range";
            if (value < key.low || value > key.high) return number + " is not " + BoundsText(key);
        }
    }
    return std::string();
}

// Makes no checks of its own; ReadAmbientParams passes it text that has been through
// AmbientValueProblem, or a default. "1,2/4" becomes a fixed element with value 1 and a range with
// low 2 and high 4, whose value stays -1 unused.
AudioManager::SoundParam AudioManager::SoundParam::Parse(const std::string& name, const std::string& text) {
    SoundParam param;
    param.name = name;
    for (const std::string& element : SplitString(text, ",")) {
        FloatValue value;
        const std::size_t slash = element.find('/');
        if (slash == std::string::npos) {
            value.value = StrToFloat(element);
        } else {
            value.kind = 1;
            value.low = StrToFloat(element.substr(0, slash));
            value.high = StrToFloat(element.substr(slash + 1));
        }
        param.values.push_back(value);
    }
    return param;
}

// The choice of element lasts until reroll is set again, while a chosen range still gives a new
// number at each call. For "1,2/4" with index 1, a random 0.25 gives 2 + 0.25 * 2 = 2.5. An empty
// list gives 0.
float AudioManager::SoundParam::GetValue() {
    if (values.empty()) return 0.0f;
    if (values.size() == 1) {
        index = 0;
    } else if (reroll) {
        index = g_hge->Random_Int(0, static_cast<int>(values.size()) - 1);
        reroll = false;
    }
    // An index from a generator that went past the list takes the last element.
    const FloatValue& chosen = values[std::min<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), values.size() - 1)];
    if (chosen.kind == 0) return chosen.value;
    return chosen.low + g_hge->Random_Float(0.0f, 1.0f) * (chosen.high - chosen.low);
}

AmbientSetValues ReadAmbientSet(const std::string& iniText) {
    AmbientSetValues set;
    for (const engine::IniEntry& entry : engine::IniEntries(iniText)) {
        // Sections that differ only in letter case merge into one, and emplace leaves a key that
        // is already there untouched, so the earlier value wins.
        set[LowerAscii(entry.section)].emplace(LowerAscii(entry.key), entry.value);
    }
    return set;
}

std::vector<AudioManager::SoundParam> ReadAmbientParams(const AmbientSetValues& set, const std::string& section,
                                                        const std::string& file) {
    // A section that is not in the set is no error: every key then takes its default, without a
    // warning.
    const auto values = set.find(LowerAscii(section));
    std::vector<AudioManager::SoundParam> params;
    for (const AmbientKey& key : kAmbientKeys) {
        std::string text = key.def;
        if (values != set.end()) {
            const auto found = values->second.find(key.name);
            if (found != values->second.end()) text = found->second;
        }
        // Cut to 255 characters before the check, so the text checked, logged and parsed is the
        // same one.
        if (text.size() >= kValueBuffer) text.resize(kValueBuffer - 1);
        // A wrong text, or a key with nothing after its '=' (which would
        // leave nothing to choose from), takes the default.
        const std::string problem = AmbientValueProblem(key, text);
        if (!problem.empty()) {
            LogWarning("ambient set " + file + ", [" + section + "] " + key.name + " = '" + text + "': " + problem +
                       "; the default " + key.def + " is used.");
            text = key.def;
        }
        params.push_back(AudioManager::SoundParam::Parse(key.name, text));
    }
    return params;
}

float AudioManager::GetParamValue(AmbientData& sound, const std::string& key) {
    // By reference, because GetValue stores the chosen index and clears reroll in the parameter;
    // on a copy the choice would be lost.
    for (SoundParam& param : sound.params) {
        if (param.name == key) return param.GetValue();
    }
    CRUSH("can't find param: " + key + "\"");
}
