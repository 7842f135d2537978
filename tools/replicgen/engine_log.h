// The engine's log while the tool runs: the engine writes what it finds wrong
// with a sound (a file that does not load, and why; one cut short) to its
// log, which the tool keeps in a file of its own and hands on line by line.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class HGE;

class EngineLog {
public:
    // Points the engine's log at a new temporary file; without one (no
    // temporary folder can be written) the engine logs nothing and Take
    // gives nothing.
    explicit EngineLog(HGE* hge);
    ~EngineLog();
    EngineLog(const EngineLog&) = delete;
    EngineLog& operator=(const EngineLog&) = delete;

    // The lines the engine has logged since the last call.
    std::vector<std::string> Take();

private:
    HGE* hge_;
    std::string path_;
    std::FILE* reader_ = nullptr;   // open on the file from its start, read on as it grows
    std::string pending_;           // an unfinished last line, taken whole once it ends
};
