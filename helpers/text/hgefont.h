// Bitmap fonts: single-byte (Windows-1252) text drawn with glyphs cut from
// one texture, described by a "[HGEFONT]" file. Fonts that name the same
// bitmap share one texture through a process-wide cache.
#pragma once

#include "engine/hge.h"
#include "helpers/engine_ref.h"
#include "helpers/gfx/hgesprite.h"

#include <string>
#include <vector>

// Alignment bits: horizontal in bits 0-1, vertical (box forms) in bits 2-3.
enum {
    HGETEXT_LEFT = 0,
    HGETEXT_RIGHT = 1,
    HGETEXT_CENTER = 2,
    HGETEXT_HORZMASK = 0x03,
    HGETEXT_TOP = 0,
    HGETEXT_BOTTOM = 4,
    HGETEXT_MIDDLE = 8,
    HGETEXT_VERTMASK = 0x0C,
};

// The shared font textures: one engine texture per (path, mipmap), loaded
// by its first user and freed when its last user gives it back.
HTEXTURE AcquireFontTexture(const std::string& path, bool mipmap);
void ReleaseFontTexture(HTEXTURE tex);
// Number of users of the cached texture (path, mipmap); 0 when not cached.
int FontTextureUsers(const std::string& path, bool mipmap);

class hgeFont {
public:
    // `user`, when given, names what the font is loaded for ("Font 'ink' of
    // menu.res, line 4"); the font's log lines end with it.
    hgeFont(const char* filename, bool mipmap = false, const char* user = nullptr);
    hgeFont(const hgeFont&) = delete;
    hgeFont& operator=(const hgeFont&) = delete;
    ~hgeFont();

    void Draw(float x, float y, int align, const char* str);
    // At most the first n bytes (line breaks count), each line placed as
    // the whole line would be.
    void DrawPrefix(float x, float y, int align, unsigned n, const char* str);
    void DrawFormatted(float x, float y, int align, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    void DrawFormattedInBox(float x, float y, float w, float h, int align, const char* format, ...)
        __attribute__((format(printf, 7, 8)));
    void DrawFormattedInBoxPrefix(float x, float y, float w, float h, int align, unsigned n,
                                  const char* format, ...) __attribute__((format(printf, 8, 9)));
    // The text as it is, of any length, wrapped and placed in the box as the
    // formatted forms place theirs (those stop at their buffer's size).
    void DrawInBox(float x, float y, float w, float h, int align, const std::string& text);

    float TextWidth(const char* str, bool multiline = true) const;
    float TextHeight(const char* str, bool countLines = true) const;
    float LineHeight() const { return height; }

    void SetTint(DWORD col);
    DWORD Tint() const { return colour; }
    void SetDepth(float z);
    void SetBlend(int blend);
    void SetGlyphScale(float s) { scale = s; }
    void SetProportion(float p) { proportion = p; }
    void SetRotation(float rot) { rotation = rot; }
    void SetTracking(float t) { tracking = t; }
    void SetSpacing(float s) { spacing = s; }
    void SetAlphaFactor(float a) { alphaFactor = a; }

    float GlyphScale() const { return scale; }
    float Proportion() const { return proportion; }
    float Rotation() const { return rotation; }
    float Tracking() const { return tracking; }
    float Spacing() const { return spacing; }
    float AlphaFactor() const { return alphaFactor; }
    float Depth() const { return z; }
    int Blend() const { return blend; }
    HTEXTURE TextureHandle() const { return texture; }
    // The glyph of a byte, or null.
    const hgeSprite* Glyph(unsigned char c) const { return glyphs[c]; }

private:
    void Load(const char* filename, bool mipmap, const std::string& user);
    // False when reading stops: the bitmap could not be loaded.
    bool ReadLine(const std::string& line, const std::string& folder, bool mipmap, std::string* problem);
    // Reads a glyph line; what is wrong with it goes to `problem` (a glyph
    // that cannot be placed is skipped).
    void ReadChar(const std::string& line, std::string* problem);
    // The glyph drawn for a byte: its own, else that of '?', else null;
    // code receives the byte whose glyph it is.
    hgeSprite* Lookup(unsigned char c, unsigned char* code) const;
    float LineWidth(const char* begin, const char* end) const;
    void DrawLines(float x, float y, int align, const char* str, unsigned limit);
    // Wraps the text (changing blanks into line breaks in place) and draws it.
    void WrapAndDraw(float x, float y, float w, float h, int align, char* text, unsigned limit);

    helpers::EngineRef hge;
    static char buffer[4096];

    HTEXTURE texture;
    hgeSprite* glyphs[256];
    float pre[256];
    float post[256];
    float height;
    float scale;
    float proportion;
    float rotation;
    float tracking;
    float spacing;
    DWORD colour;
    float z;
    int blend;
    float alphaFactor;
    std::vector<HTEXTURE> earlierTextures;  // of earlier Bitmap lines, given back with the font
};
