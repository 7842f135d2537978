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

    // True when another copy with this title runs; it has then been asked to
    // come to the front.
    bool OtherCopyRaised() const { return other_copy_; }
    // True once per request from a later copy since the last call.
    bool TakeRaiseRequest();

    static std::string SocketName(const std::string& title);

private:
    int listen_fd_ = -1;
    bool other_copy_ = false;
};

// The listener of this process, if any: the window polls it every turn.
SingleInstance* CurrentInstance();

}  // namespace platform
