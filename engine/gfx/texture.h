// A texture and a render target as the drawing back ends keep them.
#pragma once

#include "engine/hge.h"

#include <vector>

namespace engine {

struct Texture {
    int width = 0;
    int height = 0;
    bool mipmap = false;
    // The CPU copy, rows top to bottom, 0xAARRGGBB, pitch = width. Where the
    // back end can read textures back, it is dropped once uploaded and made
    // again by a lock; a texture locked again after that keeps it.
    std::vector<DWORD> pixels;
    bool blank = false;        // never written since made empty: a lock needs no read back
    bool keep_pixels = false;  // locked more than once: keeps its CPU copy
    // A loaded image not drawn or locked yet: its file, decoded and uploaded
    // at its first use (empty once uploaded).
    std::vector<unsigned char> encoded;

    bool locked = false;
    bool lock_read_only = true;
    int lock_left = 0, lock_top = 0, lock_width = 0, lock_height = 0;

    unsigned gl_name = 0;         // OpenGL texture, 0 for none
    int gl_filter = -1;           // filtering last set on it: -1 unset, 0 nearest, 1 linear
    bool gl_target_picture = false;   // a render target draws into it
};

struct Target {
    int width = 0;
    int height = 0;
    bool zbuffer = false;
    HTEXTURE texture = 0;         // the colour picture, in the texture pool
    unsigned gl_framebuffer = 0;
    unsigned gl_depth = 0;
};

}  // namespace engine
