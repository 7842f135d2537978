/*
 * Does the texture and render target bookkeeping that the back ends share, and reaches the device
 * only through their hooks. A texture's state lies in its fields: non-empty encoded bytes mean it
 * still waits for its first upload, and empty pixels mean no CPU copy is held. Where the back end
 * can read textures back, LoadTexture checks and stores a picture, and UsableTexture or
 * LockTexture later has MakeResident upload it. Created textures go up at once through AddTexture,
 * and DropCopy then frees the copy unless it must stay.
 */
#include "engine/gfx/graphics.h"

#include "engine/gfx/gl/gl_graphics.h"
#include "engine/gfx/null/null_graphics.h"
#include "engine/window/window.h"

namespace engine {

namespace {

constexpr int kMaxTextureSide = 8192;

bool SizeInRange(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxTextureSide && height <= kMaxTextureSide;
}

}  // namespace

std::unique_ptr<Graphics> Graphics::Create(Window& window, bool zbuffer) {
    if (window.IsHeadless()) return std::make_unique<NullGraphics>(window.LogicalWidth(), window.LogicalHeight());
    return std::make_unique<GlGraphics>(window, zbuffer);
}

HTEXTURE Graphics::AddTexture(std::unique_ptr<Texture> tex) {
    if (!UploadTexture(*tex)) {
        ReleaseTexture(*tex);
        return 0;
    }
    DropCopy(*tex);
    return textures_.Add(std::move(tex));
}

void Graphics::DropCopy(Texture& tex) {
    // Without read back the CPU copy is the only one a later lock could hand out, so it stays.
    if (tex.keep_pixels || !CanReadTextures()) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<DWORD>().swap(tex.pixels);
}

HTEXTURE Graphics::CreateTexture(int width, int height) {
    if (!SizeInRange(width, height)) return 0;
    auto tex = std::make_unique<Texture>();
    tex->width = width;
    tex->height = height;
    tex->pixels.assign(static_cast<std::size_t>(width) * height, 0);
    tex->blank = true;
    return AddTexture(std::move(tex));
}

HTEXTURE Graphics::LoadTexture(const unsigned char* data, std::size_t size, bool mipmap, std::string* error) {
    Image image;
    if (!DecodeImage(data, size, &image, error)) return 0;
    auto tex = std::make_unique<Texture>();
    tex->width = image.width;
    tex->height = image.height;
    tex->mipmap = mipmap;
    if (CanReadTextures()) {
        // Decoded here to be checked; the pictures of screens not shown yet
        // take the file's size only until they are first drawn or locked.
        ForgetRecentPicture();
        tex->pixels = std::move(image.pixels);
        tex->encoded.assign(data, data + size);
        // Added straight to the pool, with no upload: the encoded bytes mark it as waiting.
        recent_picture_ = textures_.Add(std::move(tex));
        recent_picture_frames_ = 0;
        return recent_picture_;
    }
    tex->pixels = std::move(image.pixels);
    const HTEXTURE handle = AddTexture(std::move(tex));
    if (!handle && error) *error = "the graphics device refused the texture";
    return handle;
}

Texture* Graphics::UsableTexture(HTEXTURE handle) {
    Texture* tex = textures_.Get(handle);
    if (tex && !tex->encoded.empty() && !MakeResident(*tex, false)) return nullptr;
    return tex;
}

bool Graphics::MakeResident(Texture& tex, bool keep_copy) {
    // The picture loaded last may still hold its decoded pixels, which saves a second decode here.
    if (tex.pixels.empty()) {
        Image image;
        std::string error;
        const bool decoded = DecodeImage(tex.encoded.data(), tex.encoded.size(), &image, &error) &&
                             image.width == tex.width && image.height == tex.height;
        if (!decoded) {
            std::vector<unsigned char>().swap(tex.encoded);
            return false;
        }
        tex.pixels = std::move(image.pixels);
    }
    // From here the texture no longer counts as waiting, since UsableTexture and LockTexture go by
    // these bytes.
    std::vector<unsigned char>().swap(tex.encoded);
    if (!UploadTexture(tex)) {
        std::vector<DWORD>().swap(tex.pixels);
        return false;
    }
    // Must be set before DropCopy, which would otherwise free the pixels a lock is about to hand
    // out.
    tex.keep_pixels = keep_copy;
    DropCopy(tex);
    return true;
}

void Graphics::FreeTexture(HTEXTURE tex) {
    if (!textures_.Get(tex)) return;
    // A target's picture goes with its target only.
    bool owned_by_target = false;
    // Targets hold their picture by handle, so ownership is found by searching the pool of
    // targets.
    targets_.ForEach([&](std::uint64_t, const Target& t) { owned_by_target |= t.texture == tex; });
    if (owned_by_target) return;
    if (tex == recent_picture_) recent_picture_ = 0;
    std::unique_ptr<Texture> removed = textures_.Remove(tex);
    ReleaseTexture(*removed);
}

void Graphics::ForgetRecentPicture() {
    Texture* tex = textures_.Get(recent_picture_);
    // Pixels go only while the encoded bytes can bring them back. Once the picture is resident,
    // its pixels may be a copy kept for locks.
    if (tex && !tex->encoded.empty()) std::vector<DWORD>().swap(tex->pixels);
    recent_picture_ = 0;
}

void Graphics::FramePresented() {
    // With a picture loaded during frame 1, the present of frame 1 counts 1 and that of frame 2
    // counts 2, which drops the pixels.
    if (recent_picture_ && ++recent_picture_frames_ >= 2) ForgetRecentPicture();
}

int Graphics::TextureWidth(HTEXTURE tex) const {
    const Texture* t = textures_.Get(tex);
    return t ? t->width : 0;
}

int Graphics::TextureHeight(HTEXTURE tex) const {
    const Texture* t = textures_.Get(tex);
    return t ? t->height : 0;
}

DWORD* Graphics::LockTexture(HTEXTURE handle, bool read_only, int left, int top, int width, int height) {
    Texture* tex = textures_.Get(handle);
    if (!tex || tex->locked) return nullptr;
    if (width == 0) width = tex->width - left;
    if (height == 0) height = tex->height - top;
    // Subtracting on the texture's side keeps left + width from overflowing. In a texture 64 wide,
    // left 16 and width 0 become width 48, and 16 > 64 - 48 is false, so it passes; width 49 would
    // fail.
    if (left < 0 || top < 0 || width <= 0 || height <= 0 || left > tex->width - width ||
        top > tex->height - height) {
        return nullptr;
    }
    // Locked before its first drawing: the decoded pixels are the copy the
    // lock hands out, kept from now on as after a read back.
    if (!tex->encoded.empty() && !MakeResident(*tex, true)) return nullptr;
    if (tex->pixels.empty()) {
        const std::size_t size = static_cast<std::size_t>(tex->width) * tex->height;
        // Nothing has been written to a blank texture, so zeros stand in for a read back.
        if (tex->blank) {
            tex->pixels.assign(size, 0);
        } else {
            // Locked again: it changes, so it keeps its copy from now on.
            tex->pixels.resize(size);
            if (!ReadTexture(*tex)) {
                std::vector<DWORD>().swap(tex->pixels);
                return nullptr;
            }
            tex->keep_pixels = true;
        }
    }
    tex->locked = true;
    tex->lock_read_only = read_only;
    tex->lock_left = left;
    tex->lock_top = top;
    tex->lock_width = width;
    tex->lock_height = height;
    // The pitch is the whole texture's width: at left 3, top 2 in a texture 64 wide, the pointer
    // starts at pixel 2 * 64 + 3 = 131.
    return tex->pixels.data() + static_cast<std::size_t>(top) * tex->width + left;
}

void Graphics::UnlockTexture(HTEXTURE handle) {
    Texture* tex = textures_.Get(handle);
    if (!tex || !tex->locked) return;
    tex->locked = false;
    // A read-only lock sends nothing to the device and leaves a blank texture blank.
    if (!tex->lock_read_only) {
        UpdateTexture(*tex, tex->lock_left, tex->lock_top, tex->lock_width, tex->lock_height);
        tex->blank = false;
    }
    // May free the pixels, so the pointer from LockTexture must not be used after the unlock.
    DropCopy(*tex);
}

HTARGET Graphics::CreateTarget(int width, int height, bool zbuffer) {
    const HTEXTURE picture = CreateTexture(width, height);
    if (!picture) return 0;
    auto target = std::make_unique<Target>();
    target->width = width;
    target->height = height;
    target->zbuffer = zbuffer;
    target->texture = picture;
    if (!PrepareTarget(*target, *textures_.Get(picture))) {
        ReleaseTarget(*target);
        // Works because the target is not in the pool yet; FreeTexture refuses a picture that a
        // pooled target owns.
        FreeTexture(picture);
        return 0;
    }
    textures_.Get(picture)->blank = false;   // drawn into: a lock reads what was drawn
    return targets_.Add(std::move(target));
}

void Graphics::FreeTarget(HTARGET handle) {
    // Taken out of the pool first, or FreeTexture below would find the picture still owned and
    // leave it.
    std::unique_ptr<Target> target = targets_.Remove(handle);
    if (!target) return;
    ReleaseTarget(*target);
    FreeTexture(target->texture);
}

void Graphics::ReleaseAll() {
    // Targets are released while the textures they draw into still exist.
    targets_.ForEach([&](std::uint64_t, Target& t) { ReleaseTarget(t); });
    targets_.Clear();
    textures_.ForEach([&](std::uint64_t, Texture& t) { ReleaseTexture(t); });
    textures_.Clear();
}

}  // namespace engine
