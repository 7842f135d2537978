#include "helpers/resources/resdesc.h"

#include "helpers/engine_ref.h"
#include "helpers/text/hgestrings.h"
#include "helpers/resources/resdesc_parse.h"

#include <cstring>

void CopyResName(char (&dst)[kMaxResName + 1], const char* src) {
    std::size_t n = src ? std::strlen(src) : 0;
    if (n > static_cast<std::size_t>(kMaxResName)) n = kMaxResName;
    if (n) std::memcpy(dst, src, n);
    dst[n] = 0;
}

ResDesc::ResDesc() : name(), resgroup(0), handle(0), next(nullptr) {}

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
        do {
            next = lexer->NextToken();
        } while (!IsParameterToken(next) && !IsResourceToken(next) && next != TTCLOSEBLOCK && next != TTEND);
        lexer->PutBack();
    }
}

namespace resparse {

namespace {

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

// Values follow as long as each is introduced by "=" or ",".
void ReadFlagList(ResScriptLexer* lexer, int& value, bool (*apply)(int, int&)) {
    for (;;) {
        const int tok = lexer->NextToken();
        if (tok != TTEQUALS && tok != TTSEPARATOR) {
            lexer->PutBack();
            return;
        }
        if (!apply(lexer->NextToken(), value)) lexer->ReportError("Unsupported value ", ".");
    }
}

}  // namespace

void ReadBlendList(ResScriptLexer* lexer, int& blend) { ReadFlagList(lexer, blend, ApplyBlend); }
void ReadModeList(ResScriptLexer* lexer, int& mode) { ReadFlagList(lexer, mode, ApplyMode); }

}  // namespace resparse

using namespace resparse;

bool ReadFileParameter(ResScriptLexer* lexer, int& group, FileParams& params) {
    switch (lexer->TokenKind()) {
    case TTPAR_FILENAME: ReadText(lexer, params.filename); return true;
    case TTPAR_RESGROUP: group = ReadInt(lexer); return true;
    default: return false;
    }
}

// --- Raw data -------------------------------------------------------------

ResHandle RResource::Get(hgeResourceLibrary*) {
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
    mipmap = ReadBool(lexer);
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
    amplify = ReadInt(lexer);
    return true;
}

ResHandle RMusic::Get(hgeResourceLibrary*) {
    if (!handle) {
        handle = hge->Music_Load(filename, 0);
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
    case TTPAR_RESGROUP: resgroup = ReadInt(lexer); return true;
    case TTPAR_SIZE:
        width = ReadInt(lexer);
        height = ReadInt(lexer);
        return true;
    case TTPAR_ZBUFFER: zbuffer = ReadBool(lexer); return true;
    default: return false;
    }
}

ResHandle RTarget::Get(hgeResourceLibrary*) {
    if (!handle) handle = hge->Target_Create(width, height, zbuffer);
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
        handle = reinterpret_cast<ResHandle>(object.get());
    }
    return handle;
}
