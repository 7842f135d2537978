#include "engine/gfx/gl/gl_quad_programs.h"

#include <string>

namespace engine {

namespace {

// Shader bodies start after a header that names the GLSL version and defines
// the qualifiers of what the vertex shader hands to the fragment shader:
// PASSED for values that vary across a quad, PER_QUAD for one that its four
// corners share. Every picture is drawn through an orthographic projection
// (w is 1), where interpolating without perspective gives the same values:
// GLSL 1.30 says so with `noperspective`, and a software renderer then skips
// a division and a multiply per value per pixel (and all of it for `flat`).
// Drivers without GLSL 1.30 take plain varyings.
const char kVertexHeader130[] = "#version 130\n#define PASSED noperspective out\n#define PER_QUAD flat out\n";
const char kFragmentHeader130[] = "#version 130\n#define PASSED noperspective in\n#define PER_QUAD flat in\n";
const char kHeader120[] = "#version 120\n#define PASSED varying\n#define PER_QUAD varying\n";

const char kSlottedVertexShader[] = R"(attribute float slot_in;
PASSED vec4 color;
PASSED vec2 uv;
PER_QUAD float slot;
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    color = gl_Color;
    uv = gl_MultiTexCoord0.xy;
    slot = slot_in;
}
)";

const char kPlainVertexShader[] = R"(PASSED vec4 color;
PASSED vec2 uv;
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    color = gl_Color;
    uv = gl_MultiTexCoord0.xy;
}
)";

// Texture colour `t` lit by vertex colour `c`: multiplied, or added (at most
// full) with the alphas multiplied.
std::string Lit(bool color_add) { return color_add ? "vec4(min(t.rgb + c.rgb, 1.0), t.a * c.a)" : "t * c"; }

// Every program gives its colour premultiplied by its alpha (see the header).
const char kPremultiplied[] = "    gl_FragColor = vec4(c.rgb * c.a, c.a);\n}\n";

// The vertex's unit is chosen by a chain of branches. Software renderers
// evaluate every branch for every pixel, so a batch of n textures costs n
// samples a pixel there; the drawing side splits such batches where that
// costs more than the draw calls it saves.
std::string SlottedFragmentShader(int textures, bool color_add) {
    std::string s = "PASSED vec4 color;\nPASSED vec2 uv;\nPER_QUAD float slot;\n";
    for (int i = 0; i < textures; ++i) s += "uniform sampler2D unit" + std::to_string(i) + ";\n";
    s += "void main() {\n    vec4 c = color;\n";
    if (textures > 0) {
        s += "    vec4 t;\n";
        for (int i = 0; i < textures; ++i) {
            if (i > 0) s += "    else ";
            if (i < textures - 1) s += "    if (slot < " + std::to_string(i) + ".5) ";
            s += "t = texture2D(unit" + std::to_string(i) + ", uv);\n";
        }
        s += "    c = mix(c, " + Lit(color_add) + ", step(-0.5, slot));\n";
    }
    return s + kPremultiplied;
}

std::string PlainFragmentShader(bool color_add) {
    return "PASSED vec4 color;\nPASSED vec2 uv;\nuniform sampler2D unit0;\n"
           "void main() {\n    vec4 c = color;\n    vec4 t = texture2D(unit0, uv);\n    c = " +
           Lit(color_add) + ";\n" + kPremultiplied;
}

std::string TexelFragmentShader() {
    return std::string("PASSED vec2 uv;\nuniform sampler2D unit0;\nvoid main() {\n    vec4 c = texture2D(unit0, uv);\n") +
           kPremultiplied;
}

// A linked program, or 0; `textures` sampler uniforms set to units 0, 1, ...
GLuint BuildProgram(const GlFunctions& gl, bool glsl130, const char* vertex, const std::string& fragment,
                    int textures) {
    const char* headers[2] = {glsl130 ? kVertexHeader130 : kHeader120, glsl130 ? kFragmentHeader130 : kHeader120};
    const char* bodies[2] = {vertex, fragment.c_str()};
    const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    const GLuint program = gl.CreateProgram();
    bool ok = program != 0;
    for (int i = 0; i < 2 && ok; ++i) {
        const GLuint shader = gl.CreateShader(kinds[i]);
        const char* sources[2] = {headers[i], bodies[i]};
        gl.ShaderSource(shader, 2, sources, nullptr);
        gl.CompileShader(shader);
        GLint compiled = GL_FALSE;
        gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled == GL_TRUE) gl.AttachShader(program, shader);
        gl.DeleteShader(shader);   // kept alive by the program while attached
        ok = compiled == GL_TRUE;
    }
    if (ok) {
        gl.BindAttribLocation(program, GlQuadPrograms::kSlotAttribute, "slot_in");
        gl.LinkProgram(program);
        GLint linked = GL_FALSE;
        gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
        ok = linked == GL_TRUE;
    }
    if (!ok) {
        if (program) gl.DeleteProgram(program);
        return 0;
    }
    gl.UseProgram(program);
    for (int i = 0; i < textures; ++i) {
        gl.Uniform1i(gl.GetUniformLocation(program, ("unit" + std::to_string(i)).c_str()), i);
    }
    return program;
}

}  // namespace

GlQuadPrograms::~GlQuadPrograms() { DeleteAll(); }

GLuint GlQuadPrograms::Link(const char* vertex, const std::string& fragment, int textures) {
    if (glsl130_) {
        if (const GLuint p = BuildProgram(gl_, true, vertex, fragment, textures)) return p;
    }
    const GLuint p = BuildProgram(gl_, false, vertex, fragment, textures);
    // The same program in GLSL 1.20 linked: the driver lacks 1.30, so the
    // next ones skip trying it.
    if (p) glsl130_ = false;
    return p;
}

void GlQuadPrograms::DeleteAll() {
    for (GLuint& p : slotted_) {
        if (p) gl_.DeleteProgram(p);
        p = 0;
    }
    for (GLuint& p : plain_) {
        if (p) gl_.DeleteProgram(p);
        p = 0;
    }
    if (texel_) gl_.DeleteProgram(texel_);
    texel_ = 0;
}

bool GlQuadPrograms::Build(int max_textures) {
    if (!gl_.HasShaders() || max_textures < 1 || max_textures > kMaxTextures) return false;
    max_textures_ = max_textures;
    return true;
}

GLuint GlQuadPrograms::Slotted(int textures, bool color_add) {
    const int at = Index(textures, color_add);
    GLuint& p = slotted_[at];
    if (!p && !slotted_refused_[at]) {
        p = Link(kSlottedVertexShader, SlottedFragmentShader(textures, color_add), textures);
        slotted_refused_[at] = p == 0;
    }
    // A program the driver refused: the largest one in the same colour mode
    // samples the right units too.
    if (!p && textures != max_textures_) return Slotted(max_textures_, color_add);
    return p;
}

GLuint GlQuadPrograms::Plain(bool color_add) {
    const int at = color_add ? 1 : 0;
    GLuint& p = plain_[at];
    if (!p && !plain_refused_[at]) {
        p = Link(kPlainVertexShader, PlainFragmentShader(color_add), 1);
        plain_refused_[at] = p == 0;
    }
    return p;
}

bool GlQuadPrograms::UseTexel() {
    if (!texel_ && !texel_refused_) {
        texel_ = Link(kPlainVertexShader, TexelFragmentShader(), 1);
        texel_refused_ = texel_ == 0;
    }
    // Refused: the plain program draws the same.
    const GLuint p = texel_ ? texel_ : Plain(false);
    gl_.UseProgram(p);
    return p != 0;
}

bool GlQuadPrograms::Use(int textures, bool color_add) {
    const GLuint p = Slotted(textures, color_add);
    gl_.UseProgram(p);
    return p != 0;
}

bool GlQuadPrograms::UsePlain(bool textured, bool color_add) {
    const GLuint p = textured ? Plain(color_add) : Slotted(0, color_add);
    gl_.UseProgram(p);
    return p != 0;
}

}  // namespace engine
