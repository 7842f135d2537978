#include "engine/core/engine.h"

#include "engine/audio/audio.h"
#include "engine/gfx/graphics.h"
#include "engine/input/input.h"

namespace engine {

void Engine::CreateDevices() {
    graphics_ = Graphics::Create(*window_, zbuffer_);
    graphics_->SetTextureFilter(texture_filter_);
    input_ = std::make_unique<Input>(*window_);
    // A file of timed input events (see input_script.h).
    if (const std::string& script = options_.input_script; !script.empty()) {
        std::string error;
        if (input_->Script().LoadFile(script, &error)) {
            System_Log("Input script: %s", script.c_str());
        } else {
            System_Log("Input script %s not used: %s", script.c_str(), error.c_str());
        }
    }
    std::string sound_error;
    audio_ = std::make_unique<Audio>(use_sound_ && !options_.headless, &sound_error);
    if (!sound_error.empty()) System_Log("Sound: %s; playing silently", sound_error.c_str());
}

void Engine::ReleaseDevices() {
    audio_.reset();
    input_.reset();
    graphics_.reset();
}

}  // namespace engine
