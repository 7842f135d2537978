// Drawing: textures with CPU copies, render targets, scenes, batched quads,
// lines and snapshots. Back ends: gl/ (OpenGL through SDL) and null/
// (headless; keeps what each frame drew for tests). Texture and target
// bookkeeping is shared here; the back ends put pixels on a screen.
#pragma once

#include "engine/gfx/image_codec.h"
#include "engine/gfx/texture.h"
#include "engine/hge.h"
#include "engine/system/handle_pool.h"

#include <memory>
#include <string>

namespace engine {

class Window;

class Graphics {
public:
    // The OpenGL back end for a real window, the null back end otherwise.
    // The device itself is set up by StartDevice, once the window's context
    // is current (a window may still be opening when the graphics are made:
    // until then pictures can be loaded, but nothing drawn or made).
    static std::unique_ptr<Graphics> Create(Window& window, bool zbuffer);
    virtual ~Graphics() = default;
    virtual void StartDevice() {}

    // Scenes. BeginScene fails inside a scene or with an unknown target.
    virtual bool BeginScene(HTARGET target) = 0;
    virtual void EndScene() = 0;
    virtual void Clear(DWORD color) = 0;
    virtual void RenderQuad(const hgeQuad& quad) = 0;
    virtual void RenderLine(float x1, float y1, float x2, float y2, DWORD color, float z) = 0;
    // The picture as last drawn, rows top to bottom.
    virtual bool ReadPicture(Image* out) = 0;
    // Draw calls issued since the last scene of the screen began.
    virtual int FrameDrawCalls() const = 0;
    // Presents in step with the display where there is one and it can;
    // true when it does.
    virtual bool SetVsync(bool) { return false; }

    // HGE_TEXTUREFILTER: linear filtering when set, nearest when not.
    void SetTextureFilter(bool linear) { filter_linear_ = linear; }

    // Textures: width and height exactly as asked or as in the image.
    HTEXTURE CreateTexture(int width, int height);
    HTEXTURE LoadTexture(const unsigned char* data, std::size_t size, bool mipmap, std::string* error);
    void FreeTexture(HTEXTURE tex);
    int TextureWidth(HTEXTURE tex) const;
    int TextureHeight(HTEXTURE tex) const;
    // Pixels from (left, top) of the CPU copy with a pitch of the texture
    // width; a zero width or height means the rest of the texture. Null for
    // bad handles, a rectangle outside the texture, or a texture already locked.
    DWORD* LockTexture(HTEXTURE tex, bool read_only, int left, int top, int width, int height);
    void UnlockTexture(HTEXTURE tex);

    HTARGET CreateTarget(int width, int height, bool zbuffer);
    void FreeTarget(HTARGET target);

    std::size_t TextureCount() const { return textures_.Count(); }
    std::size_t TargetCount() const { return targets_.Count(); }

protected:
    Texture* FindTexture(HTEXTURE tex) const { return textures_.Get(tex); }
    // The texture, uploaded first when it has not been yet; null for a bad
    // handle or one that cannot be uploaded.
    Texture* UsableTexture(HTEXTURE tex);
    Target* FindTarget(HTARGET target) const { return targets_.Get(target); }
    bool FilterLinear() const { return filter_linear_; }

    // Back-end hooks: a new texture's pixels, a changed rectangle of them, a
    // texture about to go; a target's surfaces made and released.
    virtual bool UploadTexture(Texture& tex) = 0;
    virtual void UpdateTexture(Texture& tex, int left, int top, int width, int height) = 0;
    virtual void ReleaseTexture(Texture& tex) = 0;
    virtual bool PrepareTarget(Target& target, Texture& picture) = 0;
    virtual void ReleaseTarget(Target& target) = 0;

    // Where the back end can read a texture's pixels back into its CPU copy,
    // the copy is dropped once uploaded, so a texture takes its memory once.
    virtual bool ReadTexture(Texture&) { return false; }
    virtual bool CanReadTextures() const { return false; }

    // Back ends call it as they present a frame.
    void FramePresented();

    // Releases every texture and target through the hooks; back ends call it
    // from their destructors.
    void ReleaseAll();

private:
    HTEXTURE AddTexture(std::unique_ptr<Texture> tex);
    void DropCopy(Texture& tex);
    // Decodes and uploads a texture loaded for later, keeping the decoded
    // copy when asked; false when that fails.
    bool MakeResident(Texture& tex, bool keep_copy);
    // The picture loaded last keeps its decoded pixels for the frame it was
    // loaded in and the next (a picture is most often drawn as soon as it is
    // loaded); then, or when another is loaded, they go.
    void ForgetRecentPicture();

    HandlePool<Texture> textures_;
    HandlePool<Target> targets_;
    bool filter_linear_ = true;
    HTEXTURE recent_picture_ = 0;
    int recent_picture_frames_ = 0;
};

}  // namespace engine
