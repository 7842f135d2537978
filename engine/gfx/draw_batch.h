// How drawn primitives share draw calls: one rule for every back end, so the
// headless twin counts the calls the OpenGL back end makes (save that on a
// software renderer OpenGL draws a batch that covers many pixels one run of
// a texture at a time, see gl_graphics.h). A call holds one
// kind of primitive in one blend mode; its quads may come from up to
// kTextureSlots textures (each vertex names its texture's slot), untextured
// quads among them. Anything else starts a new call, so primitives are
// always drawn in the order given.
#pragma once

#include <array>

namespace engine {

enum class Primitive { kQuads, kLines };

template <typename TextureKey>
class DrawBatch {
public:
    static constexpr int kTextureSlots = 4;
    // The slot of untextured primitives when they take none.
    static constexpr int kUntextured = -1;

    // `slots`: the textures one call can take. With one slot the device
    // can't choose per vertex, and untextured quads take the slot too.
    explicit DrawBatch(int slots = kTextureSlots)
        : slots_(slots < 1 ? 1 : slots > kTextureSlots ? kTextureSlots : slots) {}

    // Places a primitive with texture `tex` (TextureKey{} for none) and
    // returns the slot its vertices name. When it can't join the open call,
    // `on_new_call()` runs first, with the old call still described here.
    template <typename NewCall>
    int Place(Primitive kind, TextureKey tex, int blend, NewCall&& on_new_call) {
        int slot = open_ && kind == kind_ && blend == blend_ ? SlotOf(tex) : kNoRoom;
        if (slot == kNoRoom) {
            on_new_call();
            open_ = true;
            kind_ = kind;
            blend_ = blend;
            used_ = 0;
            slot = SlotOf(tex);
        }
        return slot;
    }

    // Ends the open call: the next primitive starts a new one.
    void Close() {
        open_ = false;
        used_ = 0;
    }

    bool IsOpen() const { return open_; }
    Primitive Kind() const { return kind_; }
    int Blend() const { return blend_; }
    int Slots() const { return slots_; }
    int TexturesUsed() const { return used_; }
    TextureKey TextureAt(int slot) const { return textures_[slot]; }
    bool Holds(TextureKey tex) const {
        for (int i = 0; i < used_; ++i) {
            if (textures_[i] == tex) return true;
        }
        return false;
    }

private:
    static constexpr int kNoRoom = -2;

    // The slot of `tex` in the open call, taking a free one; kNoRoom when
    // every slot holds another texture.
    int SlotOf(TextureKey tex) {
        if (tex == TextureKey{} && slots_ > 1) return kUntextured;
        for (int i = 0; i < used_; ++i) {
            if (textures_[i] == tex) return i;
        }
        if (used_ == slots_) return kNoRoom;
        textures_[used_] = tex;
        return used_++;
    }

    int slots_;
    bool open_ = false;
    Primitive kind_ = Primitive::kQuads;
    int blend_ = 0;
    int used_ = 0;
    std::array<TextureKey, kTextureSlots> textures_{};
};

}  // namespace engine
