#include "engine/gfx/gl/gl_functions.h"

#include <SDL.h>
#include <string>

namespace engine {

namespace {

template <typename F>
bool LoadOne(F* out, const char* name) {
    void* p = SDL_GL_GetProcAddress(name);
    if (!p) p = SDL_GL_GetProcAddress((std::string(name) + "EXT").c_str());
    *out = reinterpret_cast<F>(p);
    return p != nullptr;
}

}  // namespace

bool GlFunctions::Load() {
    bool ok = LoadOne(&GenFramebuffers, "glGenFramebuffers");
    ok &= LoadOne(&DeleteFramebuffers, "glDeleteFramebuffers");
    ok &= LoadOne(&BindFramebuffer, "glBindFramebuffer");
    ok &= LoadOne(&FramebufferTexture2D, "glFramebufferTexture2D");
    ok &= LoadOne(&CheckFramebufferStatus, "glCheckFramebufferStatus");
    ok &= LoadOne(&GenRenderbuffers, "glGenRenderbuffers");
    ok &= LoadOne(&DeleteRenderbuffers, "glDeleteRenderbuffers");
    ok &= LoadOne(&BindRenderbuffer, "glBindRenderbuffer");
    ok &= LoadOne(&RenderbufferStorage, "glRenderbufferStorage");
    ok &= LoadOne(&FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    if (!ok) GenFramebuffers = nullptr;
    return ok;
}

}  // namespace engine
