// Construction, sound effects with their per-effect volumes, and the music
// ducking that a loud effect causes.
#include "managers/audio_manager/audio_manager.h"

#include "common/common.h"
#include "common/log_warning.h"
#include "crush.h"
#include "managers/resourse_manager.h"

#include <cstdlib>
#include <fstream>


namespace {

// Where `marker` stands at or after `from`; npos when it is missing or
// `from` is npos.
std::size_t FindMarker(const std::string& line, const char* marker, std::size_t from) {
    return from == std::string::npos ? std::string::npos : line.find(marker, from);
}

// Whether the text, blanks aside, is one decimal number and nothing more.
bool IsNumberText(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const std::string number = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (number.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* end = nullptr;
    std::strtod(number.c_str(), &end);
    return end == number.c_str() + number.size();
}

// A number of an effect line, as the string-to-number conversion reads it,
// limited to low..high; a text that is not a number, or a number out of the
// range, is written to the log with what is used instead.
template <typename T>
T EffectNumber(const std::string& where, const char* marker, const std::string& text, T value, T low, T high) {
    std::string problem;
    if (!IsNumberText(text)) {
        problem = "is not a number";
        value = 0;
    } else if (!(value >= low)) {
        problem = "is below " + ToString(low);
        value = low;
    } else if (value > high) {
        problem = "is above " + ToString(high);
        value = high;
    }
    if (!problem.empty()) {
        LogWarning(where + marker + text + ": the value " + problem + "; " + ToString(value) + " is used.");
    }
    return value;
}

}  // namespace

std::map<std::string, AudioManager::EffectData> ReadEffectsData(std::istream& in, const std::string& file) {
    std::map<std::string, AudioManager::EffectData> effects;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A file written on Windows ends its lines with "\r\n".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() <= 5 || line[0] == ';') continue;
        // Each marker is looked for after the one before it, so a name may
        // hold " t" or " m".
        const std::size_t v = FindMarker(line, " v", 0);
        const std::size_t t = FindMarker(line, " t", v == std::string::npos ? v : v + 2);
        const std::size_t m = FindMarker(line, " m", t == std::string::npos ? t : t + 2);
        if (m == std::string::npos) CRUSH("can't parse '" + file + "' line: " + ToString(number));
        const std::string name = line.substr(0, v);
        const std::string where = "'" + file + "' line " + ToString(number) + ": " + name;
        const std::string volume = line.substr(v + 2, t - v - 2);
        const std::string time = line.substr(t + 2, m - t - 2);
        const std::string musicVolume = line.substr(m + 2);
        AudioManager::EffectData data;
        data.volume = EffectNumber(where, " v", volume, StrToInt(volume), 0, 100);
        data.time = EffectNumber(where, " t", time, StrToFloat(time), 0.0f, kLongestDuck);
        data.musicVolume = EffectNumber(where, " m", musicVolume, StrToInt(musicVolume), 0, 100);
        effects[name] = data;
    }
    return effects;
}

AudioManager::AudioManager(const std::string& ambientFolder, const std::string& environmentalFolder,
                           const std::string& effectsFile)
    : Object("AudioManager"),
      m_ambientFolder(ambientFolder),
      m_environmentalFolder(environmentalFolder),
      m_musicVolume(g_hge->System_GetState(HGE_STREAMVOLUME)) {
    LoadEffectsData(effectsFile);
}

void AudioManager::LoadEffectsData(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) CRUSH("can't open '" + file + "'.");
    m_effects = ReadEffectsData(in, file);
    if (m_effects.empty()) g_hge->System_Log("not found any effects datum in file: '%s'.", file.c_str());
}

HCHANNEL AudioManager::StartEffect(const std::string& name) {
    const HEFFECT sound = g_resourceManager ? g_resourceManager->GetEffect(name, 0) : 0;
    if (sound == 0) {
        g_hge->System_Log("%s %s", "Warning: not found sound(PlayEffect): ", name.c_str());
        return 0;
    }
    const auto entry = m_effects.find(name);
    if (entry == m_effects.end()) return g_hge->Effect_Play(sound);
    DuckMusic(entry->second.musicVolume, entry->second.time);
    return g_hge->Effect_PlayEx(sound, entry->second.volume, 0, 1.0f, false);
}

void AudioManager::PlayEffect(const std::string& name) { StartEffect(name); }

float AudioManager::PlayEffectGetLength(const std::string& name) {
    const HCHANNEL channel = StartEffect(name);
    return channel == 0 ? -1.0f : g_hge->Channel_GetLength(channel);
}

void AudioManager::DuckMusic(int volume, float time) {
    const int current = g_hge->System_GetState(HGE_STREAMVOLUME);
    if (volume >= current) return;
    // The volume before the first duck is what comes back; a deeper duck
    // on top of it lowers further and restores the same.
    if (!m_ducking) m_duckRestoreVolume = current;
    m_duckedVolume = volume;
    g_hge->System_SetState(HGE_STREAMVOLUME, volume);
    if (time > m_duckTimeLeft) m_duckTimeLeft = time;
    m_ducking = true;
}

void AudioManager::UpdateDuck(float dt) {
    if (!m_ducking) return;
    m_duckTimeLeft -= dt;
    if (m_duckTimeLeft <= 0.0f) EndDuck();
}

void AudioManager::EndDuck() {
    // A volume that a script or the player set during the duck stays.
    if (m_ducking && g_hge->System_GetState(HGE_STREAMVOLUME) == m_duckedVolume) {
        g_hge->System_SetState(HGE_STREAMVOLUME, m_duckRestoreVolume);
    }
    m_ducking = false;
    m_duckTimeLeft = -1.0f;
}

void AudioManager::Update(float dt) {
    UpdateMusic(dt);
    UpdateDuck(dt);
}
