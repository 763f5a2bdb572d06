// Directories: the current directory as the screens show it, Change
// Directory, the return to the start-up directory at quit, and deleting a
// list file.
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "lists/list_files.h"
#include "lists/lists.h"
#include "shell/program.h"

namespace lex {

namespace {

constexpr int kDirectoryFieldBytes = 68;
constexpr int kLabelLength = 16;
constexpr int kMaxTypedKeys = 65;

// A path byte that the message printer would take for a colour switch or a
// line break is shown as '?'.
char shownByte(char c) {
    const auto b = static_cast<uint8_t>(c);
    return b < 32 || b >= 127 ? '?' : c;
}

// What the 68-byte field can show of a path: all of it when it fits,
// otherwise its end behind "...".
std::string shownPath(const std::string& path) {
    constexpr size_t kRoom = kDirectoryFieldBytes - 1;
    std::string shown =
        path.size() <= kRoom ? path : "..." + path.substr(path.size() - (kRoom - 3));
    std::transform(shown.begin(), shown.end(), shown.begin(), shownByte);
    return shown;
}

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr) return entry->pw_dir;
    return "";
}

// "~" alone or in front of "/" stands for the home directory.
std::string expandHome(const std::string& path) {
    if (path.empty() || path[0] != '~' || (path.size() > 1 && path[1] != '/')) return path;
    const std::string home = homeDirectory();
    return home.empty() ? path : home + path.substr(1);
}

}  // namespace

std::string directoryLabelFor(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    std::string label = "/";
    const std::string_view inner = path.empty() || path[0] != '/' ? path : path.substr(1);
    if (!inner.empty()) {
        const size_t separators = static_cast<size_t>(std::count(inner.begin(), inner.end(), '/'));
        label.append(separators, '.');
        label.append(separators == 0 ? inner : inner.substr(inner.rfind('/')));
    }
    std::transform(label.begin(), label.end(), label.begin(), shownByte);
    label.resize(kLabelLength, ' ');
    return label;
}

void Lists::readCurrentDirectory(DirectoryField field) {
    std::error_code error;
    const std::string path = std::filesystem::current_path(error).string();
    // A directory removed while current has no path any more.
    const std::string text = error ? std::string("?") : shownPath(path);
    if (field == startupDirectory && !error) {
        startupPath_ = path;
        startupRecorded_ = true;
    }
    uint8_t* bytes = p_.screen.messages.field(field);
    std::copy(text.begin(), text.end(), bytes);
    bytes[text.size()] = 0;
    // The older text behind the end byte is drawn in black and stays, but
    // not a byte of it that would move the cursor or switch the colour.
    for (size_t i = text.size() + 1; i < kDirectoryFieldBytes; ++i) {
        if (bytes[i] < 32 || bytes[i] >= 127) bytes[i] = ' ';
    }
    p_.screen.messages.setText(66, error ? directoryLabelFor("?") : directoryLabelFor(path));
    p_.screen.messages.setLength(66, kLabelLength);
}

void Lists::selectDrive(uint8_t) {}

void Lists::changeDirectory(const std::string& path) {
    Screen& s = p_.screen;
    const std::string target = expandHome(path);
    std::error_code error;
    if (target.empty()) error = std::make_error_code(std::errc::no_such_file_or_directory);
    if (!error) std::filesystem::current_path(target, error);
    if (error) {
        s.fillColour = 12;
        s.drawFramedWindow(18, 23, 4, 34);
        s.setCursor(19, 25);
        s.textColour = 0;
        s.printMessage(106);
        p_.keyboard.waitKey();
    }
    readCurrentDirectory(newDirectory);
    scanDirectory();
}

int Lists::deleteListFile() {
    return listfs::deleteListFile(listNameView());
}

void Lists::recordStartupIfNeeded() {
    if (!startupRecorded_) readCurrentDirectory(startupDirectory);
}

void Lists::changeDirectoryProcess() {
    Screen& s = p_.screen;
    Keyboard& k = p_.keyboard;
    recordStartupIfNeeded();
    k.escReturns = 1;
    // catalogueCount keeps the last scan's count: an aborted change must not
    // open the way past the 50-list limit.
    s.drawProcessFrame(67);
    s.fillColour = 15;
    s.drawFramedWindow(1, 19, 5, 42);
    s.setCursor(2, 21);
    s.printMessage(68);
    s.flipPage();

    s.setCursor(8, 2);
    s.textColour = 12;
    s.printMessage(70);
    s.setCursor(10, 2);
    s.textColour = 14;
    uint8_t* typed = s.messages.field(newDirectory);
    s.printMessage(typed[0] == 'Z' ? startupDirectory : newDirectory);
    s.fillColour = 15;
    s.textColour = 0;
    s.showOptionsLineFront(74);
    s.setCursor(12, 2);
    s.textColour = 12;
    s.printMessage(71);

    // The path is taken as typed: folding it to capitals would name another
    // directory here.
    std::array<uint8_t, kDirectoryFieldBytes> before{};
    std::copy_n(typed, kDirectoryFieldBytes, before.begin());
    s.setCursor(14, 2);
    int count = 0;
    int position = 0;
    bool aborted = false;
    for (int keys = 0; keys < kMaxTypedKeys;) {
        const uint8_t key = k.waitKey();
        if (k.escReturns == 0) {
            aborted = true;
            break;
        }
        if (key == kKeyEnter) break;
        if (key == kKeyBackspace) {
            s.textColour = 0;
            s.eraseLastChar(count, position);
            continue;
        }
        typed[position] = key;
        s.textColour = 14;
        s.drawChar(key);
        ++count;
        ++position;
        ++keys;
    }
    if (aborted) {
        std::copy(before.begin(), before.end(), typed);
    } else {
        typed[position] = 0;
        selectDrive(typed[0]);
        changeDirectory(std::string(typed, typed + position));
    }
    k.escReturns = 0;
}

void Lists::restoreStartupDirectory() {
    if (!startupRecorded_) return;
    selectDrive(p_.screen.messages.field(startupDirectory)[0]);
    changeDirectory(startupPath_);
}

}  // namespace lex
