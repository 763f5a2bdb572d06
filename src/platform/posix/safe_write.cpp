#include "platform/posix/safe_write.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace lex::posix {

namespace {

// A fresh temporary name beside name; O_EXCL makes a clash harmless.
int createTemporary(int dirFd, const std::string& name, std::string& temporary) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    uint64_t seed = (static_cast<uint64_t>(random()) << 32) ^ random();
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = "." + name + ".";
        for (int i = 0; i < 6; ++i) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            temporary += kLetters[(seed >> 33) % (sizeof kLetters - 1)];
        }
        const int fd = ::openat(dirFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                S_IRUSR | S_IWUSR);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

int writeAll(int fd, std::span<const uint8_t> bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        written += static_cast<size_t>(n);
    }
    return 0;
}

// Moves the finished temporary file to name; without replace an existing
// name fails with EEXIST, with no moment in which it could be lost.
int moveIntoPlace(int dirFd, const std::string& temporary, const std::string& name, bool replace) {
    if (replace) return ::renameat(dirFd, temporary.c_str(), dirFd, name.c_str()) == 0 ? 0 : errno;
#ifdef RENAME_NOREPLACE
    if (::renameat2(dirFd, temporary.c_str(), dirFd, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    // A hard link fails on an existing name as well; then the temporary goes.
    if (::linkat(dirFd, temporary.c_str(), dirFd, name.c_str(), 0) != 0) return errno;
    ::unlinkat(dirFd, temporary.c_str(), 0);
    return 0;
}

}  // namespace

WriteOutcome writeFileSafelyAt(int dirFd, const std::string& name, std::span<const uint8_t> bytes,
                               uint32_t mode, bool replace) {
    std::string temporary;
    const int fd = createTemporary(dirFd, name, temporary);
    if (fd < 0) return {errno, WriteStage::create};
    int error = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 ? 0 : errno;
    if (error == 0) error = writeAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // After EINTR the descriptor is closed all the same.
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0) error = moveIntoPlace(dirFd, temporary, name, replace);
    if (error != 0) {
        ::unlinkat(dirFd, temporary.c_str(), 0);
        return {error, WriteStage::later};
    }
    // The new name is durable once the directory is; the file is already in
    // place, so a failure here has nothing left to undo.
    const int self = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (self >= 0) {
        ::fsync(self);
        ::close(self);
    }
    return {};
}

}  // namespace lex::posix
