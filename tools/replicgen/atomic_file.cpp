#include "atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the whole text, flushed to the disk, and closes the file.
bool WriteAndClose(int fd, const std::string& text) {
    bool written = WriteAll(fd, text);
    written = ::fsync(fd) == 0 && written;
    return ::close(fd) == 0 && written;
}

}  // namespace

WriteFailure ReplaceFile(const std::string& path, const std::string& text) {
    // Made with the usual permissions (0666 less the umask), as the file
    // itself would be.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        // No file can be made beside it (a folder that may not be written,
        // or the name taken): the file itself is written over, all of it.
        const int in_place = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (in_place < 0) return WriteFailure::kOpen;
        return WriteAndClose(in_place, text) ? WriteFailure::kNone : WriteFailure::kWriteInPlace;
    }
    if (WriteAndClose(fd, text) && std::rename(temp.c_str(), path.c_str()) == 0) return WriteFailure::kNone;
    ::unlink(temp.c_str());
    return WriteFailure::kWrite;
}
