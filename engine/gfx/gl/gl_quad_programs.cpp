#include "engine/gfx/gl/gl_quad_programs.h"

#include <string>

namespace engine {

namespace {

const char kVertexShader[] = R"(#version 120
attribute float slot_in;
varying vec4 color;
varying vec2 uv;
varying float slot;
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    color = gl_Color;
    uv = gl_MultiTexCoord0.xy;
    slot = slot_in;
}
)";

// Only the vertex's unit is sampled, so a batch of several textures costs
// about what one texture costs. (Sampling every unit and keeping one would
// keep the level of detail defined where quads of different mipmapped
// textures meet, but costs a sample per unit on software renderers.)
std::string FragmentShader(int textures) {
    std::string s = "#version 120\nuniform float color_add;\nvarying vec4 color;\nvarying vec2 uv;\nvarying float slot;\n";
    for (int i = 0; i < textures; ++i) s += "uniform sampler2D unit" + std::to_string(i) + ";\n";
    s += "void main() {\n    vec4 c = color;\n";
    if (textures > 0) {
        s += "    vec4 t;\n";
        for (int i = 0; i < textures; ++i) {
            if (i > 0) s += "    else ";
            if (i < textures - 1) s += "    if (slot < " + std::to_string(i) + ".5) ";
            s += "t = texture2D(unit" + std::to_string(i) + ", uv);\n";
        }
        s += "    vec4 lit = mix(t * c, vec4(t.rgb + c.rgb, t.a * c.a), color_add);\n"
             "    c = mix(c, lit, step(-0.5, slot));\n";
    }
    s += "    gl_FragColor = c;\n}\n";
    return s;
}

}  // namespace

GlQuadPrograms::~GlQuadPrograms() { DeleteAll(); }

void GlQuadPrograms::DeleteAll() {
    for (Program& p : programs_) {
        if (p.name) gl_.DeleteProgram(p.name);
        p = Program{};
    }
}

bool GlQuadPrograms::Build(int max_textures) {
    if (!gl_.HasShaders() || max_textures < 1 || max_textures > kMaxTextures) return false;
    for (int i = 0; i <= max_textures; ++i) {
        if (!BuildOne(i, &programs_[i])) {
            DeleteAll();
            return false;
        }
    }
    gl_.UseProgram(0);
    return true;
}

bool GlQuadPrograms::BuildOne(int textures, Program* out) {
    const std::string fragment = FragmentShader(textures);
    const char* sources[2] = {kVertexShader, fragment.c_str()};
    const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    const GLuint program = gl_.CreateProgram();
    bool ok = program != 0;
    for (int i = 0; i < 2 && ok; ++i) {
        const GLuint shader = gl_.CreateShader(kinds[i]);
        gl_.ShaderSource(shader, 1, &sources[i], nullptr);
        gl_.CompileShader(shader);
        GLint compiled = GL_FALSE;
        gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled == GL_TRUE) gl_.AttachShader(program, shader);
        gl_.DeleteShader(shader);   // kept alive by the program while attached
        ok = compiled == GL_TRUE;
    }
    if (ok) {
        gl_.BindAttribLocation(program, kSlotAttribute, "slot_in");
        gl_.LinkProgram(program);
        GLint linked = GL_FALSE;
        gl_.GetProgramiv(program, GL_LINK_STATUS, &linked);
        ok = linked == GL_TRUE;
    }
    if (!ok) {
        if (program) gl_.DeleteProgram(program);
        return false;
    }
    out->name = program;
    out->color_add = gl_.GetUniformLocation(program, "color_add");
    gl_.UseProgram(program);
    for (int i = 0; i < textures; ++i) {
        gl_.Uniform1i(gl_.GetUniformLocation(program, ("unit" + std::to_string(i)).c_str()), i);
    }
    return true;
}

void GlQuadPrograms::Use(int textures, bool color_add) {
    const Program& p = programs_[textures];
    gl_.UseProgram(p.name);
    gl_.Uniform1f(p.color_add, color_add ? 1.0f : 0.0f);
}

}  // namespace engine
