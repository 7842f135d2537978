#include "engine/core/engine.h"

#include "engine/audio/audio.h"
#include "engine/input/input.h"

namespace engine {

void Engine::CreateDevices() {
    input_ = std::make_unique<Input>(*window_);
    audio_ = std::make_unique<Audio>();
}

void Engine::ReleaseDevices() {
    audio_.reset();
    input_.reset();
}

}  // namespace engine
