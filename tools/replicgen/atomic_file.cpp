#include "atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// As many links in a row as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

// The failure with the system's words for `error` (an errno value).
WriteFailure Fail(WriteFailure failure, int error, std::string* reason) {
    if (reason) *reason = std::system_category().message(error);
    return failure;
}

bool WriteAll(int fd, const std::string& text, int* error) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing without an error is taken as a full disk.
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the whole text, flushed to the disk, and closes the file; false,
// with the errno value, on failure.
bool WriteAndClose(int fd, const std::string& text, int* error) {
    bool written = WriteAll(fd, text, error);
    // A pipe or a device cannot be flushed (EINVAL); what it took is written.
    if (written && ::fsync(fd) != 0 && errno != EINVAL) {
        *error = errno;
        written = false;
    }
    if (::close(fd) != 0 && written) {
        *error = errno;
        written = false;
    }
    return written;
}

// The path that `path` leads to through its symbolic links, each read from
// the folder of the link that holds it. A path that names nothing (a link
// that leads nowhere yet, say) ends the walk: that is the file to make.
// False, with errno set, when the links go round or cannot be read.
bool FollowLinks(const std::string& path, std::string* target) {
    *target = path;
    for (int links = 0;; ++links) {
        struct stat st;
        if (::lstat(target->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (links == kMaxLinks) {
            errno = ELOOP;
            return false;
        }
        std::string to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n;
        while ((n = ::readlink(target->c_str(), &to[0], to.size())) >= static_cast<ssize_t>(to.size())) {
            to.resize(to.size() * 2);
        }
        if (n < 0) return false;
        to.resize(static_cast<std::size_t>(n));
        const std::size_t slash = target->rfind('/');
        if (to.empty() || to[0] != '/') to = (slash == std::string::npos ? "" : target->substr(0, slash + 1)) + to;
        *target = to;
    }
}

// Writes the file over, all of it.
WriteFailure WriteInPlace(const std::string& path, const std::string& text, std::string* reason) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(WriteFailure::kOpen, errno, reason);
    int error = 0;
    if (WriteAndClose(fd, text, &error)) return WriteFailure::kNone;
    return Fail(WriteFailure::kWriteInPlace, error, reason);
}

}  // namespace

WriteFailure ReplaceFile(const std::string& path, const std::string& text, std::string* reason) {
    std::string target;
    if (!FollowLinks(path, &target)) return Fail(WriteFailure::kOpen, errno, reason);

    // A file that is there must be one that may be opened for writing, as
    // writing it over would need. (Without blocking: a pipe nobody reads
    // fails here instead of waiting.)
    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        const int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (probe < 0) return Fail(WriteFailure::kOpen, errno, reason);
        ::close(probe);
        // A device or a pipe is written to, never replaced by a file.
        if (!S_ISREG(existing.st_mode)) return WriteInPlace(target, text, reason);
    }

    // Made with the usual permissions (0666 less the umask), as a new file
    // would be; one that replaces a file takes that file's.
    const std::string temp = target + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, 0666);
    // No file can be made beside it (a folder that may not be written, or
    // the name taken): the file itself is written over.
    if (fd < 0) return WriteInPlace(target, text, reason);
    int error = 0;
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
        error = errno;
        ::close(fd);
    } else if (WriteAndClose(fd, text, &error)) {
        if (std::rename(temp.c_str(), target.c_str()) == 0) return WriteFailure::kNone;
        error = errno;
    }
    ::unlink(temp.c_str());
    return Fail(WriteFailure::kWrite, error, reason);
}
