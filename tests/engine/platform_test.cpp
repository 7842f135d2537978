// The operating-system layer: the player folder's name and the single-instance lock.
#include "engine/platform/platform.h"
#include "engine/platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(Platform, TitleBecomesOneSafeFolderName) {
    const struct {
        std::string title;
        std::string folder;
    } cases[] = {
        {"Larkspur", "Larkspur"},
        {"The Pond: Part II (demo) \x80\xE9", "The Pond: Part II (demo) \x80\xE9"},
        {"../../escape", ".._.._escape"},
        {"a/b\\c", "a_b_c"},
        {"tab\there\nline\x7F", "tab_here_line_"},
        {"..", "_.."},
        {".", "_."},
        {"", "_"},
        {"...x", "...x"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::SafeFolderName(c.title), c.folder) << c.title;
}

// A first copy that is stopped: its queue of connections fills and nobody
// takes them. A later copy must still find it, quickly, and not start.
TEST(SingleInstance, LaterCopyDoesNotWaitForAStoppedFirstCopy) {
    const std::string title = "stopped first copy " + std::to_string(::getpid());
    platform::SingleInstance first(title);
    ASSERT_FALSE(first.OtherCopyFound());

    sockaddr_un addr;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const std::string name = platform::SingleInstance::SocketName(title);
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    std::vector<int> waiting;
    for (int i = 0; i < 64; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
            ::close(fd);
            break;
        }
        waiting.push_back(fd);
    }

    // In a child with a time limit: a blocking connect would wait for ever.
    // The limit lies far above the look's own time-out of 1 s, so a loaded
    // machine does not reach it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(30);
        platform::SingleInstance later(title);
        const bool says = later.Report("T") ==
                          "The game \"T\" is already running for this user (on this or another display) but does "
                          "not answer, so its window stays as it is. This copy ends.";
        ::_exit(later.WhatWasFound() == platform::SingleInstance::Found::kNoAnswer && says ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "the later copy hung";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "the later copy did not see the first, or said otherwise";
    for (int fd : waiting) ::close(fd);
    EXPECT_TRUE(first.TakeRaiseRequest());

    // Once the first copy takes requests again, a later one raises it.
    platform::SingleInstance later(title);
    EXPECT_EQ(later.WhatWasFound(), platform::SingleInstance::Found::kRaised);
    EXPECT_EQ(later.Report("T"), "The game \"T\" is already running for this user (on this or another display); "
                                 "its window was asked to come to the front. This copy ends.");
    EXPECT_TRUE(first.TakeRaiseRequest());
    EXPECT_EQ(first.Report("T"), "");
}

}  // namespace
