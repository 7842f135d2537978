/*
 * Splits the text of a resource script into tokens, one for each NextToken call. Each call skips
 * blanks and comments, remembers where the token begins, and tries in turn the end of the text, a
 * number, a quoted text, a keyword and a bare word. The token's text lands in one fixed buffer
 * that the value readers convert on demand, so a value must be taken before the next call
 * overwrites it. PutBack returns to the remembered start, which lies after the skipped line
 * breaks, so no line is counted twice.
 */
#include "helpers/resources/resscriptlexer.h"

#include "helpers/engine_ref.h"

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Keyword {
    const char* word;
    int kind;
};

// Matched in this order, as a prefix of the remaining text: longer words
// that share a beginning with a shorter one come first.
const Keyword kKeywords[] = {
    {"=", TTEQUALS},
    {":", TTBASED},
    {",", TTSEPARATOR},
    {"{", TTOPENBLOCK},
    {"}", TTCLOSEBLOCK},
    {"true", TTBOOL},
    {"false", TTBOOL},
    {"Include", TTRES_INCLUDE},
    {"Resource", TTRES_RESOURCE},
    {"Texture", TTRES_TEXTURE},
    {"Sound", TTRES_SOUND},
    {"Music", TTRES_MUSIC},
    {"Stream", TTRES_STREAM},
    {"Target", TTRES_TARGET},
    {"Sprite", TTRES_SPRITE},
    {"Animation", TTRES_ANIMATION},
    {"Font", TTRES_FONT},
    {"Particle", TTRES_PARTICLE},
    {"Distortion", TTRES_DISTORT},
    {"StringTable", TTRES_STRTABLE},
    {"filename", TTPAR_FILENAME},
    {"resgroup", TTPAR_RESGROUP},
    {"mipmap", TTPAR_MIPMAP},
    {"amplify", TTPAR_AMPLIFY},
    {"size", TTPAR_SIZE},
    {"zbuffer", TTPAR_ZBUFFER},
    {"texture", TTPAR_TEXTURE},
    {"rect", TTPAR_RECT},
    {"hotspot", TTPAR_HOTSPOT},
    {"blendmode", TTPAR_BLENDMODE},
    {"color", TTPAR_COLOR},
    {"zorder", TTPAR_ZORDER},
    {"flip", TTPAR_FLIP},
    {"scale", TTPAR_SCALE},
    {"proportion", TTPAR_PROPORTION},
    {"rotation", TTPAR_ROTATION},
    {"frames", TTPAR_FRAMES},
    {"fps", TTPAR_FPS},
    {"mode", TTPAR_MODE},
    {"tracking", TTPAR_TRACKING},
    {"spacing", TTPAR_SPACING},
    {"sprite", TTPAR_SPRITE},
    {"mesh", TTPAR_MESH},
    {"COLORMUL", TTCON_COLORMUL},
    {"COLORADD", TTCON_COLORADD},
    {"ALPHABLEND", TTCON_ALPHABLND},
    {"ALPHAADD", TTCON_ALPHAADD},
    {"ZWRITE", TTCON_ZWRITE},
    {"NOZWRITE", TTCON_NOZWRITE},
    {"FORWARD", TTCON_FORWARD},
    {"REVERSE", TTCON_REVERSE},
    {"PINGPONG", TTCON_PINGPONG},
    {"NOPINGPONG", TTCON_NOPINGPONG},
    {"LOOP", TTCON_LOOP},
    {"NOLOOP", TTCON_NOLOOP},
    {"CIRCLE", TTCON_CIRCLE},
    {"RECT", TTCON_RECT},
    {"ALPHA", TTCON_ALPHA},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNumberChar(char c) { return IsDigit(c) || c == '.' || c == '-'; }
bool IsHexLetter(char c) { return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || IsLineBreak(c); }
// The punctuation listed here must also stand in kKeywords: NextToken reaches its bare-word branch
// only after the keywords failed, and a character that ends a word without being a keyword would
// give an empty token and leave the cursor where it was.
bool EndsBareWord(char c) {
    return c == 0 || IsBlank(c) || c == ',' || c == '=' || c == '{' || c == '}' || c == ':';
}

// Length of the leading decimal floating-point number of s (after blanks),
// 0 when none: sign, digits with an optional point, optional exponent.
std::size_t DecimalPrefix(const char* s) {
    std::size_t i = 0;
    while (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')) ++i;
    if (s[i] == '+' || s[i] == '-') ++i;
    std::size_t digits = 0;
    while (IsDigit(s[i])) ++i, ++digits;
    // The point may come first or last: ".5" and "5." are both numbers, while a lone "-." has no
    // digit and counts as none.
    if (s[i] == '.') {
        ++i;
        while (IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    // The exponent is taken only when a digit follows it: "2e+3" gives 4, but "2e" gives 1, the
    // length of the "2" alone.
    if (s[i] == 'e' || s[i] == 'E') {
        std::size_t j = i + 1;
        if (s[j] == '+' || s[j] == '-') ++j;
        if (IsDigit(s[j])) {
            while (IsDigit(s[j])) ++j;
            i = j;
        }
    }
    return i;
}

}  // namespace

ResScriptLexer::ResScriptLexer(const char* script_name, const char* text)
    : cursor_(text), token_start_(text), script_name_(script_name) {}

ResScriptLexer::~ResScriptLexer() = default;

// Cuts the kept text to kMaxToken characters, which leaves room for the closing zero. The cursor
// is not touched here; callers move it past the whole token, so the cut part is not read again as
// another token.
void ResScriptLexer::SetText(const char* from, const char* to) {
    std::size_t n = static_cast<std::size_t>(to - from);
    if (n > static_cast<std::size_t>(kMaxToken)) n = kMaxToken;
    std::memcpy(text_, from, n);
    text_[n] = 0;
}

void ResScriptLexer::SkipBlanksAndComments() {
    for (;;) {
        const char c = *cursor_;
        if (IsBlank(c)) {
            // Only LF counts, so CR LF is one line. A comment stops in front of its line break,
            // which then comes through here and is counted.
            if (c == '\n') ++line_;
            ++cursor_;
        } else if (c == ';') {
            while (*cursor_ && !IsLineBreak(*cursor_)) ++cursor_;
        } else {
            return;
        }
    }
}

int ResScriptLexer::NextToken() {
    SkipBlanksAndComments();
    token_start_ = cursor_;
    const char* p = cursor_;

    // The cursor stays on the closing zero, so further calls keep returning TTEND.
    if (*p == 0) {
        kind_ = TTEND;
        text_[0] = 0;
        return kind_;
    }

    if (IsNumberChar(*p)) {
        kind_ = TTNUMBER;
        while (IsNumberChar(*p)) ++p;
        if (IsHexLetter(*p)) {
            kind_ = TTSTRING;
            while (IsHexLetter(*p)) ++p;
        }
        SetText(cursor_, p);
        cursor_ = p;
        return kind_;
    }

    if (*p == '"') {
        kind_ = TTSTRING;
        // Quoted text has no escapes and is not compared with the keywords. It ends at the closing
        // quote, a line break or the end of the script.
        const char* from = ++p;
        while (*p && *p != '"' && !IsLineBreak(*p)) ++p;
        SetText(from, p);
        // A closing quote is stepped over, but a line break is left for SkipBlanksAndComments to
        // count.
        cursor_ = *p ? p + 1 : p;
        return kind_;
    }

    for (const Keyword& k : kKeywords) {
        const std::size_t n = std::strlen(k.word);
        // Only the beginning has to match, so an unquoted "Soundtrack" reads as the keyword
        // "Sound" followed by "track". Quotes avoid the split.
        if (std::strncmp(p, k.word, n) == 0) {
            kind_ = k.kind;
            SetText(p, p + n);
            cursor_ = p + n;
            return kind_;
        }
    }

    kind_ = TTSTRING;
    while (!EndsBareWord(*p)) ++p;
    SetText(cursor_, p);
    cursor_ = p;
    return kind_;
}

// Reads the leading integer of the token: "3.7" gives 3, and text without one gives 0. Where long
// is wider than int, the clamps keep the cast in range.
int ResScriptLexer::IntValue() const {
    const long v = std::strtol(text_, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

float ResScriptLexer::FloatValue() const {
    const std::size_t n = DecimalPrefix(text_);
    if (n == 0) return 0.0f;
    // Only the decimal prefix reaches strtod, which by itself would also accept "inf", "nan" and
    // hexadecimal forms.
    const double v = std::strtod(std::string(text_, n).c_str(), nullptr);
    // Out of the float range the nearest finite float stands in.
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

DWORD ResScriptLexer::HexValue() const {
    DWORD value = 0;
    for (const char* p = text_; *p; ++p) {
        int digit = static_cast<unsigned char>(*p);
        // Lower-case letters are moved to just after '9' in one step, upper-case ones by the next
        // line: 'f' is 0x66 - 0x27 = 0x3F and 'F' is 0x46 - 7 = 0x3F, and both become 15 once 0x30
        // is taken off.
        if (digit >= 'a') digit -= 0x27;
        if (digit >= 'A') digit -= 7;
        digit -= 0x30;
        // Letters past F count as F. With more than eight digits the leading ones are shifted out.
        if (digit > 15) digit = 15;
        // A character below '0' gives a negative digit, which spreads its
        // sign over the higher bits.
        value = (value << 4) | static_cast<DWORD>(static_cast<std::int32_t>(static_cast<std::int8_t>(digit)));
    }
    return value;
}

void ResScriptLexer::ReportError(const char* prefix, const char* suffix) const {
    if (!hge_) return;
    hge_->System_Log("%s, line %d: %s'%s'%s", script_name_ ? script_name_ : "", line_, prefix, ShownToken(), suffix);
}

// The line is passed in because the lexer may have moved to a later line by the time the value is
// reported.
void ResScriptLexer::ReportValue(int line, const std::string& message) const {
    if (!hge_) return;
    hge_->System_Log("%s, line %d: %s: %s", script_name_ ? script_name_ : "", line, block_.c_str(), message.c_str());
}
