// Drawing: scenes, clearing and presenting. Back ends: gl/ (OpenGL through
// SDL) and null/ (headless, keeps what was drawn for tests).
#pragma once

#include "engine/hge.h"

#include <memory>

namespace engine {

class Window;

class Graphics {
public:
    // The OpenGL back end for a real window, the null back end otherwise.
    static std::unique_ptr<Graphics> Create(Window& window);
    virtual ~Graphics() = default;

    virtual bool BeginScene(HTARGET target) = 0;
    virtual void EndScene() = 0;
    virtual void Clear(DWORD color) = 0;
};

}  // namespace engine
