/*
 * Loads a bitmap font from a text description and measures and draws text with it. Load splits the
 * description into lines; a "Bitmap" line sets the current texture, and each "Char" line after it
 * becomes a sprite on that texture with its spacing before and after. Measuring and drawing share
 * Lookup and the same advance per character, so aligned text lands where it was measured. The
 * boxed calls first wrap a writable copy of the text by turning blanks into line breaks, then draw
 * it like other text. Tint, depth and blend mode live in the glyph sprites, so their setters pass
 * the value to each one.
 */
#include "helpers/text/hgefont.h"

#include "helpers/engine_ref.h"
#include "helpers/values/hgecolor.h"
#include "helpers/values/trunc_int.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// One buffer for all fonts: each formatted call overwrites the text of the one before, and the
// boxed ones also wrap the text inside it. Text beyond 4095 characters is cut.
char hgeFont::buffer[4096];

namespace {

constexpr std::size_t kMaxLine = 255;  // longer lines are cut

const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// kAbsent ends the list of numbers without harm to the glyph, while kOutOfRange makes ReadChar
// drop the glyph.
enum class Number { kRead, kAbsent, kOutOfRange };

// Reads ", <int>" with blanks allowed around the comma.
Number ReadNumber(const char*& p, int* value) {
    const char* at = SkipBlanks(p);
    if (*at != ',') return Number::kAbsent;
    at = SkipBlanks(at + 1);
    char* end = nullptr;
    errno = 0;
    // long long is wider than int, so a number just past the int range is caught by comparing it,
    // and one past long long by ERANGE.
    const long long v = std::strtoll(at, &end, 10);
    if (end == at) return Number::kAbsent;
    // Moved even when the number is out of range, so that the caller can quote it from its old
    // position up to here. On kAbsent p stays where it was.
    p = end;
    if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return Number::kOutOfRange;
    *value = static_cast<int>(v);
    return Number::kRead;
}

struct Line {
    int number;  // counted from 1 in the file, empty lines included
    std::string text;
};

// Lines end at LF or CR; a run of breaks is one break, so empty lines vanish
// (they still count in the line numbers: CR LF is one break). A zero byte
// ends a line's text.
std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    int number = 1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Without a further break the search gives npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        if (end > pos) {
            std::string line = text.substr(pos, end - pos);
            line.resize(std::strlen(line.c_str()));
            if (line.size() > kMaxLine) line.resize(kMaxLine);
            lines.push_back({number, line});
        }
        if (end == text.size()) break;
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        ++number;
    }
    return lines;
}

// The folder part of a font path: up to its last backslash, else its last
// slash, else nothing.
std::string Folder(const std::string& path) {
    std::size_t cut = path.rfind('\\');
    if (cut == std::string::npos) cut = path.rfind('/');
    // The separator is kept, so a picture name can be appended directly: "fonts/a.fnt" gives
    // "fonts/".
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace

// The glyph table must be null before Load runs, since ReadChar deletes the entry it replaces. A
// failed load does not fail the construction: the font then has no glyphs, or only those read
// before the failure, and characters without one are skipped.
hgeFont::hgeFont(const char* filename, bool mipmap, const char* user)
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
    Load(filename ? filename : "", mipmap, user ? std::string(" (used by ") + user + ")" : std::string());
}

// The sprites go first because they refer to the textures released after them.
hgeFont::~hgeFont() {
    for (hgeSprite*& glyph : glyphs) {
        delete glyph;
        glyph = nullptr;
    }
    ReleaseFontTexture(texture);
    for (HTEXTURE earlier : earlierTextures) ReleaseFontTexture(earlier);
}

// Every log line of the loading ends with `user` (who loads the font).
void hgeFont::Load(const char* filename, bool mipmap, const std::string& user) {
    DWORD size = 0;
    char* data = static_cast<char*>(hge->Resource_Load(filename, &size));
    if (!data) {
        hge->System_Log("Font %s can't be read; nothing is drawn with it%s.", filename, user.c_str());
        return;
    }
    // The length is passed along, so the data needs no closing zero, and the text is copied out
    // before the resource is freed.
    const std::vector<Line> lines = SplitLines(std::string(data, size));
    hge->Resource_Free(data);

    // The first non-empty line must match exactly; even a trailing blank makes the format
    // incorrect.
    if (lines.empty() || lines[0].text != "[HGEFONT]") {
        hge->System_Log("Font %s has incorrect format%s.", filename, user.c_str());
        return;
    }
    const std::string folder = Folder(filename);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string problem;
        // A problem and a stop are separate results: a bad Char line is logged and reading goes
        // on, while a picture that fails to load is logged and ends the reading. Glyphs made
        // before that stay.
        const bool goOn = ReadLine(lines[i].text, folder, mipmap, &problem);
        if (!problem.empty()) {
            hge->System_Log("Font %s, line %d: %s%s.", filename, lines[i].number, problem.c_str(), user.c_str());
        }
        if (!goOn) return;
    }
}

bool hgeFont::ReadLine(const std::string& line, const std::string& folder, bool mipmap, std::string* problem) {
    if (line.compare(0, 6, "Bitmap") == 0) {
        char name[kMaxLine + 1];
        // The name ends at the first blank, and its 255 characters plus the zero fill the array
        // exactly. A blank in the pattern matches any number of blanks, so "Bitmap=a.png" is read
        // too. A line without a name is passed over and the current texture stays.
        if (std::sscanf(line.c_str(), "Bitmap = %255s", name) != 1) return true;
        // A later bitmap serves the glyphs after it; the glyphs before it
        // keep drawing with theirs, so every texture taken is kept until
        // the font goes.
        if (texture) earlierTextures.push_back(texture);
        texture = AcquireFontTexture(folder + name, mipmap);
        if (!texture) *problem = "its picture " + folder + name + " can't be loaded; reading stops";
        return texture != 0;
    }
    if (line.compare(0, 4, "Char") == 0) ReadChar(line, problem);
    return true;
}

// Reads the character code and up to six numbers: x, y, width, height, and the spacing before and
// after. The table is changed only after the checks, so a skipped line leaves an earlier glyph of
// the same code in place.
void hgeFont::ReadChar(const std::string& line, std::string* problem) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
        *problem = "Char line without '='; skipped";
        return;
    }
    const char* p = SkipBlanks(line.c_str() + equals + 1);
    int code = 0;
    if (*p == '"') {
        // p[1] is tested first so that p[2] is not read beyond the closing zero. A quote in quotes
        // is accepted as code 34.
        if (p[1] == 0 || p[2] != '"') {
            *problem = "Char code is neither one character in quotes nor hexadecimal; skipped";
            return;
        }
        // Taken as unsigned so that bytes above 127 index the upper half of the table instead of
        // going negative.
        code = static_cast<unsigned char>(p[1]);
        p += 3;
    } else {
        const char* digits = p;
        while (std::isxdigit(static_cast<unsigned char>(*p))) {
            const int digit = std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (*p | 0x20) - 'a' + 10;
            // Growth stops once the code passes 255, so it stays at or below 255 * 16 + 15 = 4095
            // and a long run of digits can't overflow. "1FF" goes 1, 31, 511 and is refused;
            // "0041" gives 65.
            if (code <= 255) code = code * 16 + digit;
            ++p;
        }
        if (p == digits || code > 255) {
            // The code as written, up to its comma, with what cannot be
            // printed shown as '?'.
            std::string written;
            for (const char* c = digits; *c && *c != ',' && *c != ' ' && *c != '\t' && written.size() < 16; ++c) {
                written += *c >= ' ' && *c <= '~' ? *c : '?';
            }
            *problem = "Char code '" + written +
                       "' is not a byte (00 to FF in hexadecimal, or one character in quotes); skipped";
            return;
        }
    }
    char glyph[16];
    std::snprintf(glyph, sizeof glyph, "Char %02X", code);
    // Numbers missing from the end of the line read as 0.
    int values[6] = {0, 0, 0, 0, 0, 0};
    int count = 0;
    for (; count < 6; ++count) {
        // The start is kept because ReadNumber moves p, and the message needs the text between the
        // two.
        const char* at = p;
        const Number read = ReadNumber(p, &values[count]);
        if (read == Number::kAbsent) break;
        if (read == Number::kOutOfRange) {
            *problem = std::string(glyph) + ": number '" + std::string(SkipBlanks(SkipBlanks(at) + 1), p) +
                       "' is out of range; the glyph is skipped";
            return;
        }
    }
    // Widened so that x + w and y + h can't overflow int; an x of 2147483647 with a width of 1
    // still compares as too large.
    const long long x = values[0], y = values[1], w = values[2], h = values[3];
    if (texture) {
        const long long pictureW = hge->Texture_GetWidth(texture, true);
        const long long pictureH = hge->Texture_GetHeight(texture, true);
        if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > pictureW || y + h > pictureH) {
            *problem = std::string(glyph) + ": its rectangle " + std::to_string(x) + ", " + std::to_string(y) + ", " +
                       std::to_string(w) + " x " + std::to_string(h) + " lies outside its picture (" +
                       std::to_string(pictureW) + " x " + std::to_string(pictureH) + "); the glyph is skipped";
            return;
        }
    }
    // Here the problem is only a warning; the glyph is still made from the zeros.
    if (count < 6) {
        *problem = std::string(glyph) + " has " + std::to_string(count) + " of its 6 numbers; the missing ones read 0";
    }
    // A later line for the same code replaces the earlier glyph.
    delete glyphs[code];
    glyphs[code] = new hgeSprite(texture, static_cast<float>(values[0]), static_cast<float>(values[1]),
                                 static_cast<float>(values[2]), static_cast<float>(values[3]));
    pre[code] = static_cast<float>(values[4]);
    post[code] = static_cast<float>(values[5]);
    // The line height is that of the tallest glyph read, including one that has since been
    // replaced.
    if (static_cast<float>(values[3]) > height) height = static_cast<float>(values[3]);
}

// A character without a glyph is shown as '?'. The code handed back is that of the glyph in use,
// so callers take the spacing that belongs to it. The result is null when '?' has no glyph either,
// and callers must then skip the character.
hgeSprite* hgeFont::Lookup(unsigned char c, unsigned char* code) const {
    if (!glyphs[c]) c = '?';
    *code = c;
    return glyphs[c];
}

// Adds up the unscaled advances and scales the sum once. Two characters of width 10 with 1 before,
// 2 after and no tracking make 26, or 52 at scale 2 and proportion 1. The last character's spacing
// after and tracking count too, as they do for the pen in DrawLines.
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
        // Without multiline only the text up to the first '\n' is measured, which lets DrawLines
        // pass the start of a line inside a longer text.
        if (!multiline) return w;
        if (w > widest) widest = w;
        if (!*end) return widest;
        p = end;
        while (*p == '\n' || *p == '\r') ++p;
    }
}

// Text without a break, even an empty one, has the height of one line, and each '\n' adds another.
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

// Draws up to `limit` characters of the text. Line breaks and characters without a glyph use up
// the limit as well, since the count drops on each pass of the loop. Lines are aligned by their
// full width, so text revealed bit by bit does not shift as the limit grows.
void hgeFont::DrawLines(float x, float y, int align, const char* str, unsigned limit) {
    if (!str) return;
    // The vertical flags have to go, or the comparisons with the horizontal values would fail.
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
            // The step is cut to a whole number for each line: a height of 15 at scale 1 and
            // spacing 1.5 moves down 22, not 22.5.
            y += static_cast<float>(TruncToInt(height * scale * spacing));
            pen = lineStart(p + 1);
            continue;
        }
        unsigned char code;
        hgeSprite* g = Lookup(static_cast<unsigned char>(*p), &code);
        if (!g) continue;
        // The spacing before a glyph moves the pen ahead of drawing, and the width, spacing after
        // and tracking follow it. Together they must equal the advance in LineWidth, or
        // right-aligned and centred lines would miss their place.
        pen += pre[code] * scale * proportion;
        // Proportion stretches only the width; the height follows scale alone.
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
    // Wrapping writes into the text, so it works on a copy with its own closing zero. A zero byte
    // inside the string ends the drawn text.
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
        // With a box 50 wide and 10 per character, "aaa bb" measures 60, so the blank after "aaa"
        // becomes a break. "bb cc" measures exactly 50 and stays together, giving two lines.
        // Breaks replace blanks one for one, so the text keeps its length and the limit counts the
        // same characters as before wrapping.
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
        // Handles the breaks of the text itself as well as the one just written after a word that
        // is too wide.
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

    // The lines of the whole text count, whatever the limit, so the vertical position stays the
    // same while more characters are revealed.
    const float textHeight = height * spacing * scale * static_cast<float>(lines);
    // DrawLines takes x as the left edge, right edge or middle of a line depending on the
    // alignment, so x is moved to that point of the box.
    switch (align & HGETEXT_HORZMASK) {
        case HGETEXT_RIGHT: x += w; break;
        case HGETEXT_CENTER: x += static_cast<float>(TruncToInt(w / 2.0f)); break;
        default: break;
    }
    switch (align & HGETEXT_VERTMASK) {
        case HGETEXT_BOTTOM: y += h - textHeight; break;
        // A text of height 40 in a box of 100 starts 30 below its top. A text taller than the box
        // gives a negative offset and starts above it; nothing is clipped.
        case HGETEXT_MIDDLE: y += static_cast<float>(TruncToInt((h - textHeight) / 2.0f)); break;
        default: break;
    }
    DrawLines(x, y, align, text, limit);
}

// The alpha is multiplied by alphaFactor before the colour is stored, so `colour` holds the result
// and not the value passed in. A factor of 0.5 halves the alpha.
void hgeFont::SetTint(DWORD col) {
    hgeFloatColor c(col);
    c.a *= alphaFactor;
    colour = c.ToARGB();
    for (hgeSprite* g : glyphs) {
        if (g) g->SetTint(colour);
    }
}

// DrawLines passes no depth when drawing, so the value takes effect only through the sprites.
void hgeFont::SetDepth(float depth) {
    z = depth;
    for (hgeSprite* g : glyphs) {
        if (g) g->SetDepth(z);
    }
}

void hgeFont::SetBlend(int mode) {
    blend = mode;
    // Codes without a glyph are null in the table and have to be skipped.
    for (hgeSprite* g : glyphs) {
        if (g) g->SetBlend(blend);
    }
}
