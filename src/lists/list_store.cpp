#include "lists/list_store.h"

#include <cerrno>
#include <set>
#include <tuple>

namespace lex::listfs {

namespace {

constexpr std::string_view kExtension = ".DTA";
constexpr std::string_view kNotInNames = "*?\":<>|+,;=[]./\\";
constexpr uint8_t kDeleteCharacter = 127;

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(capital(static_cast<uint8_t>(c)));
    return out;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (capital(static_cast<uint8_t>(a[i])) != capital(static_cast<uint8_t>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The directory entry that holds the list file of base, in any letter case.
// A regular file wins over anything else of the name (a directory named
// ABC.DTA does not hide the list abc.dta), then the capitals, then the
// smallest name, so the choice never depends on the directory's order.
std::optional<std::string> findEntry(Files& files, const std::string& base) {
    const std::string wanted = upperCase(base) + std::string(kExtension);
    std::vector<std::string> names;
    if (files.listNames(names) != 0) return std::nullopt;
    std::optional<std::string> best;
    bool bestRegular = false;
    for (const std::string& name : names) {
        if (!sameIgnoringCase(name, wanted)) continue;
        const bool regular = files.status(name).regular;
        const auto rank = [&](bool isRegular, const std::string& n) {
            return std::make_tuple(!isRegular, n != wanted, n);
        };
        if (!best || rank(regular, name) < rank(bestRegular, *best)) {
            best = name;
            bestRegular = regular;
        }
    }
    return best;
}

// The entry's file as a list file may be: 0, or why it may not.
int checkRegular(const FileStatus& status) {
    if (status.error != 0) return dosErrorFor(status.error);
    if (!status.regular) return kAccessDenied;
    return 0;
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

uint8_t capital(uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - ('a' - 'A')) : c;
}

bool isDosNameByte(uint8_t byte) {
    if (byte < ' ' || byte == kDeleteCharacter) return false;
    return kNotInNames.find(static_cast<char>(byte)) == std::string_view::npos;
}

namespace {

// The files show a character of a name on disk that the program's code
// page lacks as '?': such a list file is found and opened, but no new name
// is made with it.
constexpr char kUnshownCharacter = '?';

bool isFoundNameByte(uint8_t byte) {
    return isDosNameByte(byte) || byte == kUnshownCharacter;
}

std::optional<std::string> entryBase(std::string_view entryName, bool (*allowed)(uint8_t)) {
    const size_t dot = entryName.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > static_cast<size_t>(kNameBytes)) {
        return std::nullopt;
    }
    if (!sameIgnoringCase(entryName.substr(dot), kExtension)) return std::nullopt;
    const std::string_view base = entryName.substr(0, dot);
    // Blanks before the dot never reached a DOS directory.
    if (base.back() == ' ') return std::nullopt;
    for (const char c : base) {
        if (!allowed(static_cast<uint8_t>(c))) return std::nullopt;
    }
    return upperCase(base);
}

}  // namespace

BaseName baseNameFor(std::string_view listName) {
    std::string_view base = listName.substr(0, kNameBytes);
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    if (base.find_first_of("/\\") != std::string_view::npos) return {"", kPathNotFound};
    if (base.empty()) return {"", kFileNotFound};
    for (const char c : base) {
        if (!isFoundNameByte(static_cast<uint8_t>(c))) return {"", kFileNotFound};
    }
    return {std::string(base), 0};
}

std::optional<std::string> listFileBase(std::string_view entryName) {
    return entryBase(entryName, isDosNameByte);
}

bool isListFileName(std::string_view entryName) {
    return listFileBase(entryName).has_value();
}

int probeListFile(Files& files, std::string_view listName) {
    const BaseName name = baseNameFor(listName);
    if (name.error != 0) return name.error;
    const std::optional<std::string> entry = findEntry(files, name.base);
    if (!entry) return kFileNotFound;
    const FileStatus status = files.status(*entry);
    if (const int error = checkRegular(status); error != 0) return error;
    // DOS kept one read-only attribute for everybody; a file that nobody may
    // write is that file here, refused even to a user who could override it.
    if (status.readOnly) return kAccessDenied;
    if (const int error = files.checkOpen(*entry, OpenCheck::readWrite); error != 0) {
        return dosErrorFor(error);
    }
    return 0;
}

ReadOutcome readListFile(Files& files, std::string_view listName) {
    ReadOutcome outcome;
    const BaseName name = baseNameFor(listName);
    if (name.error != 0) {
        outcome.openError = name.error;
        return outcome;
    }
    const std::optional<std::string> entry = findEntry(files, name.base);
    if (!entry) {
        outcome.openError = kFileNotFound;
        return outcome;
    }
    // Checked before the open: a FIFO or device must not be opened at all.
    if (const int error = checkRegular(files.status(*entry)); error != 0) {
        outcome.openError = error;
        return outcome;
    }
    // One byte more than a list file, so that a long file is seen as such.
    FileRead read = files.readFile(*entry, kListFileBytes + 1);
    if (read.openError != 0) {
        outcome.openError = dosErrorFor(read.openError);
        return outcome;
    }
    if (!read.regular) {
        outcome.openError = kAccessDenied;
        return outcome;
    }
    if (read.readError != 0) outcome.readError = dosErrorFor(read.readError, Transfer::read);
    if (read.closeError != 0) outcome.closeError = dosErrorFor(read.closeError, Transfer::read);
    outcome.bytes = std::move(read.bytes);
    return outcome;
}

int writeListFile(Files& files, std::string_view listName, const ListImage& image, bool replace) {
    const BaseName name = baseNameFor(listName);
    if (name.error != 0) return name.error;
    const std::optional<std::string> entry = findEntry(files, name.base);
    if (!entry && name.base.find(kUnshownCharacter) != std::string::npos) return kFileNotFound;
    // An existing file keeps its own name; a new one is named in capitals.
    const std::string target = entry ? *entry : upperCase(name.base) + std::string(kExtension);
    bool overwrite = replace;
    if (entry) {
        const FileStatus status = files.status(*entry);
        if (status.error == 0) {
            if (!status.regular || status.readOnly) return kAccessDenied;
            // Made since the caller looked: not written over unasked.
            if (!replace) return kFileExists;
            if (const int error = files.checkOpen(*entry, OpenCheck::write); error != 0) {
                return dosErrorFor(error, Transfer::write);
            }
        } else {
            // A name that leads nowhere (a dangling link) holds no list: it is
            // replaced as the caller's existence test found no file.
            overwrite = true;
        }
    }
    const WriteOutcome outcome =
        files.writeFileSafely(target, image, files.newFileMode(), overwrite);
    if (outcome.error == EEXIST && !overwrite) return kFileExists;
    // A plain name that cannot be created means the directory itself has
    // been removed: the path is what is not found.
    if (outcome.stage == WriteStage::create && outcome.error == ENOENT) return kPathNotFound;
    return outcome.error == 0 ? 0 : dosErrorFor(outcome.error, Transfer::write);
}

int deleteListFile(Files& files, std::string_view listName) {
    const BaseName name = baseNameFor(listName);
    if (name.error != 0) return name.error;
    const std::optional<std::string> entry = findEntry(files, name.base);
    if (!entry) return kFileNotFound;
    const FileStatus status = files.status(*entry);
    if (const int error = checkRegular(status); error != 0) return error;
    if (status.readOnly) return kAccessDenied;
    if (const int error = files.removeFile(*entry); error != 0) {
        return dosErrorFor(error, Transfer::write);
    }
    return 0;
}

int searchListFiles(Files& files, const std::function<void(std::string_view)>& found) {
    // Temporary files of saves that were killed go first; the catalogue
    // never shows them either way (no list file's name starts with a dot).
    files.removeStaleTemporaries([](std::string_view target) { return isListFileName(target); });
    std::vector<std::string> names;
    // A current directory removed while in use is a path that no longer
    // exists, not a directory without lists.
    if (files.listNames(names) != 0) return kPathNotFound;
    std::set<std::string> seen;
    for (const std::string& entry : names) {
        const std::optional<std::string> base = entryBase(entry, isFoundNameByte);
        if (!base) continue;
        const FileStatus status = files.status(entry);
        if (status.error != 0 || !status.regular) continue;
        if (!seen.insert(*base).second) continue;
        found(*base + std::string(kExtension));
    }
    return seen.empty() ? kFileNotFound : 0;
}

}  // namespace lex::listfs
