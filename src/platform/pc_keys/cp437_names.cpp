/*
 * Passes each file call on to the wrapped Files with the name translated, and keeps two maps for
 * names that plain conversion cannot restore. listNames rebuilds entries_, which the calls on
 * single files consult through diskName; a successful changeDirectory empties it. shownPath fills
 * paths_ when the current or home directory is handed out, and changeDirectory falls back on both
 * maps when the path as typed fails. Error codes from the disk are handed on unchanged.
 */
#include "platform/pc_keys/cp437_names.h"

#include <set>

#include "platform/pc_keys/cp437.h"

namespace lex {

namespace {

// Directories remembered at most; one more forgets the others.
constexpr size_t kRememberedPaths = 64;

}  // namespace

std::string Cp437Names::diskName(const std::string& name) const {
    if (const auto found = entries_.find(name); found != entries_.end()) return found->second;
    return utf8NameFromCp437(name);
}

// Returns an empty string when nothing remembered fits. For "/a?/b" it tries the whole path, then
// "/a?", and appends "/b" converted plainly; the longest match comes first because it restores the
// most '?' characters.
std::string Cp437Names::rememberedPath(const std::string& path) const {
    // The longest remembered path that path starts with, up to a separator.
    size_t end = path.size();
    while (end > 0) {
        const auto found = paths_.find(path.substr(0, end));
        if (found != paths_.end()) return found->second + utf8NameFromCp437(path.substr(end));
        // Moves end to the previous separator, which then stays with the converted rest and not
        // with the prefix looked up.
        end = path.rfind('/', end - 1);
        if (end == std::string::npos) break;
    }
    // A relative path that starts with an entry of the current directory.
    const size_t slash = path.find('/');
    const auto found = entries_.find(path.substr(0, slash));
    if (found == entries_.end()) return "";
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash);
    return found->second + utf8NameFromCp437(rest);
}

std::string Cp437Names::shownPath(const std::string& path) {
    std::string shown = cp437NameFromUtf8(path);
    // Comparing the round trip catches more than a '?': a beta comes back as 0x00DF, so such a
    // path is remembered too.
    if (utf8NameFromCp437(shown) != path) {
        // Emptied before the insert, so the path just handed out is always remembered.
        if (paths_.size() >= kRememberedPaths) paths_.clear();
        paths_[shown] = path;
    }
    return shown;
}

int Cp437Names::currentDirectory(std::string& path) {
    std::string real;
    const int error = disk_.currentDirectory(real);
    if (error != 0) return error;
    path = shownPath(real);
    return 0;
}

int Cp437Names::changeDirectory(const std::string& path) {
    // The path as it reads first; a '?' in it may stand for a character
    // the code page lacks in a directory handed out before.
    int error = disk_.changeDirectory(utf8NameFromCp437(path));
    if (error != 0) {
        const std::string remembered = rememberedPath(path);
        // With nothing to retry, the caller gets the error of the first attempt; after a retry,
        // that of the second.
        if (remembered.empty()) return error;
        error = disk_.changeDirectory(remembered);
        if (error != 0) return error;
    }
    // Those entries belong to the directory just left. Clearing them only on success keeps the
    // last listing usable after a failed change; paths_ holds whole paths and stays.
    entries_.clear();
    return 0;
}

std::string Cp437Names::homeDirectory() {
    const std::string home = disk_.homeDirectory();
    return home.empty() ? home : shownPath(home);
}

int Cp437Names::removeStaleTemporaries(const std::function<bool(std::string_view target)>& isOurs) {
    return disk_.removeStaleTemporaries(
        [&](std::string_view target) { return isOurs(cp437NameFromUtf8(target)); });
}

int Cp437Names::listNames(std::vector<std::string>& names) {
    std::vector<std::string> real;
    const int error = disk_.listNames(real);
    // Both are emptied before the error check, so a failed listing leaves no old names behind.
    names.clear();
    entries_.clear();
    if (error != 0) return error;
    // Gathered in full before entries_ is filled, because the exact name may be listed after its
    // lookalike. If a file with a euro sign and one really called "a?" both read "a?", only the
    // second is exact, and "a?" must open that one.
    std::set<std::string> exact;
    for (const std::string& name : real) {
        names.push_back(cp437NameFromUtf8(name));
        if (utf8NameFromCp437(names.back()) == name) exact.insert(names.back());
    }
    for (size_t i = 0; i < real.size(); ++i) {
        const std::string& shown = names[i];
        if (exact.count(shown) != 0) continue;
        // Of several that read alike, the smallest name, whatever the
        // directory's order.
        const auto [at, added] = entries_.emplace(shown, real[i]);
        // emplace leaves an existing entry alone, so a smaller real name has to be written over it
        // here.
        if (!added && real[i] < at->second) at->second = real[i];
    }
    return 0;
}

FileStatus Cp437Names::status(const std::string& name) {
    return disk_.status(diskName(name));
}

int Cp437Names::checkOpen(const std::string& name, OpenCheck how) {
    return disk_.checkOpen(diskName(name), how);
}

FileRead Cp437Names::readFile(const std::string& name, size_t limit) {
    return disk_.readFile(diskName(name), limit);
}

WriteOutcome Cp437Names::writeFileSafely(const std::string& name, std::span<const uint8_t> bytes,
                                         uint32_t mode, bool replace) {
    return disk_.writeFileSafely(diskName(name), bytes, mode, replace);
}

int Cp437Names::removeFile(const std::string& name) {
    return disk_.removeFile(diskName(name));
}

}  // namespace lex
