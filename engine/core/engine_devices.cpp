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
    // The sound device opens on its own thread once the first frame is up
    // (RunOneTurn), so finding it holds up neither that frame nor the window,
    // whose driver loads meanwhile; the engine clock drives the mixer until then.
    audio_ = std::make_unique<Audio>(false);
    sound_device_to_open_ = use_sound_ && !options_.headless;
}

void Engine::ReleaseDevices() {
    audio_.reset();
    input_.reset();
    graphics_.reset();
}

}  // namespace engine
