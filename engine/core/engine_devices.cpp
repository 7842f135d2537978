#include "engine/core/engine.h"

#include "engine/audio/audio.h"
#include "engine/gfx/graphics.h"
#include "engine/input/input.h"

namespace engine {

void Engine::CreateDevices() {
    graphics_ = Graphics::Create(*window_, zbuffer_);
    graphics_->SetTextureFilter(texture_filter_);
    input_ = std::make_unique<Input>(*window_);
    audio_ = std::make_unique<Audio>();
}

void Engine::ReleaseDevices() {
    audio_.reset();
    input_.reset();
    graphics_.reset();
}

}  // namespace engine
