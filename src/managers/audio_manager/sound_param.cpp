// Parameters of ambient sounds: lists of fixed values and ranges read from
// an ambient set's text, and the choice among them.
#include "managers/audio_manager/audio_manager.h"

#include "common/common.h"
#include "crush.h"
#include "engine/hge_util.h"

const AmbientKey kAmbientKeys[7] = {{"volume", "1"},   {"pan", "0"},  {"pause", "0"}, {"loop", "0"},
                                    {"playtime", "-1"}, {"fade", "0"}, {"delay", "0"}};

namespace {

// Values are read into a buffer of this many characters, the terminator included.
const std::size_t kValueBuffer = 256;

// Names match in any letter case, as in every settings file.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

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
        set[LowerAscii(entry.section)].emplace(LowerAscii(entry.key), entry.value);
    }
    return set;
}

std::vector<AudioManager::SoundParam> ReadAmbientParams(const AmbientSetValues& set, const std::string& section) {
    const auto values = set.find(LowerAscii(section));
    std::vector<AudioManager::SoundParam> params;
    for (const AmbientKey& key : kAmbientKeys) {
        std::string text = key.def;
        if (values != set.end()) {
            const auto found = values->second.find(key.name);
            if (found != values->second.end()) text = found->second;
        }
        if (text.size() >= kValueBuffer) text.resize(kValueBuffer - 1);
        AudioManager::SoundParam param = AudioManager::SoundParam::Parse(key.name, text);
        // A key with nothing after its '=' would leave nothing to choose from.
        if (param.values.empty()) param = AudioManager::SoundParam::Parse(key.name, key.def);
        params.push_back(param);
    }
    return params;
}

float AudioManager::GetParamValue(AmbientData& sound, const std::string& key) {
    for (SoundParam& param : sound.params) {
        if (param.name == key) return param.GetValue();
    }
    CRUSH("can't find param: " + key + "\"");
}
