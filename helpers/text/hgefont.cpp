#include "helpers/text/hgefont.h"

#include "helpers/engine_ref.h"
#include "helpers/values/hgecolor.h"
#include "helpers/values/trunc_int.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

char hgeFont::buffer[4096];

namespace {

constexpr std::size_t kMaxLine = 255;  // longer lines are cut

const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// Reads ", <int>" with blanks allowed around the comma; false when absent.
bool ReadNumber(const char*& p, int* value) {
    p = SkipBlanks(p);
    if (*p != ',') return false;
    p = SkipBlanks(p + 1);
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) return false;
    p = end;
    *value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    return true;
}

// Lines end at LF or CR; a run of breaks is one break, so empty lines vanish.
// A zero byte ends a line's text.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = text.find_first_not_of("\r\n");
    while (pos != std::string::npos) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        line.resize(std::strlen(line.c_str()));
        if (line.size() > kMaxLine) line.resize(kMaxLine);
        lines.push_back(line);
        pos = end == std::string::npos ? end : text.find_first_not_of("\r\n", end);
    }
    return lines;
}

// The folder part of a font path: up to its last backslash, else its last
// slash, else nothing.
std::string Folder(const std::string& path) {
    std::size_t cut = path.rfind('\\');
    if (cut == std::string::npos) cut = path.rfind('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace

hgeFont::hgeFont(const char* filename, bool mipmap)
    : texture(0),
      glyphs{},
      pre{},
      post{},
      height(0.0f),
      scale(1.0f),
      proportion(1.0f),
      rotation(0.0f),
      tracking(0.0f),
      spacing(1.0f),
      colour(0xFFFFFFFF),
      z(0.5f),
      blend(BLEND_DEFAULT),
      alphaFactor(1.0f) {
    Load(filename ? filename : "", mipmap);
}

hgeFont::~hgeFont() {
    for (hgeSprite*& glyph : glyphs) {
        delete glyph;
        glyph = nullptr;
    }
    ReleaseFontTexture(texture);
    for (HTEXTURE earlier : earlierTextures) ReleaseFontTexture(earlier);
}

void hgeFont::Load(const char* filename, bool mipmap) {
    DWORD size = 0;
    char* data = static_cast<char*>(hge->Resource_Load(filename, &size));
    if (!data) return;
    const std::vector<std::string> lines = SplitLines(std::string(data, size));
    hge->Resource_Free(data);

    if (lines.empty() || lines[0] != "[HGEFONT]") {
        hge->System_Log("Font %s has incorrect format.", filename);
        return;
    }
    const std::string folder = Folder(filename);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (!ReadLine(lines[i], folder, mipmap)) return;
    }
}

bool hgeFont::ReadLine(const std::string& line, const std::string& folder, bool mipmap) {
    if (line.compare(0, 6, "Bitmap") == 0) {
        char name[kMaxLine + 1];
        if (std::sscanf(line.c_str(), "Bitmap = %255s", name) != 1) return true;
        // A later bitmap serves the glyphs after it; the glyphs before it
        // keep drawing with theirs, so every texture taken is kept until
        // the font goes.
        if (texture) earlierTextures.push_back(texture);
        texture = AcquireFontTexture(folder + name, mipmap);
        return texture != 0;
    }
    if (line.compare(0, 4, "Char") == 0) ReadChar(line);
    return true;
}

void hgeFont::ReadChar(const std::string& line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    const char* p = SkipBlanks(line.c_str() + equals + 1);
    int code = 0;
    if (*p == '"') {
        if (p[1] == 0 || p[2] != '"') return;
        code = static_cast<unsigned char>(p[1]);
        p += 3;
    } else {
        const char* digits = p;
        while (std::isxdigit(static_cast<unsigned char>(*p))) {
            const int digit = std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (*p | 0x20) - 'a' + 10;
            if (code <= 255) code = code * 16 + digit;
            ++p;
        }
        if (p == digits || code > 255) return;
    }
    // Numbers missing from the end of the line read as 0.
    int values[6] = {0, 0, 0, 0, 0, 0};
    for (int& v : values) {
        if (!ReadNumber(p, &v)) break;
    }
    delete glyphs[code];
    glyphs[code] = new hgeSprite(texture, static_cast<float>(values[0]), static_cast<float>(values[1]),
                                 static_cast<float>(values[2]), static_cast<float>(values[3]));
    pre[code] = static_cast<float>(values[4]);
    post[code] = static_cast<float>(values[5]);
    if (static_cast<float>(values[3]) > height) height = static_cast<float>(values[3]);
}

hgeSprite* hgeFont::Lookup(unsigned char c, unsigned char* code) const {
    if (!glyphs[c]) c = '?';
    *code = c;
    return glyphs[c];
}

float hgeFont::LineWidth(const char* begin, const char* end) const {
    float w = 0.0f;
    for (const char* p = begin; p != end; ++p) {
        unsigned char code;
        if (const hgeSprite* g = Lookup(static_cast<unsigned char>(*p), &code)) {
            w += g->Width() + pre[code] + post[code] + tracking;
        }
    }
    return w * scale * proportion;
}

float hgeFont::TextWidth(const char* str, bool multiline) const {
    if (!str) return 0.0f;
    float widest = 0.0f;
    const char* p = str;
    for (;;) {
        const char* end = std::strchr(p, '\n');
        if (!end) end = p + std::strlen(p);
        const float w = LineWidth(p, end);
        if (!multiline) return w;
        if (w > widest) widest = w;
        if (!*end) return widest;
        p = end;
        while (*p == '\n' || *p == '\r') ++p;
    }
}

float hgeFont::TextHeight(const char* str, bool countLines) const {
    if (!str) return 0.0f;
    float h = height;
    if (countLines) {
        for (const char* p = str; *p; ++p) {
            if (*p == '\n') h += height;
        }
    }
    return h * scale * proportion;
}

void hgeFont::DrawLines(float x, float y, int align, const char* str, unsigned limit) {
    if (!str) return;
    align &= HGETEXT_HORZMASK;
    // The pen's start for the line beginning at p, from that whole line's width.
    auto lineStart = [&](const char* p) {
        if (align == HGETEXT_LEFT) return x;
        const float w = TextWidth(p, false);
        return align == HGETEXT_RIGHT ? x - w : x - static_cast<float>(TruncToInt(w / 2.0f));
    };
    float pen = lineStart(str);
    for (const char* p = str; *p && limit > 0; ++p, --limit) {
        if (*p == '\n') {
            y += static_cast<float>(TruncToInt(height * scale * spacing));
            pen = lineStart(p + 1);
            continue;
        }
        unsigned char code;
        hgeSprite* g = Lookup(static_cast<unsigned char>(*p), &code);
        if (!g) continue;
        pen += pre[code] * scale * proportion;
        g->DrawTransformed(pen, y, rotation, scale * proportion, scale);
        pen += (g->Width() + post[code] + tracking) * scale * proportion;
    }
}

void hgeFont::Draw(float x, float y, int align, const char* str) { DrawLines(x, y, align, str, UINT_MAX); }

void hgeFont::DrawPrefix(float x, float y, int align, unsigned n, const char* str) { DrawLines(x, y, align, str, n); }

void hgeFont::DrawFormatted(float x, float y, int align, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Draw(x, y, align, buffer);
}

void hgeFont::DrawFormattedInBox(float x, float y, float w, float h, int align, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    WrapAndDraw(x, y, w, h, align, buffer, UINT_MAX);
}

void hgeFont::DrawFormattedInBoxPrefix(float x, float y, float w, float h, int align, unsigned n,
                                       const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    WrapAndDraw(x, y, w, h, align, buffer, n);
}

void hgeFont::DrawInBox(float x, float y, float w, float h, int align, const std::string& text) {
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    WrapAndDraw(x, y, w, h, align, copy.data(), UINT_MAX);
}

// Wraps the text into lines no wider than w (a word wider than the box keeps
// a line of its own), then places it in the box.
void hgeFont::WrapAndDraw(float x, float y, float w, float h, int align, char* text, unsigned limit) {
    int lines = 0;
    char* lineStart = text;
    char* pos = text;
    char* lastBlank = nullptr;  // forgotten at the start of each line
    for (;;) {
        char* end = pos;
        while (*end && *end != ' ' && *end != '\n') ++end;
        if (LineWidth(lineStart, end) > w) {
            if (pos == lineStart || !lastBlank) {
                // The word keeps this line; the break after it (or the end
                // of the text) counts the line below.
                if (*end == ' ') *end = '\n';
            } else {
                *lastBlank = '\n';
                lineStart = pos;
                lastBlank = nullptr;
                ++lines;
            }
        }
        if (*end == '\n') {
            lineStart = pos = end + 1;
            lastBlank = nullptr;
            ++lines;
            continue;
        }
        if (!*end) {
            ++lines;
            break;
        }
        lastBlank = end;
        pos = end + 1;
    }

    const float textHeight = height * spacing * scale * static_cast<float>(lines);
    switch (align & HGETEXT_HORZMASK) {
        case HGETEXT_RIGHT: x += w; break;
        case HGETEXT_CENTER: x += static_cast<float>(TruncToInt(w / 2.0f)); break;
        default: break;
    }
    switch (align & HGETEXT_VERTMASK) {
        case HGETEXT_BOTTOM: y += h - textHeight; break;
        case HGETEXT_MIDDLE: y += static_cast<float>(TruncToInt((h - textHeight) / 2.0f)); break;
        default: break;
    }
    DrawLines(x, y, align, text, limit);
}

void hgeFont::SetTint(DWORD col) {
    hgeFloatColor c(col);
    c.a *= alphaFactor;
    colour = c.ToARGB();
    for (hgeSprite* g : glyphs) {
        if (g) g->SetTint(colour);
    }
}

void hgeFont::SetDepth(float depth) {
    z = depth;
    for (hgeSprite* g : glyphs) {
        if (g) g->SetDepth(z);
    }
}

void hgeFont::SetBlend(int mode) {
    blend = mode;
    for (hgeSprite* g : glyphs) {
        if (g) g->SetBlend(blend);
    }
}
