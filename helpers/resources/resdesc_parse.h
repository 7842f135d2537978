// Block parsing shared by the descriptor kinds: value readers, flag lists
// and the common block loop.
#pragma once

#include "helpers/resources/hgeresource.h"
#include "helpers/resources/resdesc.h"
#include "helpers/resources/resscriptlexer.h"

namespace resparse {

// Each value of a parameter is a separator token (not checked) and the
// value token.
inline void NextValue(ResScriptLexer* lexer) {
    lexer->NextToken();
    lexer->NextToken();
}
inline int ReadInt(ResScriptLexer* lexer) {
    NextValue(lexer);
    return lexer->IntValue();
}
inline float ReadFloat(ResScriptLexer* lexer) {
    NextValue(lexer);
    return lexer->FloatValue();
}
inline bool ReadBool(ResScriptLexer* lexer) {
    NextValue(lexer);
    return lexer->BoolValue();
}
inline DWORD ReadHex(ResScriptLexer* lexer) {
    NextValue(lexer);
    return lexer->HexValue();
}
inline void ReadText(ResScriptLexer* lexer, char (&dst)[kMaxResName + 1]) {
    NextValue(lexer);
    CopyResName(dst, lexer->TokenText());
}

// "blendmode" and "mode" lists, applied to the current value.
void ReadBlendList(ResScriptLexer* lexer, int& blend);
void ReadModeList(ResScriptLexer* lexer, int& mode);

// The block of one definition: defaults or a copy of the base, then the
// parameters up to the "}", then the new entry at the head of its list.
template <class T, int kind>
void ParseBlock(hgeResourceLibrary* rm, ResScriptLexer* lexer, const char* name, const char* basename) {
    T* rc = new T();
    if (basename && *basename) {
        if (const T* base = static_cast<const T*>(rm->FindDesc(kind, basename))) rc->CopyFrom(*base);
    }
    rc->handle = 0;
    CopyResName(rc->name, name);
    while (SkipToNextParameter(lexer, false)) {
        if (!rc->ReadParameter(lexer)) SkipToNextParameter(lexer, true);
    }
    rm->AddDesc(kind, rc);
}

}  // namespace resparse
