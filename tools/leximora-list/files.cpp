/*
 * Moves whole files between disk and memory for a command-line tool, reporting failures as a false
 * return plus a short message for the caller to show. Reading opens the path, or takes standard
 * input, checks what was opened and then collects bytes up to a limit. Writing first examines the
 * target, then opens its folder and does the cleanup and the write through that one descriptor.
 */
#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lists/characters.h"
#include "lists/list_store.h"
#include "platform/posix/safe_write.h"

namespace lex::listtool {

namespace fs = std::filesystem;

namespace {

// How much of a file name a message shows.
constexpr size_t kShownNameCharacters = 60;

// Reads errno, so call it straight after the failed call, before another one can change it.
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
    // A copy would close the same descriptor number twice, and by then the number could belong to
    // another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

// Exactly limit bytes are accepted. The check follows each append, so on failure bytes keeps what
// was read, up to one buffer past the limit.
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

}  // namespace

bool readWholeFile(const fs::path& path, size_t limit, std::vector<uint8_t>& bytes,
                   std::string& error) {
    if (path == "-") return readAll(STDIN_FILENO, limit, bytes, error);
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the type check below
    // then refuses it.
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
    // Refuses early with the true size. readAll still counts, since the file can grow after fstat.
    if (static_cast<uintmax_t>(info.st_size) > limit) {
        error = "is " + std::to_string(info.st_size) + " bytes long";
        return false;
    }
    return readAll(fd.get(), limit, bytes, error);
}

bool writeFileSafely(const fs::path& target, const std::vector<uint8_t>& bytes, bool replace,
                     std::string& error) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link, even a dangling one, counts as existing and
    // is refused even with replace.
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
    // A bare name such as A.DTA has an empty parent path, which open would reject.
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    Descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        error = "cannot be written in " + directory.string() + ": " + reason();
        return false;
    }
    posix::removeStaleTemporariesAt(dir.get(), posix::processStartTime(), listfs::isListFileName);
    // A new list is an ordinary file, readable as the umask allows.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 the mode is 0666 & ~022 = 0644.
    const WriteOutcome outcome = posix::writeFileSafelyAt(dir.get(), target.filename().string(),
                                                          bytes, 0666 & ~mask, replace);
    if (outcome.error == 0) {
        // Only a warning: the write succeeded, so the result stays true.
        if (outcome.otherLinks > 0) {
            const std::string note =
                safeToPrint(target.string(), kShownNameCharacters) + ": written as a new file; " +
                std::to_string(outcome.otherLinks) +
                (outcome.otherLinks == 1 ? " other hard link to the old file still shows"
                                         : " other hard links to the old file still show") +
                " the old content";
            std::fprintf(stderr, "leximora-list: %s\n", note.c_str());
        }
        return true;
    }
    // Reached when the target appeared after the lstat above, hence the same message.
    if (outcome.error == EEXIST) {
        error = "exists already; use --force to replace it";
    } else if (outcome.stage == WriteStage::create) {
        error = "cannot be written in " + directory.string() + ": " + std::strerror(outcome.error);
    } else {
        error = "cannot be written: " + std::string(std::strerror(outcome.error));
    }
    return false;
}

}  // namespace lex::listtool
