/*
 * Looks up OpenGL entry points at run time through SDL, and handles the swap interval and drawable
 * size of the current context. Load() treats the framebuffer and the shader functions as two
 * groups, each usable only as a whole. A context must be current before these functions are
 * called.
 */
#include "engine/gfx/gl/gl_functions.h"

#include <SDL.h>
#include <string>

namespace engine {

namespace {

// Tries the plain name first, then the extension's, such as glGenFramebuffersEXT. The pointer is
// written even when both fail, and is then null.
template <typename F>
bool LoadOne(F* out, const char* name) {
    void* p = SDL_GL_GetProcAddress(name);
    if (!p) p = SDL_GL_GetProcAddress((std::string(name) + "EXT").c_str());
    *out = reinterpret_cast<F>(p);
    return p != nullptr;
}

}  // namespace

void GlFunctions::Load() {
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
    // One missing function clears the group's first pointer, which thus stands for the whole
    // group; the others may still be set.
    if (!ok) GenFramebuffers = nullptr;

    ok = LoadOne(&CreateShader, "glCreateShader");
    ok &= LoadOne(&ShaderSource, "glShaderSource");
    ok &= LoadOne(&CompileShader, "glCompileShader");
    ok &= LoadOne(&GetShaderiv, "glGetShaderiv");
    ok &= LoadOne(&DeleteShader, "glDeleteShader");
    ok &= LoadOne(&CreateProgram, "glCreateProgram");
    ok &= LoadOne(&AttachShader, "glAttachShader");
    ok &= LoadOne(&BindAttribLocation, "glBindAttribLocation");
    ok &= LoadOne(&LinkProgram, "glLinkProgram");
    ok &= LoadOne(&GetProgramiv, "glGetProgramiv");
    ok &= LoadOne(&DeleteProgram, "glDeleteProgram");
    ok &= LoadOne(&UseProgram, "glUseProgram");
    ok &= LoadOne(&GetUniformLocation, "glGetUniformLocation");
    ok &= LoadOne(&Uniform1i, "glUniform1i");
    ok &= LoadOne(&Uniform1f, "glUniform1f");
    ok &= LoadOne(&VertexAttribPointer, "glVertexAttribPointer");
    ok &= LoadOne(&EnableVertexAttribArray, "glEnableVertexAttribArray");
    ok &= LoadOne(&ActiveTexture, "glActiveTexture");
    ok &= LoadOne(&BlendFuncSeparate, "glBlendFuncSeparate");
    if (!ok) CreateShader = nullptr;
}

// Asks for adaptive sync (-1) first, where a late frame is shown at once, then for plain sync (1).
// True means only that the driver accepted one of them.
bool SwapWithDisplay(bool wanted) {
    if (wanted && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0)) return true;
    SDL_GL_SetSwapInterval(0);
    return false;
}

void CurrentDrawableSize(int* width, int* height) {
    *width = *height = 0;
    // The size is in pixels, which can exceed the window's own size on high-density displays. With
    // no current window both stay 0.
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(window, width, height);
}

}  // namespace engine
