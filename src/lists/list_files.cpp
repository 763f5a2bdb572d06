#include "lists/list_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

namespace lex::listfs {

namespace {

constexpr std::string_view kExtension = ".DTA";
constexpr std::string_view kNotInNames = "*?\":<>|+,;=[]./\\";

uint8_t upper(uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(upper(static_cast<uint8_t>(c)));
    return out;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (upper(static_cast<uint8_t>(a[i])) != upper(static_cast<uint8_t>(b[i]))) return false;
    }
    return true;
}

class DirectoryHandle {
public:
    DirectoryHandle() : dir_(::opendir(".")) {}
    ~DirectoryHandle() {
        if (dir_ != nullptr) ::closedir(dir_);
    }
    DirectoryHandle(const DirectoryHandle&) = delete;
    DirectoryHandle& operator=(const DirectoryHandle&) = delete;
    DIR* get() const { return dir_; }

private:
    DIR* dir_ = nullptr;
};

// The directory entry that holds the list file of base, in any letter case;
// the capitals win when several spellings exist, then the smallest name, so
// the choice never depends on the directory's order.
std::optional<std::string> findEntry(const std::string& base) {
    const std::string wanted = upperCase(base) + std::string(kExtension);
    DirectoryHandle dir;
    if (dir.get() == nullptr) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (!sameIgnoringCase(name, wanted)) continue;
        if (name == wanted) return std::string(name);
        if (!best || name < *best) best = std::string(name);
    }
    return best;
}

// The entry's file as a list file may be: 0, or why it may not.
int checkRegular(const std::string& entry, struct stat& info) {
    if (::stat(entry.c_str(), &info) != 0) return dosErrorFor(errno);
    if (!S_ISREG(info.st_mode)) return kAccessDenied;
    return 0;
}

// DOS kept one read-only attribute for everybody; a file that nobody may
// write is that file here, refused even to a user who could override it.
bool isReadOnly(const struct stat& info) {
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int closeReporting(int fd, Transfer transfer) {
    if (::close(fd) != 0 && errno != EINTR) return dosErrorFor(errno, transfer);
    return 0;
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int dosErrorFor(int errnoValue, Transfer transfer) {
    switch (errnoValue) {
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kPathNotFound;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
        case EBUSY:
            return kAccessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kDiskFull;
        case EIO:
            return transfer == Transfer::write ? kWriteFault : kReadFault;
        default:
            return kGeneralFailure;
    }
}

bool isDosNameByte(uint8_t byte) {
    if (byte < 32 || byte == 127) return false;
    return kNotInNames.find(static_cast<char>(byte)) == std::string_view::npos;
}

BaseName baseNameFor(std::string_view listName) {
    std::string_view base = listName.substr(0, kNameBytes);
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    if (base.find_first_of("/\\") != std::string_view::npos) return {"", kPathNotFound};
    if (base.empty()) return {"", kFileNotFound};
    for (const char c : base) {
        if (!isDosNameByte(static_cast<uint8_t>(c))) return {"", kFileNotFound};
    }
    return {std::string(base), 0};
}

std::optional<std::string> listFileBase(std::string_view entryName) {
    const size_t dot = entryName.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > static_cast<size_t>(kNameBytes)) {
        return std::nullopt;
    }
    if (!sameIgnoringCase(entryName.substr(dot), kExtension)) return std::nullopt;
    const std::string_view base = entryName.substr(0, dot);
    // Blanks before the dot never reached a DOS directory.
    if (base.back() == ' ') return std::nullopt;
    for (const char c : base) {
        if (!isDosNameByte(static_cast<uint8_t>(c))) return std::nullopt;
    }
    return upperCase(base);
}

int probeListFile(std::string_view listName) {
    const BaseName name = baseNameFor(listName);
    if (name.error != 0) return name.error;
    const std::optional<std::string> entry = findEntry(name.base);
    if (!entry) return kFileNotFound;
    struct stat info {};
    if (const int error = checkRegular(*entry, info); error != 0) return error;
    if (isReadOnly(info)) return kAccessDenied;
    const int fd = ::open(entry->c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return dosErrorFor(errno);
    ::close(fd);
    return 0;
}

ReadOutcome readListFile(std::string_view listName) {
    ReadOutcome outcome;
    const BaseName name = baseNameFor(listName);
    if (name.error != 0) {
        outcome.openError = name.error;
        return outcome;
    }
    const std::optional<std::string> entry = findEntry(name.base);
    if (!entry) {
        outcome.openError = kFileNotFound;
        return outcome;
    }
    struct stat info {};
    // Checked before the open: a FIFO or device must not be opened at all.
    if (const int error = checkRegular(*entry, info); error != 0) {
        outcome.openError = error;
        return outcome;
    }
    const int fd = ::open(entry->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        outcome.openError = dosErrorFor(errno);
        return outcome;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        outcome.openError = kAccessDenied;
        return outcome;
    }
    // One byte more than a list file, so that a long file is seen as such.
    outcome.bytes.resize(kListFileBytes + 1);
    size_t got = 0;
    while (got < outcome.bytes.size()) {
        const ssize_t n = ::read(fd, outcome.bytes.data() + got, outcome.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            outcome.readError = dosErrorFor(errno, Transfer::read);
            break;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    outcome.bytes.resize(got);
    outcome.closeError = closeReporting(fd, Transfer::read);
    return outcome;
}

int writeListFile(std::string_view listName, const ListImage& image) {
    const BaseName name = baseNameFor(listName);
    if (name.error != 0) return name.error;
    const std::optional<std::string> entry = findEntry(name.base);
    // An existing file keeps its own name and permissions; a new one is
    // named in capitals.
    const std::string target = entry ? *entry : upperCase(name.base) + std::string(kExtension);
    mode_t mode = newFileMode();
    struct stat info {};
    if (entry && ::stat(entry->c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode) || isReadOnly(info)) return kAccessDenied;
        const int fd = ::open(entry->c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return dosErrorFor(errno, Transfer::write);
        ::close(fd);
        mode = info.st_mode & 07777;
    }

    // The temporary name can never be taken for a list file.
    std::string temporary = ".leximora-save-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    // A plain name that cannot be created means the directory itself has
    // been removed: the path is what is not found.
    if (fd < 0) return errno == ENOENT ? kPathNotFound : dosErrorFor(errno, Transfer::write);
    const auto fail = [&](int error, bool open) {
        if (open) ::close(fd);
        ::unlink(temporary.c_str());
        return error;
    };
    ::fchmod(fd, mode);
    size_t written = 0;
    while (written < image.size()) {
        const ssize_t n = ::write(fd, image.data() + written, image.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(dosErrorFor(errno, Transfer::write), true);
        }
        if (n == 0) return fail(kDiskFull, true);
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return fail(dosErrorFor(errno, Transfer::write), true);
    if (const int error = closeReporting(fd, Transfer::write); error != 0) {
        return fail(error, false);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        return fail(dosErrorFor(errno, Transfer::write), false);
    }
    // Makes the new name durable too; the list is already in place, so a
    // failure here has nothing left to undo.
    if (const int dirFd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return 0;
}

int deleteListFile(std::string_view listName) {
    const BaseName name = baseNameFor(listName);
    if (name.error != 0) return name.error;
    const std::optional<std::string> entry = findEntry(name.base);
    if (!entry) return kFileNotFound;
    struct stat info {};
    if (const int error = checkRegular(*entry, info); error != 0) return error;
    if (isReadOnly(info)) return kAccessDenied;
    if (::unlink(entry->c_str()) != 0) return dosErrorFor(errno, Transfer::write);
    return 0;
}

int searchListFiles(const std::function<void(std::string_view)>& found) {
    DirectoryHandle dir;
    if (dir.get() == nullptr) return kPathNotFound;
    const int dirFd = ::dirfd(dir.get());
    // A current directory removed while in use still opens, empty; it is a
    // path that no longer exists, not a directory without lists.
    struct stat self {};
    if (::fstat(dirFd, &self) != 0 || self.st_nlink == 0) return kPathNotFound;
    std::set<std::string> seen;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::optional<std::string> base = listFileBase(entry->d_name);
        if (!base) continue;
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
        if (!seen.insert(*base).second) continue;
        found(*base + std::string(kExtension));
    }
    return seen.empty() ? kFileNotFound : 0;
}

}  // namespace lex::listfs
