// The OpenGL entry points beyond 1.1 that drawing needs, loaded through SDL
// from the current context.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace engine {

struct GlFunctions {
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;

    // OpenGL 2.0 shaders, for choosing the texture per vertex.
    PFNGLCREATESHADERPROC CreateShader = nullptr;
    PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
    PFNGLCOMPILESHADERPROC CompileShader = nullptr;
    PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
    PFNGLDELETESHADERPROC DeleteShader = nullptr;
    PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
    PFNGLATTACHSHADERPROC AttachShader = nullptr;
    PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation = nullptr;
    PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
    PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
    PFNGLUSEPROGRAMPROC UseProgram = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
    PFNGLUNIFORM1IPROC Uniform1i = nullptr;
    PFNGLUNIFORM1FPROC Uniform1f = nullptr;
    PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer = nullptr;
    PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray = nullptr;
    PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
    // The programs give colour premultiplied by its alpha, blended with this.
    PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparate = nullptr;

    // Loads the core names, else the EXT ones. Render targets need the
    // framebuffer group, texture choice per vertex the shader group; a
    // group not wholly there is left out.
    void Load();
    bool HasFramebuffers() const { return GenFramebuffers != nullptr; }
    bool HasShaders() const { return CreateShader != nullptr; }
};

// Presents in step with the display's refresh where the driver offers it
// (adaptive first, so a late frame is not held for a whole refresh), or at
// once. True when presenting follows the display.
bool SwapWithDisplay(bool wanted);

// The size in pixels of the current context's window.
void CurrentDrawableSize(int* width, int* height);

}  // namespace engine
