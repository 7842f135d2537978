#include "engine/core/engine.h"

#include "engine/audio/audio.h"
#include "engine/gfx/graphics.h"
#include "engine/input/input.h"

#include <cstdlib>

namespace engine {

void Engine::CreateDevices() {
    graphics_ = Graphics::Create(*window_, zbuffer_);
    graphics_->SetTextureFilter(texture_filter_);
    input_ = std::make_unique<Input>(*window_);
    // LARKSPUR_INPUT_SCRIPT: a file of timed input events (see input_script.h).
    if (const char* script = std::getenv("LARKSPUR_INPUT_SCRIPT"); script && *script) {
        std::string error;
        if (input_->Script().LoadFile(script, &error)) {
            System_Log("Input script: %s", script);
        } else {
            System_Log("Input script %s not used: %s", script, error.c_str());
        }
    }
    std::string sound_error;
    audio_ = std::make_unique<Audio>(use_sound_ && !headless_, &sound_error);
    if (!sound_error.empty()) System_Log("Sound: %s; playing silently", sound_error.c_str());
}

void Engine::ReleaseDevices() {
    audio_.reset();
    input_.reset();
    graphics_.reset();
}

}  // namespace engine
