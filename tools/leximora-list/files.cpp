#include "files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lex::listtool {

namespace fs = std::filesystem;

namespace {

std::string reason() {
    return std::strerror(errno);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

bool readAll(int fd, size_t limit, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    uint8_t buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = reason();
            return false;
        }
        if (got == 0) return true;
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (bytes.size() > limit) {
            error = "is longer than " + std::to_string(limit) + " bytes";
            return false;
        }
    }
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

// Moves the finished temporary file to target; without replace, fails with
// EEXIST when target exists, with no window in which it could be lost.
int moveIntoPlace(const fs::path& temporary, const fs::path& target, bool replace) {
    if (replace) return ::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    // A hard link fails on an existing name as well; then drop the temporary.
    if (::link(temporary.c_str(), target.c_str()) != 0) return errno;
    ::unlink(temporary.c_str());
    return 0;
}

}  // namespace

bool readWholeFile(const fs::path& path, size_t limit, std::vector<uint8_t>& bytes,
                   std::string& error) {
    if (path == "-") return readAll(STDIN_FILENO, limit, bytes, error);
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        error = reason();
        return false;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        error = reason();
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "is a directory";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file";
        return false;
    }
    if (static_cast<uintmax_t>(info.st_size) > limit) {
        error = "is " + std::to_string(info.st_size) + " bytes long";
        return false;
    }
    return readAll(fd.get(), limit, bytes, error);
}

bool writeFileSafely(const fs::path& target, const std::vector<uint8_t>& bytes, bool replace,
                     std::string& error) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0) {
        if (!replace) {
            error = "exists already; use --force to replace it";
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            error = "exists and is not a regular file";
            return false;
        }
    }
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string pattern = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
    Descriptor fd(::mkstemp(pattern.data()));
    if (fd.get() < 0) {
        error = "cannot be written in " + directory.string() + ": " + reason();
        return false;
    }
    const fs::path temporary = pattern;
    // mkstemp makes the file private; a list is an ordinary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd.get(), 0666 & ~mask) == 0 && writeAll(fd.get(), bytes) &&
              ::fsync(fd.get()) == 0;
    if (ok) ok = ::close(fd.release()) == 0;
    int problem = ok ? 0 : errno;
    if (ok) problem = moveIntoPlace(temporary, target, replace);
    if (problem != 0) {
        ::unlink(temporary.c_str());
        error = problem == EEXIST ? "exists already; use --force to replace it"
                                  : "cannot be written: " + std::string(std::strerror(problem));
        return false;
    }
    // The new name is only safe on disk once the directory is.
    Descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

}  // namespace lex::listtool
