// How the developer console lays its output out in rows of its panel.
#pragma once

#include <string>
#include <vector>

class hgeFont;

// The rows of the text in the font, none wider than `width`: a row ends at a
// line end and, where a line is wider, at its last blank that fits (the
// blank is dropped) or, for a word wider than the width, before its first
// byte that does not fit. Every row holds at least one byte of its line. The
// line end that closes the text begins no row.
std::vector<std::string> ConsoleRows(const hgeFont& font, const std::string& text, float width);
