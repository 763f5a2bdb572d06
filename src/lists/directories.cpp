// Directories: the current directory as the screens show it, Change
// Directory, the return to the start-up directory at quit, and deleting a
// list file.
#include <algorithm>

#include "keys/esc_scope.h"
#include "keys/keyboard.h"
#include "lists/list_files.h"
#include "lists/lists.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

namespace {

constexpr int kLabelLength = 16;
constexpr int kMaxTypedKeys = 65;

constexpr uint16_t kChangeDirectoryTitle = 67;
constexpr uint16_t kCriticalWarning = 68;
constexpr uint16_t kCurrentIsLabel = 70;
constexpr uint16_t kTypeNewLabel = 71;
constexpr uint16_t kAbortOptions = 74;
constexpr uint16_t kNotFoundMessage = 106;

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

// "~" alone or in front of "/" stands for the home directory.
std::string expandHome(Files& files, const std::string& path) {
    if (path.empty() || path[0] != '~' || (path.size() > 1 && path[1] != '/')) return path;
    const std::string home = files.homeDirectory();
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
    std::string path;
    const bool error = files_.currentDirectory(path) != 0;
    // A directory removed while current has no path any more.
    const std::string text = error ? std::string("?") : shownPath(path);
    if (field == startupDirectory && !error) {
        startupPath_ = path;
        startupRecorded_ = true;
    }
    uint8_t* bytes = screen_.messages.field(field);
    std::copy(text.begin(), text.end(), bytes);
    bytes[text.size()] = 0;
    // The older text behind the end byte is drawn in black and stays, but
    // not a byte of it that would move the cursor or switch the colour.
    for (size_t i = text.size() + 1; i < kDirectoryFieldBytes; ++i) {
        if (bytes[i] < 32 || bytes[i] >= 127) bytes[i] = ' ';
    }
    screen_.messages.setText(66, error ? directoryLabelFor("?") : directoryLabelFor(path));
    screen_.messages.setLength(66, kLabelLength);
}

void Lists::selectDrive(uint8_t) {}

void Lists::changeDirectory(const std::string& path) {
    Screen& s = screen_;
    Files& files = files_;
    const std::string target = expandHome(files, path);
    if (files.changeDirectory(target) != 0) {
        s.fillColour = kLightRed;
        s.drawFramedWindow(18, 23, 4, 34);
        s.setCursor(19, 25);
        s.textColour = kBlack;
        s.printMessage(kNotFoundMessage);
        keyboard_.waitKey();
    }
    readCurrentDirectory(newDirectory);
    scanDirectory();
}

int Lists::deleteListFile() {
    return listfs::deleteListFile(files_, listNameView());
}

void Lists::recordStartupIfNeeded() {
    if (!startupRecorded_) readCurrentDirectory(startupDirectory);
}

void Lists::changeDirectoryProcess() {
    recordStartupIfNeeded();
    Keyboard& k = keyboard_;
    const EscScope esc(k);
    // catalogueCount keeps the last scan's count: an aborted change must not
    // open the way past the 50-list limit.
    drawChangeDirectoryScreen();
    uint8_t* typed = screen_.messages.field(newDirectory);
    // The path is taken as typed: folding it to capitals would name another
    // directory here.
    std::array<uint8_t, kDirectoryFieldBytes> before{};
    std::copy_n(typed, kDirectoryFieldBytes, before.begin());
    const int length = typeDirectory(typed);
    if (length < 0) {
        std::copy(before.begin(), before.end(), typed);
        return;
    }
    typed[length] = 0;
    selectDrive(typed[0]);
    changeDirectory(std::string(typed, typed + length));
}

void Lists::drawChangeDirectoryScreen() {
    Screen& s = screen_;
    s.drawProcessFrame(kChangeDirectoryTitle);
    s.fillColour = kWhite;
    s.drawFramedWindow(1, 19, 5, 42);
    s.setCursor(2, 21);
    s.printMessage(kCriticalWarning);
    s.flipPage();

    s.setCursor(8, 2);
    s.textColour = kLightRed;
    s.printMessage(kCurrentIsLabel);
    s.setCursor(10, 2);
    s.textColour = kYellow;
    const uint8_t* typed = s.messages.field(newDirectory);
    s.printMessage(typed[0] == 'Z' ? startupDirectory : newDirectory);
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(kAbortOptions);
    s.setCursor(12, 2);
    s.textColour = kLightRed;
    s.printMessage(kTypeNewLabel);
    s.setCursor(14, 2);
}

// Takes up to 65 character keys into typed from the cursor; returns how many
// bytes it holds, or -1 after Esc.
int Lists::typeDirectory(uint8_t* typed) {
    Screen& s = screen_;
    int count = 0;
    int position = 0;
    for (int keys = 0; keys < kMaxTypedKeys;) {
        const KeyPress press = keyboard_.waitKeyPress();
        const uint8_t key = press.code;
        if (press.escReturned) return -1;
        if (key == kKeyEnter) break;
        if (key == kKeyBackspace) {
            s.textColour = kBlack;
            s.eraseLastChar(count, position);
            continue;
        }
        typed[position] = key;
        s.textColour = kYellow;
        s.drawChar(key);
        ++count;
        ++position;
        ++keys;
    }
    return position;
}

void Lists::restoreStartupDirectory() {
    if (!startupRecorded_) return;
    selectDrive(screen_.messages.field(startupDirectory)[0]);
    changeDirectory(startupPath_);
}

}  // namespace lex
