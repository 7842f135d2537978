/*
 * Holds the common part of the descriptors, the readers that turn the tokens of a script block
 * into parameter values, and the kinds whose object is an engine handle or a text table. While a
 * block is parsed, its parameter loop asks SkipToNextParameter for a token, and a ReadParameter
 * method matches it and passes it to a reader, which stores what follows or reports it and leaves
 * the old value. Later, Get builds the object from the stored parameters and keeps it in handle.
 * Free returns handle to 0, so the next Get builds it anew.
 */
#include "helpers/resources/resdesc.h"

#include "helpers/engine_ref.h"
#include "helpers/text/hgestrings.h"
#include "helpers/resources/resdesc_parse.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

// The cut leaves room for the terminator: a name of 130 characters keeps its first 127, and the 0
// goes into the last element, dst[127]. A null source skips the memcpy and gives an empty string.
void CopyResName(char (&dst)[kMaxResName + 1], const char* src) {
    std::size_t n = src ? std::strlen(src) : 0;
    if (n > static_cast<std::size_t>(kMaxResName)) n = kMaxResName;
    if (n) std::memcpy(dst, src, n);
    dst[n] = 0;
}

const char* ResKindName(int kind) {
    // The order must match the RES_ numbers, since a kind indexes this table directly: RES_EFFECT
    // is 3 and gives "Sound". A kind added without a name here would leave a null pointer, which
    // Describe would pass to std::string.
    static const char* const kNames[RES_KINDS] = {"Include", "Resource",  "Texture",    "Sound",      "Music",
                                                  "Stream",  "Target",    "Sprite",     "Animation",  "Font",
                                                  "Particle", "Distortion", "StringTable"};
    return kind >= 0 && kind < RES_KINDS ? kNames[kind] : "";
}

// Kind -1 lies outside the name table, so an entry whose kind is not yet set is described with an
// empty keyword. The empty script makes Describe leave out the script and line.
ResDesc::ResDesc() : name(), resgroup(0), handle(0), next(nullptr), kind(-1), script(), line(0) {}

std::string ResDesc::Describe() const {
    std::string text = std::string(ResKindName(kind)) + " '" + name + "'";
    if (script[0]) text += std::string(" of ") + script + ", line " + std::to_string(line);
    return text;
}

void ResDesc::Report(const std::string& message) const {
    // The message goes in as an argument and not as the format, so a percent sign in a file name
    // is printed as it is.
    if (hge) hge->System_Log("%s: %s", Describe().c_str(), message.c_str());
}

// Destroying a descriptor does not call its Free. Kinds that hold a smart pointer drop their share
// with it, but an engine handle is just a number here and stays loaded unless Free is called
// first.
ResDesc::~ResDesc() = default;

// Called with skipping false to read the next token of a block: true when
// it may be a parameter (the caller looks at it), false when the block is
// over. Called with skipping true after the caller met a token that is not
// one of its parameters: that token is reported and skipped together with
// what follows it, up to the next parameter keyword, "}", resource keyword
// or end, which is left for the caller's next call. Once the report is
// written the rest of the skip is silent.
bool SkipToNextParameter(ResScriptLexer* lexer, bool skipping) {
    bool reporting = skipping;
    // The rejected token is put back so that the loop reads it again and tests it like any other:
    // if it is a "}" or a resource keyword, it ends the block and is not reported as a parameter.
    if (skipping) lexer->PutBack();
    for (;;) {
        const int tok = lexer->NextToken();
        if (tok == TTCLOSEBLOCK) {
            if (!skipping) return false;
            lexer->PutBack();
            return true;
        }
        if (tok == TTEND || IsResourceToken(tok)) {
            lexer->PutBack();
            // The token stays for the caller's next call, which is made with skipping false and
            // writes the message about the missing brace, so that it appears once.
            if (skipping) return true;
            lexer->ReportError("'}' missed, ", " encountered.");
            return false;
        }
        if (!skipping) return true;
        if (!reporting) {
            lexer->PutBack();
            return true;
        }
        lexer->ReportError("Unsupported resource parameter ", ".");
        reporting = false;
        int next;
        // At least one token is read before the test, and the rejected one is already behind. In a
        // texture block, TTPAR_FPS is therefore dropped with its "=" and number although it is
        // itself a parameter keyword.
        do {
            next = lexer->NextToken();
        } while (!IsParameterToken(next) && !IsResourceToken(next) && next != TTCLOSEBLOCK && next != TTEND);
        lexer->PutBack();
    }
}

namespace resparse {

namespace {

// Each constant sets or clears one bit and leaves the others, so a list changes only what it names
// in the default or inherited mode.
bool ApplyBlend(int kind, int& blend) {
    switch (kind) {
    case TTCON_COLORMUL: blend &= ~BLEND_COLORADD; return true;
    case TTCON_COLORADD: blend |= BLEND_COLORADD; return true;
    case TTCON_ALPHABLND: blend |= BLEND_ALPHABLEND; return true;
    case TTCON_ALPHAADD: blend &= ~BLEND_ALPHABLEND; return true;
    case TTCON_ZWRITE: blend |= BLEND_ZWRITE; return true;
    case TTCON_NOZWRITE: blend &= ~BLEND_ZWRITE; return true;
    default: return false;
    }
}

// Mode bits: 1 reverse, 2 ping-pong, 4 loop.
bool ApplyMode(int kind, int& mode) {
    switch (kind) {
    case TTCON_FORWARD: mode &= ~1; return true;
    case TTCON_REVERSE: mode |= 1; return true;
    case TTCON_PINGPONG: mode |= 2; return true;
    case TTCON_NOPINGPONG: mode &= ~2; return true;
    case TTCON_LOOP: mode |= 4; return true;
    case TTCON_NOLOOP: mode &= ~4; return true;
    default: return false;
    }
}

// Tokens that never stand for a value: the block, the script or the next
// statement goes on there.
bool EndsValues(int kind) { return kind == TTEND || kind == TTCLOSEBLOCK || IsResourceToken(kind); }

// Values follow as long as each is introduced by "=" or ",".
void ReadFlagList(ResScriptLexer* lexer, int& value, bool (*apply)(int, int&)) {
    for (;;) {
        const int tok = lexer->NextToken();
        if (tok != TTEQUALS && tok != TTSEPARATOR) {
            lexer->PutBack();
            return;
        }
        const int flag = lexer->NextToken();
        if (EndsValues(flag)) {
            lexer->PutBack();
            return;
        }
        // An unknown value is reported and passed over; the loop goes on, so later values of the
        // list still count.
        if (!apply(flag, value)) lexer->ReportError("Unsupported value ", ".");
    }
}

// Empty text passes, which is why ReadHex tests for zero digits itself.
bool IsHexDigits(const char* text) {
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Reads one value of kind T from the current token; false, with what it
// reads as in `shown`, when the token is not written as one.
bool TakeValue(ResScriptLexer* lexer, int* out, std::string* shown) {
    *out = lexer->IntValue();
    *shown = std::to_string(*out);
    return lexer->TokenKind() == TTNUMBER;
}
bool TakeValue(ResScriptLexer* lexer, float* out, std::string* shown) {
    *out = lexer->FloatValue();
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(*out));
    *shown = text;
    return lexer->TokenKind() == TTNUMBER;
}
bool TakeValue(ResScriptLexer* lexer, bool* out, std::string* shown) {
    *out = lexer->BoolValue();
    *shown = *out ? "true" : "false";
    const char c = lexer->TokenText()[0];
    return c == 't' || c == 'T' || c == 'f' || c == 'F';
}

// The pointer only selects the overload by its type and is not read.
const char* ValueKind(const int*) { return "whole number"; }
const char* ValueKind(const float*) { return "number"; }
const char* ValueKind(const bool*) { return "true or false"; }

std::string Plural(std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

void ReadBlendList(ResScriptLexer* lexer, int& blend) { ReadFlagList(lexer, blend, ApplyBlend); }
// Starting from the default 4 (loop), a list of TTCON_REVERSE and TTCON_PINGPONG gives 4 | 1 | 2 =
// 7; adding TTCON_NOLOOP leaves 3.
void ReadModeList(ResScriptLexer* lexer, int& mode) { ReadFlagList(lexer, mode, ApplyMode); }

// Steps over the separator and makes the value the current token. With number set, a parameter
// keyword in the value's place means that the value is missing; otherwise it is accepted, since a
// name may be spelled like a keyword. On false the token that stopped it is put back, so the block
// goes on from there.
bool NextValue(ResScriptLexer* lexer, bool number) {
    const int separator = lexer->NextToken();
    if (EndsValues(separator) || IsParameterToken(separator)) {
        lexer->PutBack();
        return false;
    }
    const int value = lexer->NextToken();
    if (EndsValues(value) || (number && IsParameterToken(value))) {
        lexer->PutBack();
        return false;
    }
    return true;
}

// Fills the targets in order, stopping at the first missing value. A rect with three numbers
// before "}" sets tx, ty and w, leaves h alone and reports that it needs 4 numbers but has 3. A
// badly written value is reported but still stored as the lexer reads it, and the reading goes on.
template <class T>
void ReadValues(ResScriptLexer* lexer, std::initializer_list<T*> out) {
    // Name and line are taken now because the lexer moves on to the values, which may stand on
    // later lines.
    const std::string param = lexer->TokenText();
    const int line = lexer->Line();
    const bool number = !std::is_same<T, bool>::value;
    std::size_t read = 0;
    for (T* value : out) {
        if (!NextValue(lexer, number)) {
            // "true or false" has no plural, so flags are counted as values.
            const std::string kind = number ? ValueKind(value) : "value";
            lexer->ReportValue(line, param + " needs " + Plural(out.size(), kind.c_str()) + " but has " +
                                         std::to_string(read) + " ('" + lexer->ShownToken() +
                                         "' follows); the missing ones keep their defaults.");
            return;
        }
        std::string shown;
        if (!TakeValue(lexer, value, &shown)) {
            lexer->ReportValue(line, param + " value '" + lexer->TokenText() + "' is not " +
                                         (number ? std::string("a ") : std::string()) + ValueKind(value) +
                                         "; read as " + shown + ".");
        }
        ++read;
    }
}

// The template's body is in this file, so the types used by other files must be instantiated here.
template void ReadValues<int>(ResScriptLexer*, std::initializer_list<int*>);
template void ReadValues<float>(ResScriptLexer*, std::initializer_list<float*>);
template void ReadValues<bool>(ResScriptLexer*, std::initializer_list<bool*>);

void ReadHex(ResScriptLexer* lexer, DWORD& out) {
    const std::string param = lexer->TokenText();
    const int line = lexer->Line();
    if (!NextValue(lexer, false)) {
        lexer->ReportValue(line, param + " needs a colour, '" + std::string(lexer->ShownToken()) +
                                     "' found; the default stays.");
        return;
    }
    // The colour is stored before its text is checked, so a malformed one still replaces the
    // default, and the message shows what was stored.
    out = lexer->HexValue();
    const std::size_t digits = std::strlen(lexer->TokenText());
    if (digits == 0 || digits > 8 || !IsHexDigits(lexer->TokenText())) {
        char shown[16];
        std::snprintf(shown, sizeof shown, "%08X", static_cast<unsigned>(out));
        lexer->ReportValue(line, param + " value '" + lexer->TokenText() +
                                     "' is not a colour of 1 to 8 hexadecimal digits; read as " + shown + ".");
    }
}

// Without a value dst is untouched and keeps its default or the name copied from a base. A name
// longer than kMaxResName is cut.
void ReadText(ResScriptLexer* lexer, char (&dst)[kMaxResName + 1]) {
    const std::string param = lexer->TokenText();
    const int line = lexer->Line();
    if (!NextValue(lexer, false)) {
        lexer->ReportValue(line, param + " needs a name, '" + std::string(lexer->ShownToken()) + "' found.");
        return;
    }
    CopyResName(dst, lexer->TokenText());
}

}  // namespace resparse

using namespace resparse;

// True means that the keyword was recognised, even if its value was missing or malformed. On false
// nothing has been read, so the caller can still try or skip the token.
bool ReadFileParameter(ResScriptLexer* lexer, int& group, FileParams& params) {
    switch (lexer->TokenKind()) {
    case TTPAR_FILENAME: ReadText(lexer, params.filename); return true;
    case TTPAR_RESGROUP: ReadValue(lexer, group); return true;
    default: return false;
    }
}

// --- Raw data -------------------------------------------------------------

ResHandle RResource::Get(hgeResourceLibrary*) {
    // A failed load leaves handle at 0, so the next Get tries the file again.
    if (!handle) handle = reinterpret_cast<ResHandle>(hge->Resource_Load(filename, nullptr));
    return handle;
}

void RResource::Free() {
    if (!handle) return;
    hge->Resource_Free(reinterpret_cast<void*>(handle));
    handle = 0;
}

// --- Texture --------------------------------------------------------------

bool RTexture::ReadParameter(ResScriptLexer* lexer) {
    if (lexer->TokenKind() != TTPAR_MIPMAP) return ReadFileParameter(lexer, resgroup, *this);
    ReadValue(lexer, mipmap);
    return true;
}

ResHandle RTexture::Get(hgeResourceLibrary*) {
    if (!handle) handle = hge->Texture_Load(filename, 0, mipmap);
    return handle;
}

void RTexture::Free() {
    if (!handle) return;
    hge->Texture_Free(handle);
    handle = 0;
}

// --- Sound effect ---------------------------------------------------------

ResHandle REffect::Get(hgeResourceLibrary*) {
    if (!handle) handle = hge->Effect_Load(filename, 0);
    return handle;
}

void REffect::Free() {
    if (!handle) return;
    hge->Effect_Free(handle);
    handle = 0;
}

// --- Music ----------------------------------------------------------------

bool RMusic::ReadParameter(ResScriptLexer* lexer) {
    if (lexer->TokenKind() != TTPAR_AMPLIFY) return ReadFileParameter(lexer, resgroup, *this);
    ReadValue(lexer, amplify);
    return true;
}

ResHandle RMusic::Get(hgeResourceLibrary*) {
    if (!handle) {
        handle = hge->Music_Load(filename, 0);
        // The amplification is applied only on loading; a change of amplify afterwards takes
        // effect after a Free and a new Get.
        hge->Music_SetAmplification(handle, amplify);
    }
    return handle;
}

void RMusic::Free() {
    if (!handle) return;
    hge->Music_Free(handle);
    handle = 0;
}

// --- Stream ---------------------------------------------------------------

ResHandle RStream::Get(hgeResourceLibrary*) {
    if (!handle) handle = hge->Stream_Load(filename, 0);
    return handle;
}

void RStream::Free() {
    if (!handle) return;
    hge->Stream_Free(handle);
    handle = 0;
}

// --- Render target --------------------------------------------------------

bool RTarget::ReadParameter(ResScriptLexer* lexer) {
    switch (lexer->TokenKind()) {
    case TTPAR_RESGROUP: ReadValue(lexer, resgroup); return true;
    // Width comes first. A lone 512 in a block without a base gives 512 x 256 and a report that
    // one of the two numbers is missing.
    case TTPAR_SIZE: ReadValues<int>(lexer, {&width, &height}); return true;
    case TTPAR_ZBUFFER: ReadValue(lexer, zbuffer); return true;
    default: return false;
    }
}

ResHandle RTarget::Get(hgeResourceLibrary*) {
    if (handle) return handle;
    handle = hge->Target_Create(width, height, zbuffer);
    if (!handle) {
        // As handle stays 0, each further Get tries again and logs again.
        Report("no render target of " + std::to_string(width) + " x " + std::to_string(height) +
               " could be created.");
    }
    return handle;
}

void RTarget::Free() {
    if (!handle) return;
    hge->Target_Free(handle);
    handle = 0;
}

// --- String table ---------------------------------------------------------

ResHandle RStringTable::Get(hgeResourceLibrary*) {
    if (!handle) {
        object.reset(new hgeTextTable(filename));
        // The handle is only a view of the table that object owns; the inherited Free clears both
        // together, so pointers handed out earlier end there.
        handle = reinterpret_cast<ResHandle>(object.get());
    }
    return handle;
}
