#include "engine/audio/sdl/sdl_audio_output.h"

#include <SDL.h>
#include <dlfcn.h>

namespace engine {

namespace {

// alsa-lib writes its complaints (no card, no default device) straight to
// standard error. SDL loads the library by name at run time; loading it
// first, and for good, lets a silent error handler be set in the very copy
// SDL then uses. Without alsa-lib there is nothing to silence. The failure
// itself still reaches the log through SDL's error text.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler != nullptr) set_handler(IgnoreAlsaError);
}

}  // namespace

bool SdlAudioOutput::Open(int rate, Fill fill, std::string* error) {
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("can't start sound: ") + SDL_GetError();
        return false;
    }
    started_ = true;
    fill_ = std::move(fill);
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        if (error) *error = std::string("can't open the sound device: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::Close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    started_ = false;
}

void SdlAudioOutput::Callback(void* self, unsigned char* stream, int len) {
    auto* output = static_cast<SdlAudioOutput*>(self);
    output->fill_(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

}  // namespace engine
