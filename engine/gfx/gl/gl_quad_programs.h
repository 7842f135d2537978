// The shader programs that draw a batch whose vertices each name their
// texture's unit: one program per number of textures in the batch, so a
// batch of one texture samples one.
#pragma once

#include "engine/gfx/gl/gl_functions.h"

#include <array>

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

    // Builds the programs for 0 to `max_textures` units; false, with none
    // kept, when the driver refuses one.
    bool Build(int max_textures);
    // Makes the program for `textures` units (slot i on unit i) current,
    // adding texture and vertex colour when `color_add`, else multiplying.
    void Use(int textures, bool color_add);

private:
    struct Program {
        GLuint name = 0;
        GLint color_add = -1;
    };

    bool BuildOne(int textures, Program* out);
    void DeleteAll();

    const GlFunctions& gl_;
    std::array<Program, kMaxTextures + 1> programs_{};
};

}  // namespace engine
