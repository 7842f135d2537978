// One running copy per game title. The first copy listens on an abstract
// Unix socket named from a hash of the title; a later copy connects, asks the
// first to raise its window and ends.
#pragma once

#include <string>

namespace platform {

class SingleInstance {
public:
    explicit SingleInstance(const std::string& title);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // What the lock found of another copy of this title for this user, on
    // any display and with any player folder.
    enum class Found {
        kNoOtherCopy,
        kRaised,            // it runs and was asked to come to the front
        kNoAnswer,          // it runs but takes no requests (stopped or busy)
        kStartedAlongside,  // it took the lock between this one's look and its claim
    };

    // True when another copy with this title runs; this one then ends. The
    // other copy has been asked to come to the front where it answers.
    bool OtherCopyFound() const { return found_ != Found::kNoOtherCopy; }
    Found WhatWasFound() const { return found_; }
    // For a later copy: one line saying what it found and that it ends.
    std::string Report(const std::string& title) const;
    // True once per request from a later copy since the last call.
    bool TakeRaiseRequest();

    static std::string SocketName(const std::string& title);

private:
    int listen_fd_ = -1;
    Found found_ = Found::kNoOtherCopy;
};

// The listener of this process, if any: the window polls it every turn.
SingleInstance* CurrentInstance();

}  // namespace platform
