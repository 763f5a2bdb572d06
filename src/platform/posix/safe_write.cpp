#include "platform/posix/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace lex::posix {

namespace {

constexpr size_t kRandomLetters = 6;
constexpr mode_t kReadWriteBits = 0666;
// A file system may keep its times this coarsely (FAT: two seconds), so a
// file made just after a moment can seem older than it.
constexpr time_t kCoarsestFileTimeSeconds = 2;
// How long lockFileAt waits for another writer, and how often it asks: a
// writer holds the lock for one read and one safe write.
constexpr int kLockTries = 500;
constexpr useconds_t kLockPollMicros = 10000;

// A fresh temporary name beside name; O_EXCL makes a clash harmless. The
// lock, taken at once, is held until the file is in place or gone.
int createTemporary(int dirFd, const std::string& name, std::string& temporary) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    uint64_t seed = (static_cast<uint64_t>(random()) << 32) ^ random();
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = "." + name + ".";
        for (size_t i = 0; i < kRandomLetters; ++i) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            temporary += kLetters[(seed >> 33) % (sizeof kLetters - 1)];
        }
        const int fd = ::openat(dirFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            // A file system without locks still gets its file; the age test
            // alone then guards it.
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST) return fd;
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

// What the file a write replaces passes on to the new one.
struct Replaced {
    bool present = false;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t bits = 0;
    int otherLinks = 0;
};

Replaced replacedFile(int dirFd, const std::string& name) {
    Replaced old;
    struct stat entry {};
    if (::fstatat(dirFd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return old;
    struct stat file = entry;
    // A symbolic link is replaced itself; the file it names gives the rights,
    // as it gave them to whoever read the list through it.
    if (S_ISLNK(entry.st_mode) && ::fstatat(dirFd, name.c_str(), &file, 0) != 0) return old;
    if (!S_ISREG(file.st_mode)) return old;
    old.present = true;
    old.owner = file.st_uid;
    old.group = file.st_gid;
    old.bits = file.st_mode & kReadWriteBits;
    if (S_ISREG(entry.st_mode) && entry.st_nlink > 1) {
        old.otherLinks = static_cast<int>(entry.st_nlink - 1);
    }
    return old;
}

// The owner and group of the replaced file, or as much of them as may be
// set: a user may give a file to a group of its own, only root to a user.
void passOnOwner(int fd, const Replaced& old) {
    if (::fchown(fd, old.owner, old.group) == 0) return;
    ::fchown(fd, static_cast<uid_t>(-1), old.group);
}

bool isRandomLetter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool before(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Whether any process that may be looked at holds the file open (Linux's
// /proc; elsewhere nothing is known and the lock decides).
bool openByAnyProcess(const struct stat& file) {
    DIR* processes = ::opendir("/proc");
    if (processes == nullptr) return false;
    bool open = false;
    while (const dirent* process = ::readdir(processes)) {
        if (std::isdigit(static_cast<unsigned char>(process->d_name[0])) == 0) continue;
        const std::string fdPath = std::string("/proc/") + process->d_name + "/fd";
        DIR* descriptors = ::opendir(fdPath.c_str());
        if (descriptors == nullptr) continue;  // gone, or not ours to look at
        while (const dirent* fd = ::readdir(descriptors)) {
            struct stat target {};
            if (fd->d_name[0] == '.' ||
                ::fstatat(::dirfd(descriptors), fd->d_name, &target, 0) != 0) {
                continue;
            }
            if (target.st_dev == file.st_dev && target.st_ino == file.st_ino) {
                open = true;
                break;
            }
        }
        ::closedir(descriptors);
        if (open) break;
    }
    ::closedir(processes);
    return open;
}

// Removes one temporary file when its writer is surely gone.
bool removeIfStale(int dirFd, const std::string& name, const struct timespec& since) {
    struct stat entry {};
    if (::fstatat(dirFd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISREG(entry.st_mode) || !before(entry.st_mtim, since)) return false;
    if (openByAnyProcess(entry)) return false;
    // A file that cannot be opened cannot be asked for its lock: it stays.
    const int fd =
        ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened {};
    const bool same =
        ::fstat(fd, &opened) == 0 && opened.st_dev == entry.st_dev && opened.st_ino == entry.st_ino;
    const bool unlocked = same && ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    const bool removed = unlocked && ::unlinkat(dirFd, name.c_str(), 0) == 0;
    ::close(fd);
    return removed;
}

}  // namespace

WriteOutcome writeFileSafelyAt(int dirFd, const std::string& name, std::span<const uint8_t> bytes,
                               uint32_t mode, bool replace) {
    std::string temporary;
    const int fd = createTemporary(dirFd, name, temporary);
    if (fd < 0) return {errno, WriteStage::create};
    const Replaced old = replace ? replacedFile(dirFd, name) : Replaced{};
    if (old.present) passOnOwner(fd, old);
    const mode_t bits = old.present ? old.bits : static_cast<mode_t>(mode) & kReadWriteBits;
    int error = ::fchmod(fd, bits) == 0 ? 0 : errno;
    if (error == 0) error = writeAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // The lock lives on in a second descriptor until the file is in place.
    const int lock = ::dup(fd);
    // After EINTR the descriptor is closed all the same.
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0) error = moveIntoPlace(dirFd, temporary, name, replace);
    if (error != 0) ::unlinkat(dirFd, temporary.c_str(), 0);
    if (lock >= 0) ::close(lock);
    if (error != 0) return {error, WriteStage::later};
    // The new name is durable once the directory is; the file is already in
    // place, so a failure here has nothing left to undo.
    const int self = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (self >= 0) {
        ::fsync(self);
        ::close(self);
    }
    WriteOutcome done;
    done.otherLinks = old.otherLinks;
    return done;
}

namespace {

class FlockLock final : public FileLock {
public:
    explicit FlockLock(int fd) : fd_(fd) {}
    ~FlockLock() override { ::close(fd_); }
    FlockLock(const FlockLock&) = delete;
    FlockLock& operator=(const FlockLock&) = delete;

private:
    int fd_;
};

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::unique_ptr<FileLock> lockFileAt(int dirFd, const std::string& name, int& error) {
    for (int tries = 0; tries < kLockTries; ++tries) {
        const int fd = ::openat(dirFd, name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            return nullptr;
        }
        struct stat opened {};
        const int statError = ::fstat(fd, &opened) == 0 ? 0 : errno;
        if (statError != 0 || !S_ISREG(opened.st_mode)) {
            error = statError != 0 ? statError : EINVAL;
            ::close(fd);
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Granted on the file that still bears the name: a writer
            // before us may have renamed a new one over it meanwhile.
            struct stat named {};
            if (::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                sameFile(opened, named)) {
                error = 0;
                return std::make_unique<FlockLock>(fd);
            }
            ::close(fd);
            continue;
        }
        const int refused = errno;
        if (refused != EWOULDBLOCK && refused != EINTR) {
            // A file system that cannot lock: the change goes ahead unheld,
            // as it would without the lock.
            error = 0;
            return std::make_unique<FlockLock>(fd);
        }
        ::close(fd);
        ::usleep(kLockPollMicros);
    }
    error = EWOULDBLOCK;
    return nullptr;
}

std::string_view temporaryTarget(std::string_view name) {
    // "." + target + "." + six letters, the target not empty.
    if (name.size() < kRandomLetters + 3 || name.front() != '.') return {};
    const size_t dot = name.size() - kRandomLetters - 1;
    if (name[dot] != '.') return {};
    for (size_t i = dot + 1; i < name.size(); ++i) {
        if (!isRandomLetter(name[i])) return {};
    }
    return name.substr(1, dot - 1);
}

int removeStaleTemporariesAt(int dirFd, const struct timespec& since,
                             const std::function<bool(std::string_view target)>& isOurs) {
    std::vector<std::string> names;
    const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (dir == nullptr) {
        if (fd >= 0) ::close(fd);
        return 0;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (!temporaryTarget(entry->d_name).empty()) names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    struct timespec before = since;
    before.tv_sec -= kCoarsestFileTimeSeconds;
    int removed = 0;
    for (const std::string& name : names) {
        const std::string_view target = temporaryTarget(name);
        if (target.empty() || !isOurs(target)) continue;
        if (removeIfStale(dirFd, name, before)) ++removed;
    }
    return removed;
}

struct timespec processStartTime() {
    // Linux: the start in clock ticks after boot, and the boot's time.
    long long bootSeconds = -1;
    unsigned long long startTicks = 0;
    if (FILE* stat = std::fopen("/proc/stat", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, stat) != nullptr) {
            if (std::sscanf(line, "btime %lld", &bootSeconds) == 1) break;
        }
        std::fclose(stat);
    }
    bool known = false;
    if (FILE* self = std::fopen("/proc/self/stat", "re")) {
        char text[1024];
        const size_t got = std::fread(text, 1, sizeof text - 1, self);
        std::fclose(self);
        text[got] = '\0';
        // Field 22; the fields after the name (in parentheses) count from 3.
        const char* after = std::strrchr(text, ')');
        int field = 2;
        for (const char* p = after; p != nullptr && *p != '\0' && field < 22; ++p) {
            if (*p == ' ') {
                ++field;
                if (field == 22) known = std::sscanf(p + 1, "%llu", &startTicks) == 1;
            }
        }
    }
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (!known || bootSeconds < 0 || ticksPerSecond <= 0) return fileTimeNow();
    struct timespec start {};
    start.tv_sec =
        static_cast<time_t>(bootSeconds) +
        static_cast<time_t>(startTicks / static_cast<unsigned long long>(ticksPerSecond));
    return start;
}

struct timespec fileTimeNow() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

}  // namespace lex::posix
