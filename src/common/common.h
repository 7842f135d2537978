// Shared helpers of the game: the common engine pointer and key-name table,
// the player folder, text, number and colour conversions, interpolation and
// the repeating-key XOR.
#pragma once

#include "engine/hge.h"
#include "helpers/values/hgevector.h"

#include <string>
#include <vector>

extern HGE* g_hge;                           // the common engine pointer
extern std::vector<std::string> g_keyNames;  // engine key code -> key-constant name

// Sets the common engine pointer and fills the key-name table.
void InitCommon(HGE* hge);

// The player's folder: the application-data folder, "/Tarsel/", the title
// and "/"; each folder is created when missing.
std::string GetUserDataPath(const std::string& title);

bool LerpClamped(const hgeVector& from, const hgeVector& to, float t, hgeVector& out);
bool LerpClampedFloat(float from, float to, float t, float& out);

// XORs the buffer with the key repeated over it; twice restores the buffer.
void XorWithKey(std::vector<unsigned char>& buffer, const std::string& key);

std::string ToString(int value);
std::string ToString(unsigned value);
std::string ToString(float value);
std::string ToString(bool value);
int StrToInt(const std::string& text);
unsigned StrToIntAuto(const std::string& text);
bool IsDecimalDigits(const std::string& text);
bool IsHexDigits(const std::string& text);
float StrToFloat(const std::string& text);
bool StrToBool(const std::string& text);
void ToUpper(std::string& text);
void ToLower(std::string& text);
std::vector<std::string> SplitString(const std::string& text, const std::string& separators);
std::string EscapeBackslashes(const std::string& text);
bool IsFileExists(const std::string& path);

class hgeSprite;
class hgeAnimation;

// Hit tests of a point against sprites, animation frames and texture pixels.
// Positions, scales and rotations are those the object is drawn with.
hgeVector RotatePoint(const hgeVector& centre, const hgeVector& point, float angle);
// The point relative to a sprite drawn at the origin, its rotation and scale undone.
hgeVector ToLocalPoint(const hgeVector& origin, float scale, float rotation, const hgeVector& point);
bool IsPointOnSprite(const hgeVector& point, const hgeSprite* sprite, const hgeVector& position, float scale,
                     float rotation);
bool IsPointOnAnimationFrame(const hgeVector& point, const hgeAnimation* animation, const hgeVector& position,
                             float scale, float rotation);
// A point outside the texture is not transparent.
bool IsPixelTransparent(HTEXTURE texture, const hgeVector& point);
// Tests the texture pixel at point - position (no source offset, no hot spot).
bool IsSpritePixelTransparent(const hgeSprite* sprite, const hgeVector& position, const hgeVector& point);
