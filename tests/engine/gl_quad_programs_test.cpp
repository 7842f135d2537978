// The quad programs on a stand-in driver: one that takes GLSL 1.30 gets every
// program in it; one that lacks it still gets every program, in GLSL 1.20,
// and is not asked for 1.30 again.
#include "engine/gfx/gl/gl_quad_programs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// What the stand-in driver was given and what it accepts.
struct Driver {
    bool takes_130 = true;
    std::map<GLuint, std::string> sources;   // by shader
    std::map<GLuint, bool> compiled;         // by shader
    std::map<GLuint, bool> program_ok;       // by program: every shader attached compiled
    std::vector<std::string> compiled_sources;
    GLuint next = 1;
    GLuint used = 0;
};
Driver* g_driver = nullptr;

GLuint APIENTRY CreateShader(GLenum) { return g_driver->next++; }
void APIENTRY ShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint*) {
    std::string& s = g_driver->sources[shader];
    for (GLsizei i = 0; i < count; ++i) s += strings[i];
}
void APIENTRY CompileShader(GLuint shader) {
    const std::string& s = g_driver->sources[shader];
    g_driver->compiled_sources.push_back(s);
    g_driver->compiled[shader] = g_driver->takes_130 || s.rfind("#version 130", 0) != 0;
}
void APIENTRY GetShaderiv(GLuint shader, GLenum, GLint* out) { *out = g_driver->compiled[shader] ? GL_TRUE : GL_FALSE; }
void APIENTRY DeleteShader(GLuint) {}
GLuint APIENTRY CreateProgram() {
    const GLuint p = g_driver->next++;
    g_driver->program_ok[p] = true;
    return p;
}
void APIENTRY AttachShader(GLuint program, GLuint shader) {
    g_driver->program_ok[program] = g_driver->program_ok[program] && g_driver->compiled[shader];
}
void APIENTRY BindAttribLocation(GLuint, GLuint, const GLchar*) {}
void APIENTRY LinkProgram(GLuint) {}
void APIENTRY GetProgramiv(GLuint program, GLenum, GLint* out) {
    *out = g_driver->program_ok[program] ? GL_TRUE : GL_FALSE;
}
void APIENTRY DeleteProgram(GLuint) {}
void APIENTRY UseProgram(GLuint program) { g_driver->used = program; }
GLint APIENTRY GetUniformLocation(GLuint, const GLchar*) { return 0; }
void APIENTRY Uniform1i(GLint, GLint) {}

engine::GlFunctions StandIn() {
    engine::GlFunctions gl;
    gl.CreateShader = CreateShader;
    gl.ShaderSource = ShaderSource;
    gl.CompileShader = CompileShader;
    gl.GetShaderiv = GetShaderiv;
    gl.DeleteShader = DeleteShader;
    gl.CreateProgram = CreateProgram;
    gl.AttachShader = AttachShader;
    gl.BindAttribLocation = BindAttribLocation;
    gl.LinkProgram = LinkProgram;
    gl.GetProgramiv = GetProgramiv;
    gl.DeleteProgram = DeleteProgram;
    gl.UseProgram = UseProgram;
    gl.GetUniformLocation = GetUniformLocation;
    gl.Uniform1i = Uniform1i;
    return gl;
}

int Count(const std::vector<std::string>& sources, const char* prefix) {
    int n = 0;
    for (const std::string& s : sources) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

TEST(GlQuadPrograms, EveryProgramBuildsWithOrWithoutGlsl130) {
    for (const bool takes_130 : {true, false}) {
        SCOPED_TRACE(takes_130 ? "GLSL 1.30" : "GLSL 1.20 only");
        Driver driver;
        driver.takes_130 = takes_130;
        g_driver = &driver;
        const engine::GlFunctions gl = StandIn();
        {
            engine::GlQuadPrograms programs(gl);
            ASSERT_TRUE(programs.Build(4));
            EXPECT_TRUE(programs.UseTexel());
            EXPECT_TRUE(programs.Use(3, false));
            EXPECT_TRUE(programs.Use(2, true));
            EXPECT_TRUE(programs.UsePlain(true, false));
            EXPECT_TRUE(programs.UsePlain(false, true));
            EXPECT_NE(driver.used, 0u);
        }
        const std::vector<std::string>& sources = driver.compiled_sources;
        if (takes_130) {
            // Two shaders for each of the five programs, none in 1.20.
            EXPECT_EQ(Count(sources, "#version 130"), 10);
            EXPECT_EQ(Count(sources, "#version 120"), 0);
        } else {
            // The first program tries 1.30 once (its vertex shader is refused,
            // so its fragment shader is never compiled); the rest go to 1.20.
            EXPECT_EQ(Count(sources, "#version 130"), 1);
            EXPECT_EQ(Count(sources, "#version 120"), 10);
        }
        g_driver = nullptr;
    }
}

}  // namespace
