/*
 * Mixes effects and streams, and keeps tracker modules in a table of their own. With an open
 * device the mixer is pulled by the device's callback; without one, Advance mixes the same number
 * of frames into a scratch buffer, so sounds move on with the clock. mutex_ guards the mixer
 * between the two sides, and the loaders parse their input before taking it. The device can also
 * be opened on a second thread, which hands its result over through atomic flags.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <xmp.h>

namespace engine {

// A tracker module, loaded into its own player.
struct Audio::Music {
    // Non-null only while a module is loaded in it, which the destructor relies on: it releases
    // the module before freeing the context.
    xmp_context context = nullptr;
    int amplification = 50;
    ~Music() {
        if (!context) return;
        xmp_release_module(context);
        xmp_free_context(context);
    }
};

Audio::Audio(bool use_device, std::string* error) {
    if (!use_device) return;
    const bool open = output_.Open(
        Mixer::kRate,
        [this](float* out, int frames) {
            std::lock_guard<std::mutex> lock(mutex_);
            mixer_.Mix(out, frames);
        },
        error);
    device_open_.store(open, std::memory_order_release);
}

void Audio::OpenDeviceInBackground() {
    // A finished thread stays joinable until it is joined, so the background opening is tried at
    // most once, even after a failure.
    if (opener_.joinable() || HasDevice()) return;
    opener_ = std::thread([this] {
        const auto started = std::chrono::steady_clock::now();
        std::string error;
        const bool open = output_.Open(
            Mixer::kRate,
            [this](float* out, int frames) {
                std::lock_guard<std::mutex> lock(mutex_);
                mixer_.Mix(out, frames);
            },
            &error);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        char took[48];
        std::snprintf(took, sizeof took, " (%.0f ms, on its own thread)", ms);
        // Written before the release store to report_ready_, so a caller that sees the flag also
        // sees the whole text and the final device_open_.
        report_ = open ? std::string("Sound device open") + took : error + "; playing silently" + took;
        device_open_.store(open, std::memory_order_release);
        report_ready_.store(true, std::memory_order_release);
    });
}

// Hands the report out once: the flag is cleared, and later calls return false and leave *report
// alone.
bool Audio::TakeDeviceReport(std::string* report) {
    if (!report_ready_.load(std::memory_order_acquire)) return false;
    report_ready_.store(false, std::memory_order_relaxed);
    *report = report_;
    return true;
}

Audio::~Audio() {
    // The opener uses output_ and writes members, so it has to finish before the device is closed;
    // a slow opening delays destruction by as long.
    if (opener_.joinable()) opener_.join();
    output_.Close();   // the audio thread stops before the mixer goes
}

void Audio::Advance(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.Collect();
    // Collecting happens on every call, but with a device the callback does the mixing. The
    // negated test also turns away a NaN step.
    if (HasDevice() || !(seconds > 0)) return;
    // Bounds the scratch buffer at 8192 floats, two per frame. A step of one second, 44100 frames,
    // is ten full chunks and one of 3140.
    constexpr int kChunk = 4096;
    pending_frames_ += seconds * Mixer::kRate;
    // The clock's steps are floats: a step of 10 ms is 440.99998 frames, which
    // counts as 441 rather than falling a frame behind every few turns.
    constexpr double kSlack = 1e-3;
    while (pending_frames_ + kSlack >= 1) {
        const int frames = static_cast<int>(std::min<double>(kChunk, std::floor(pending_frames_ + kSlack)));
        scratch_.resize(static_cast<std::size_t>(frames) * 2);
        mixer_.Mix(scratch_.data(), frames);
        // May leave a tiny negative rest, as 440.99998 - 441 does. It is carried into the next
        // step, so the slack never adds up to extra frames.
        pending_frames_ -= frames;
    }
}

void Audio::SetVolumes(int effects, int music, int streams) {
    std::lock_guard<std::mutex> lock(mutex_);
    mixer_.SetVolumes(effects, music, streams);
}

HEFFECT Audio::LoadEffect(std::vector<unsigned char> bytes, std::string* error, std::string* warning) {
    auto shared = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    auto sound = std::make_shared<SoundData>();
    // Only the header now: the samples are decoded as the effect first plays.
    if (!OpenSound(shared, sound.get(), error, warning)) return 0;
    // Taken only now, so that reading the header does not hold up the audio callback.
    std::lock_guard<std::mutex> lock(mutex_);
    return mixer_.AddEffect(std::move(sound));
}

HSTREAM Audio::LoadStream(std::vector<unsigned char> bytes, std::string* error, std::string* warning) {
    auto shared = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    // Opened once here so a bad file fails now rather than when played.
    const std::unique_ptr<StreamSource> source = OpenStream(shared, error);
    // The source serves only for this check and its warning; the mixer is given the bytes, not the
    // opened source.
    if (!source) return 0;
    if (warning) *warning = source->Warning();
    std::lock_guard<std::mutex> lock(mutex_);
    return mixer_.AddStream(std::move(shared));
}

HMUSIC Audio::LoadMusic(const std::vector<unsigned char>& bytes, std::string* error) {
    auto music = std::make_unique<Music>();
    music->context = xmp_create_context();
    if (!music->context) {
        if (error) *error = "can't create a music player";
        return 0;
    }
    if (bytes.empty() ||
        xmp_load_module_from_memory(music->context, const_cast<unsigned char*>(bytes.data()),
                                    static_cast<long>(bytes.size())) != 0) {
        xmp_free_context(music->context);
        // Cleared so that ~Music does not release a module that was never loaded or free the
        // context twice.
        music->context = nullptr;
        if (error) *error = "not a tracker module that libxmp reads";
        return 0;
    }
    return music_.Add(std::move(music));
}

void Audio::FreeMusic(HMUSIC music) { music_.Remove(music); }

void Audio::SetMusicAmplification(HMUSIC handle, int amplification) {
    // An unknown handle is ignored, and a value such as 130 is stored as 100.
    if (Music* music = music_.Get(handle)) music->amplification = std::clamp(amplification, 0, 100);
}

int Audio::MusicAmplification(HMUSIC handle) const {
    const Music* music = music_.Get(handle);
    // Stored values lie in 0 to 100, so -1 can only mean an unknown handle.
    return music ? music->amplification : -1;
}

}  // namespace engine
