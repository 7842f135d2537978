// Block parsing shared by the descriptor kinds: value readers, flag lists
// and the common block loop.
#pragma once

#include "helpers/resources/hgeresource.h"
#include "helpers/resources/resdesc.h"
#include "helpers/resources/resscriptlexer.h"

#include <initializer_list>

namespace resparse {

// Reads the next value of the current parameter: a separator token (not
// checked), then the value token. False when the value is missing: a "}",
// a resource keyword or the end of the script stands in place of either, or
// a parameter keyword in place of the separator or of a number; that token
// is put back for the block to read.
bool NextValue(ResScriptLexer* lexer, bool number);

// The values of the current parameter, read in order into `out`. A missing
// value is reported with the parameter and its line, and it and the values
// after it keep what they held (default or inherited). A number written as
// something else, or a boolean that is neither true nor false, is reported
// and read as the lexer reads it.
template <class T>
void ReadValues(ResScriptLexer* lexer, std::initializer_list<T*> out);
template <class T>
void ReadValue(ResScriptLexer* lexer, T& out) {
    ReadValues<T>(lexer, {&out});
}
// A colour: 1 to 8 hexadecimal digits; other text is reported and read as
// the lexer reads it.
void ReadHex(ResScriptLexer* lexer, DWORD& out);
void ReadText(ResScriptLexer* lexer, char (&dst)[kMaxResName + 1]);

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
    rc->kind = kind;
    CopyResName(rc->script, lexer->ScriptName());
    rc->line = lexer->Line();
    lexer->SetBlock(std::string(ResKindName(kind)) + " '" + rc->name + "'");
    while (SkipToNextParameter(lexer, false)) {
        if (!rc->ReadParameter(lexer)) SkipToNextParameter(lexer, true);
    }
    lexer->SetBlock(std::string());
    rm->AddDesc(kind, rc);
}

}  // namespace resparse
