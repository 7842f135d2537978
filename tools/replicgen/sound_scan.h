// The walk over a folder tree that measures every Ogg file in it.
#pragma once

#include "sound_data.h"

#include <set>
#include <string>

class EngineLog;
class HGE;

class SoundScan {
public:
    SoundScan(HGE* hge, EngineLog& log) : hge_(hge), log_(log) {}

    // Appends the sounds of the tree below `folder` (no trailing '/'): the
    // files of each sub-folder, depth first in listing order, before those
    // of the folder itself. A folder reached twice (through a symbolic link)
    // is walked only the first time, so a link that loops ends.
    void CollectAllOggFileNames(const std::string& folder, SoundList& list);

private:
    bool FirstVisit(const std::string& folder);

    HGE* hge_;
    EngineLog& log_;
    std::set<std::string> visited_;   // the folders walked, by their real paths
};
