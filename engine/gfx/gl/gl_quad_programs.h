// The shader programs that draw a batch. A batch whose vertices each name
// their texture's unit is drawn by the program for that many textures, so a
// batch of one texture samples one; a run of quads of one texture can also
// be drawn by the plain program, which samples unit 0 and reads no slot, or
// where every vertex is white in multiply mode by the texel program, which
// gives the texture alone: a shader that Mesa's software renderer draws
// upright rectangles with a row at a time.
// Every program gives its colour premultiplied by its alpha, and the drawing
// side blends it as such (the source colour taken whole, the alpha still
// multiplied by itself): the same picture as blending the straight colour by
// its alpha, with the multiply done once in the program instead of in the
// blending, which a software renderer does eight bits at a time at far more
// cost.
#pragma once

#include "engine/gfx/gl/gl_functions.h"

#include <array>
#include <string>

namespace engine {

class GlQuadPrograms {
public:
    // The vertex attribute that carries the texture slot (-1: untextured).
    static constexpr GLuint kSlotAttribute = 6;
    static constexpr int kMaxTextures = 4;

    explicit GlQuadPrograms(const GlFunctions& gl) : gl_(gl) {}
    ~GlQuadPrograms();
    GlQuadPrograms(const GlQuadPrograms&) = delete;
    GlQuadPrograms& operator=(const GlQuadPrograms&) = delete;

    // Readies the programs for 0 to `max_textures` units and the plain ones;
    // false when the driver has no shaders. Nothing is compiled here: each
    // program (and colour mode) is compiled when first used, so a start
    // compiles only what its first frames draw. The Use calls return false
    // when the driver refuses the program and no compiled one draws the same.
    bool Build(int max_textures);
    // Makes the program for `textures` units (slot i on unit i) current,
    // adding texture and vertex colour when `color_add`, else multiplying.
    bool Use(int textures, bool color_add);
    // The plain program: unit 0 for every vertex when `textured`, else none.
    bool UsePlain(bool textured, bool color_add);
    // Unit 0's texture alone, what the plain program draws for white vertices in multiply mode.
    bool UseTexel();

private:
    // Without a texture both colour modes give the vertex colour: one program.
    static int Index(int textures, bool color_add) { return textures * 2 + (color_add && textures > 0 ? 1 : 0); }

    void DeleteAll();
    // A linked program in the newest GLSL the driver takes, or 0.
    GLuint Link(const char* vertex, const std::string& fragment, int textures);
    GLuint Slotted(int textures, bool color_add);
    GLuint Plain(bool color_add);

    const GlFunctions& gl_;
    // Programs by slot count and colour mode, at Index().
    std::array<GLuint, 2 * (kMaxTextures + 1)> slotted_{};
    std::array<GLuint, 2> plain_{};   // by colour mode
    GLuint texel_ = 0;
    // Refused by the driver, by program, so a refusal is not retried every batch.
    std::array<bool, 2 * (kMaxTextures + 1)> slotted_refused_{};
    std::array<bool, 2> plain_refused_{};
    bool texel_refused_ = false;
    int max_textures_ = 0;
    bool glsl130_ = true;   // false once a program linked only in GLSL 1.20
};

}  // namespace engine
