// Paths that scripts hand to the game, kept inside the program's folder and
// the player's folder.
#pragma once

#include <string>

// The absolute form of a script's path ('\' or '/', any letter case, relative
// to the program folder) with "." and "..", and symbolic links of the parts
// that exist, resolved. "" when it lies outside both the program's and the
// player's folder, or ends in a symbolic link that leads nowhere. The last
// parts need not exist.
std::string ConfineScriptPath(const std::string& name);
// The same for a file mask: its folder part is confined, its pattern (the
// part after the last slash) is kept. "" when the folder lies outside.
std::string ConfineScriptMask(const std::string& mask);
