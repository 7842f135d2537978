// The game's one sound object: sound effects with their volumes and the
// music ducking they cause, one music track that repeats after a pause,
// ambient sets of background sounds with randomised parameters, and voice
// lines ("replics") played at the characters volume.
#pragma once

#include "engine/hge.h"
#include "object.h"

#include <istream>
#include <map>
#include <string>
#include <vector>

// The values of an ambient set's text: section, then key, both in lower case
// (names match in any letter case), the first value of a key kept.
using AmbientSetValues = std::map<std::string, std::map<std::string, std::string>>;

class AudioManager : public Object {
public:
    struct EffectData {
        int volume = 100;        // playing volume, 0..100
        float time = 0.0f;       // seconds the music stays ducked
        int musicVolume = 100;   // stream volume while ducked
    };

    // One parameter of an ambient sound: a list of fixed values and ranges,
    // one of which is chosen for a start.
    struct SoundParam {
        struct FloatValue {
            int kind = 0;   // 0 fixed, 1 range
            float low = -1.0f, high = -1.0f;
            float value = -1.0f;
        };

        // "1,2/4": the fixed value 1 or a random one from 2 to 4. Empty
        // elements are dropped.
        static SoundParam Parse(const std::string& name, const std::string& text);
        // The chosen element's value; a range is drawn anew at every call.
        float GetValue();

        std::string name;
        std::vector<FloatValue> values;
        bool reroll = true;   // choose another element at the next evaluation
        int index = 0;
    };

    struct AmbientData {
        std::vector<SoundParam> params;   // volume, pan, pause, loop, playtime, fade, delay
        HEFFECT effect = 0;
        HCHANNEL channel = 0;
        bool waiting = true;         // the first delay has not passed yet
        bool pausePending = true;    // started, and its pause has not passed yet
        bool finished = false;       // retired: it never starts again
        float timer = 0.0f;          // seconds
        float played = 0.0f;         // seconds the current start has been playing
    };

    AudioManager(const std::string& ambientFolder, const std::string& environmentalFolder,
                 const std::string& effectsFile);

    // Effects and ducking.
    void LoadEffectsData(const std::string& file);
    void PlayEffect(const std::string& name);
    // The started channel's length in seconds; -1 when nothing played.
    float PlayEffectGetLength(const std::string& name);
    void DuckMusic(int volume, float time);

    // Music. A volume of -1 is the current stream volume.
    void MusicPlay(const std::string& name, int volume, float delay);
    void MusicStop();
    void MusicFadeOut();
    const std::string& MusicGetName() const { return m_musicName; }
    // Adopts a stream that is already playing as the music.
    void SetMusicChannel(HSTREAM stream, HCHANNEL channel);
    // The music's replay, then the end of a duck.
    void Update(float dt);

    // Ambient sets.
    void AmbientLoad(const std::string& name);
    void AmbientPlay();
    void UpdateAmbient(float dt);
    void AmbientUnload();

    // Voice lines.
    float PlayReplic(const std::string& name);
    void FadeOutReplic(float time);
    void StopReplic();
    void SetCharactersVolume(float value);

    // For the tests and the developer tools.
    int GetMusicVolume() const { return m_musicVolume; }
    bool IsDucking() const { return m_ducking; }
    HCHANNEL GetMusicChannel() const { return m_musicChannel; }
    HCHANNEL GetReplicChannel() const { return m_replicChannel; }
    int GetCharactersVolume() const { return m_charactersVolume; }
    const std::map<std::string, AmbientData>& GetAmbientSounds() const { return m_ambientSounds; }
    const std::map<std::string, EffectData>& GetEffects() const { return m_effects; }

private:
    HCHANNEL StartEffect(const std::string& name);
    void UpdateMusic(float dt);
    void UpdateDuck(float dt);
    // Ends a duck: the stream volume goes back to what it was before the
    // duck, unless it was set to another while ducked.
    void EndDuck();
    void LoadAmbientSounds(const AmbientSetValues& set, const std::vector<std::string>& sections,
                           const std::string& setFile);
    float GetParamValue(AmbientData& sound, const std::string& key);
    HCHANNEL StartAmbientSound(AmbientData& sound);
    void StopAmbientSound(AmbientData& sound);

    std::string m_ambientFolder;
    std::string m_environmentalFolder;
    std::string m_ambientName;
    std::string m_ambientText;   // the text of the set loaded last, until unloaded

    std::map<std::string, AmbientData> m_ambientSounds;
    bool m_ambientNotStarted = true;

    HSTREAM m_musicStream = 0;
    HCHANNEL m_musicChannel = 0;
    bool m_ducking = false;
    float m_duckTimeLeft = -1.0f;
    int m_duckRestoreVolume = 0;   // the stream volume the duck lowered
    int m_duckedVolume = 0;        // the stream volume it set
    float m_musicDelay = 5.0f;
    float m_musicStoppedTime = 0.0f;
    std::string m_musicName;
    int m_musicVolume = 100;

    std::map<std::string, EffectData> m_effects;

    HCHANNEL m_replicChannel = 0;
    int m_charactersVolume = 100;
};

// Longest time an effect keeps the music lowered, in seconds.
constexpr float kLongestDuck = 60.0f;

// The lines of an effects file into the effect table; `file` names it in
// the failure for a line without its markers and in the warning for a
// number that is not one (read as 0) or out of its range (volumes 0..100,
// times 0..kLongestDuck: the nearest bound is used).
std::map<std::string, AudioManager::EffectData> ReadEffectsData(std::istream& in, const std::string& file);

// The keys of an ambient sound, in their order, with their defaults and the
// bounds of their numbers.
struct AmbientKey {
    const char* name;
    const char* def;
    float low, high;
};
extern const AmbientKey kAmbientKeys[7];

// The values of an ambient set's text, read in one pass.
AmbientSetValues ReadAmbientSet(const std::string& iniText);

// What is wrong with the text of a key: "" when it is a list of numbers and
// ranges a/b, each number within the key's bounds.
std::string AmbientValueProblem(const AmbientKey& key, const std::string& text);

// The parameters of one section of an ambient set; a missing key takes its
// default, and so does a key whose text is wrong, with a warning in the log
// naming `file`, the section, the key and the text.
std::vector<AudioManager::SoundParam> ReadAmbientParams(const AmbientSetValues& set, const std::string& section,
                                                        const std::string& file = std::string());

extern AudioManager* g_audioManager;
