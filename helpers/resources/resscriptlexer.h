// The tokenizer of resource scripts: keywords, numbers, quoted and bare
// texts, comments and line counting, with one-line error reports that name
// the script and the line.
#pragma once

#include "engine/hge.h"
#include "helpers/engine_ref.h"

#include <string>

// Token kinds. Resource keywords run from TTRES_INCLUDE to TTRES_STRTABLE,
// parameter keywords from TTPAR_FILENAME to TTPAR_MESH, value keywords from
// TTCON_COLORMUL to TTCON_ALPHA.
enum {
    TTNONE = 0,
    TTEND = 1,
    TTNUMBER = 2,
    TTSTRING = 3,
    TTBOOL = 4,
    TTEQUALS = 5,
    TTBASED = 6,
    TTSEPARATOR = 7,
    TTOPENBLOCK = 8,
    TTCLOSEBLOCK = 9,

    TTRES_INCLUDE = 11,
    TTRES_RESOURCE = 12,
    TTRES_TEXTURE = 13,
    TTRES_SOUND = 14,
    TTRES_MUSIC = 15,
    TTRES_STREAM = 16,
    TTRES_TARGET = 17,
    TTRES_SPRITE = 18,
    TTRES_ANIMATION = 19,
    TTRES_FONT = 20,
    TTRES_PARTICLE = 21,
    TTRES_DISTORT = 22,
    TTRES_STRTABLE = 23,

    TTPAR_FILENAME = 26,
    TTPAR_RESGROUP = 27,
    TTPAR_MIPMAP = 28,
    TTPAR_AMPLIFY = 29,
    TTPAR_SIZE = 30,
    TTPAR_ZBUFFER = 31,
    TTPAR_TEXTURE = 32,
    TTPAR_RECT = 33,
    TTPAR_HOTSPOT = 34,
    TTPAR_BLENDMODE = 35,
    TTPAR_COLOR = 36,
    TTPAR_ZORDER = 37,
    TTPAR_FLIP = 38,
    TTPAR_SCALE = 39,
    TTPAR_PROPORTION = 40,
    TTPAR_ROTATION = 41,
    TTPAR_FRAMES = 42,
    TTPAR_FPS = 43,
    TTPAR_MODE = 44,
    TTPAR_TRACKING = 45,
    TTPAR_SPACING = 46,
    TTPAR_SPRITE = 47,
    TTPAR_MESH = 48,

    TTCON_COLORMUL = 51,
    TTCON_COLORADD = 52,
    TTCON_ALPHABLND = 53,
    TTCON_ALPHAADD = 54,
    TTCON_ZWRITE = 55,
    TTCON_NOZWRITE = 56,
    TTCON_FORWARD = 57,
    TTCON_REVERSE = 58,
    TTCON_PINGPONG = 59,
    TTCON_NOPINGPONG = 60,
    TTCON_LOOP = 61,
    TTCON_NOLOOP = 62,
    TTCON_CIRCLE = 63,
    TTCON_RECT = 64,
    TTCON_ALPHA = 65,
};

inline bool IsResourceToken(int kind) { return kind >= TTRES_INCLUDE && kind <= TTRES_STRTABLE; }
inline bool IsParameterToken(int kind) { return kind >= TTPAR_FILENAME && kind <= TTPAR_MESH; }

class ResScriptLexer {
public:
    // Longest token text kept; a longer token is read whole and cut to this.
    static constexpr int kMaxToken = 127;

    // Both texts stay owned by the caller and must outlive the lexer.
    ResScriptLexer(const char* script_name, const char* text);
    ~ResScriptLexer();
    ResScriptLexer(const ResScriptLexer&) = delete;
    ResScriptLexer& operator=(const ResScriptLexer&) = delete;

    int NextToken();
    // The next NextToken reads the current token again.
    void PutBack() { cursor_ = token_start_; }

    int TokenKind() const { return kind_; }
    const char* TokenText() const { return text_; }
    int IntValue() const;
    float FloatValue() const;
    bool BoolValue() const { return text_[0] == 't' || text_[0] == 'T'; }
    DWORD HexValue() const;

    int Line() const { return line_; }
    const char* ScriptName() const { return script_name_; }

    // One log line: "<script>, line <n>: <prefix>'<token>'<suffix>".
    void ReportError(const char* prefix, const char* suffix) const;
    // The current token as reports show it: its text, or "<EOF>" when empty.
    const char* ShownToken() const { return text_[0] ? text_ : "<EOF>"; }

    // What the block being read defines ("Sprite 'sun'"); empty outside a
    // block.
    void SetBlock(const std::string& block) { block_ = block; }
    // One log line about a value of the block, at the line of its parameter:
    // "<script>, line <n>: <block>: <message>".
    void ReportValue(int line, const std::string& message) const;

private:
    void SkipBlanksAndComments();
    void SetText(const char* from, const char* to);

    int kind_ = TTNONE;
    char text_[kMaxToken + 1] = {};
    const char* cursor_;
    const char* token_start_;
    const char* script_name_;
    int line_ = 1;
    std::string block_;
    helpers::EngineRef hge_;
};
