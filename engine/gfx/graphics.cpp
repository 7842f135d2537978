#include "engine/gfx/graphics.h"

#include "engine/gfx/gl/gl_graphics.h"
#include "engine/gfx/null/null_graphics.h"
#include "engine/window/window.h"

namespace engine {

std::unique_ptr<Graphics> Graphics::Create(Window& window) {
    if (window.IsHeadless()) return std::make_unique<NullGraphics>();
    return std::make_unique<GlGraphics>(window);
}

}  // namespace engine
