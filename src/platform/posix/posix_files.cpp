/*
 * Does the program's file work relative to one open directory descriptor, so names keep their
 * meaning even if that directory is renamed. A constructor opens the descriptor, changeDirectory
 * swaps it for another, and the destructor closes it. Methods report failure as errno values, with
 * 0 for success, either returned or placed in a result. Safe writing, locking and the cleanup of
 * leftover temporary files are passed on to the lex::posix functions, after a check that the
 * directory still exists.
 */
#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/posix/safe_write.h"

namespace lex {

namespace {

#ifdef O_PATH
// Enough to resolve names against; a directory needs no read permission to
// be current, only search permission.
constexpr int kDirectoryOpen = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kDirectoryOpen = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The path of an open directory as the system names it, or "" when it
// cannot.
std::string pathOfDescriptor(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    // readlink adds no terminating zero, so the string's length has to come from n.
    if (n <= 0 || target[0] != '/') return "";
    return std::string(target, static_cast<size_t>(n));
}

// An absolute path stands by itself; otherwise "/home/u" with "../v" becomes "/home/v" when
// realpath can resolve it, and the plain join "/home/u/../v" when it cannot.
std::string joinedPath(const std::string& base, const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char resolved[PATH_MAX];
    const std::string joined = base + "/" + path;
    return ::realpath(joined.c_str(), resolved) != nullptr ? std::string(resolved) : joined;
}

// Opens a directory as current directories are entered: it must be
// searchable, as entering one always required.
int enterDirectory(int baseFd, const std::string& path) {
    const int fd = ::openat(baseFd, path.c_str(), kDirectoryOpen);
    if (fd < 0) return -1;
    // Opening with O_PATH does not test search permission on the directory itself, so it is asked
    // for here, with the effective user and group.
    if (::faccessat(fd, ".", X_OK, AT_EACCESS) != 0) {
        // close may overwrite errno, which callers read after a result of -1.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// True only when nobody has a write bit: 0444 is read-only, 0464 is not. Whether this user may
// write is a separate question, which checkOpen answers by opening the file.
bool isReadOnly(const struct stat& info) {
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

PosixFiles::PosixFiles() : PosixFiles(".") {}

PosixFiles::PosixFiles(const std::string& directory) : madeAt_(posix::fileTimeNow()) {
    dirFd_ = enterDirectory(AT_FDCWD, directory);
    if (dirFd_ >= 0) {
        path_ = pathOfDescriptor(dirFd_);
        if (path_.empty()) {
            char here[PATH_MAX];
            path_ = joinedPath(::getcwd(here, sizeof here) != nullptr ? here : "", directory);
        }
    }
}

PosixFiles::~PosixFiles() {
    if (dirFd_ >= 0) ::close(dirFd_);
}

int PosixFiles::checkPresent() const {
    struct stat self {};
    if (dirFd_ < 0 || ::fstat(dirFd_, &self) != 0) return ENOENT;
    // A directory removed while current still opens, empty, but has no
    // name any more.
    return self.st_nlink == 0 ? ENOENT : 0;
}

int PosixFiles::currentDirectory(std::string& path) {
    if (const int error = checkPresent(); error != 0) return error;
    // The system's name comes first because it follows a rename of the directory, while path_
    // keeps the old one. checkPresent has to run before this, since Linux marks the link of a
    // removed directory as deleted.
    const std::string named = pathOfDescriptor(dirFd_);
    path = named.empty() ? path_ : named;
    return 0;
}

int PosixFiles::changeDirectory(const std::string& path) {
    if (path.empty()) return ENOENT;
    // The new directory is opened relative to the old one, which stays open until this has
    // succeeded; a failed change therefore leaves the current directory as it was.
    const int fd = enterDirectory(dirFd_ >= 0 ? dirFd_ : AT_FDCWD, path);
    if (fd < 0) return errno;
    std::string named = pathOfDescriptor(fd);
    if (named.empty()) named = joinedPath(path_, path);
    if (dirFd_ >= 0) ::close(dirFd_);
    dirFd_ = fd;
    path_ = named;
    return 0;
}

std::string PosixFiles::homeDirectory() {
    if (const char* home = ::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr) return entry->pw_dir;
    return "";
}

int PosixFiles::listNames(std::vector<std::string>& names) {
    names.clear();
    if (const int error = checkPresent(); error != 0) return error;
    // A second descriptor is needed: one opened with O_PATH cannot be read, and closedir closes
    // the one given to fdopendir, which must not be dirFd_.
    const int fd = ::openat(dirFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return 0;
}

FileStatus PosixFiles::status(const std::string& name) {
    struct stat info {};
    // Given -1, openat and its relatives would report EBADF for a relative name; the check keeps
    // the answer at ENOENT.
    if (dirFd_ < 0) return {ENOENT};
    // Flag 0 follows symbolic links, so the status is that of the file a link names, and a
    // dangling link gives ENOENT.
    if (::fstatat(dirFd_, name.c_str(), &info, 0) != 0) return {errno};
    return {0, S_ISREG(info.st_mode), isReadOnly(info),
            static_cast<uint32_t>(info.st_mode & 07777)};
}

int PosixFiles::checkOpen(const std::string& name, OpenCheck how) {
    if (dirFd_ < 0) return ENOENT;
    const int access = how == OpenCheck::readWrite ? O_RDWR : O_WRONLY;
    // Neither O_CREAT nor O_TRUNC is given, so the test neither makes a missing file nor empties
    // an existing one.
    const int fd = ::openat(dirFd_, name.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

FileRead PosixFiles::readFile(const std::string& name, size_t limit) {
    FileRead read;
    if (dirFd_ < 0) {
        read.openError = ENOENT;
        return read;
    }
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; the fstat below then
    // turns away whatever is not a regular file.
    const int fd = ::openat(dirFd_, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        read.openError = errno;
        return read;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        read.regular = false;
        return read;
    }
    read.bytes.resize(limit);
    size_t got = 0;
    // A read may return less than asked, so it repeats until end of file or limit. With limit 100,
    // a file of 250 bytes yields its first 100 and no error.
    while (got < read.bytes.size()) {
        const ssize_t n = ::read(fd, read.bytes.data() + got, read.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The bytes that arrived before the error are still returned, so a caller must look at
            // readError before taking them as the whole file.
            read.readError = errno;
            break;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    read.bytes.resize(got);
    if (::close(fd) != 0 && errno != EINTR) read.closeError = errno;
    return read;
}

WriteOutcome PosixFiles::writeFileSafely(const std::string& name, std::span<const uint8_t> bytes,
                                         uint32_t mode, bool replace) {
    if (const int error = checkPresent(); error != 0) return {error, WriteStage::create};
    const WriteOutcome outcome = posix::writeFileSafelyAt(dirFd_, name, bytes, mode, replace);
    // One other link prints "1 other hard link to the old file still shows"; two print "2 other
    // hard links to the old file still show".
    if (outcome.otherLinks > 0) {
        std::fprintf(stderr,
                     "leximora: %s was saved as a new file; %d other hard link%s to the old file "
                     "still show%s the old content\n",
                     name.c_str(), outcome.otherLinks, outcome.otherLinks == 1 ? "" : "s",
                     outcome.otherLinks == 1 ? "s" : "");
    }
    return outcome;
}

int PosixFiles::removeStaleTemporaries(const std::function<bool(std::string_view target)>& isOurs) {
    if (checkPresent() != 0) return 0;
    // madeAt_ is set once, at construction, and stays the same across changeDirectory.
    return posix::removeStaleTemporariesAt(dirFd_, madeAt_, isOurs);
}

int PosixFiles::removeFile(const std::string& name) {
    if (dirFd_ < 0) return ENOENT;
    return ::unlinkat(dirFd_, name.c_str(), 0) == 0 ? 0 : errno;
}

std::unique_ptr<FileLock> PosixFiles::lockFile(const std::string& name, int& error) {
    error = checkPresent();
    if (error != 0) return nullptr;
    return posix::lockFileAt(dirFd_, name, error);
}

uint32_t PosixFiles::newFileMode() {
    // umask can be read only by setting it, so the old mask is put back at once. A mask of 022
    // gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<uint32_t>(0666 & ~mask);
}

}  // namespace lex
