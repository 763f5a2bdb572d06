// Directories: the current directory as the screens show it, Change
// Directory, the return to the start-up directory at quit, and deleting a
// list file.
#include <algorithm>

#include "keys/esc_scope.h"
#include "keys/keyboard.h"
#include "lists/list_store.h"
#include "lists/lists.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

namespace {

constexpr int kMaxTypedKeys = 65;

constexpr uint16_t kChangeDirectoryTitle = 67;
constexpr uint16_t kCriticalWarning = 68;
constexpr uint16_t kCurrentIsLabel = 70;
constexpr uint16_t kTypeNewLabel = 71;
constexpr uint16_t kAbortOptions = 74;
constexpr uint16_t kNotFoundMessage = 106;

// The refusal of a directory that cannot be entered.
constexpr CellRect kNotFoundWindow = {18, 23, 4, 34};
constexpr CellPosition kNotFoundText = {19, 25};

// The Change Directory screen: the warning window, then the labelled lines
// below it, all from column 2.
constexpr CellRect kWarningWindow = {1, 19, 5, 42};
constexpr CellPosition kWarningText = {2, 21};
constexpr uint8_t kLinesColumn = 2;
constexpr uint8_t kCurrentIsRow = 8;
constexpr uint8_t kCurrentRow = 10;
constexpr uint8_t kTypeNewRow = 12;
constexpr uint8_t kTypingRow = 14;

constexpr uint8_t kDeleteByte = 127;

// The text shown for a directory that has gone.
constexpr std::string_view kGoneDirectory = "?";

// A path byte that the message printer would take for a colour switch or a
// line break is shown as '?'; the code page's letters from 128 on are drawn
// (the directory fields hold names).
char shownByte(char c) {
    const auto b = static_cast<uint8_t>(c);
    return b < ' ' || b == kDeleteByte ? '?' : c;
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
    label.resize(kDirectoryLabelLength, ' ');
    return label;
}

void Lists::readCurrentDirectory(DirectoryField field) {
    DirectoryReading reading;
    reading.read = true;
    reading.gone = files_.currentDirectory(reading.path) != 0;
    if (reading.gone) reading.path.clear();
    // Quitting returns to the start-up directory last read whole; one that
    // could not be read is read again by the next process.
    if (field == newDirectory) {
        current_ = reading;
    } else if (!reading.gone || !startupRecorded()) {
        startup_ = reading;
    }
    const std::string_view path = reading.gone ? kGoneDirectory : std::string_view(reading.path);
    drawDirectoryField(field, shownPath(std::string(path)));
    screen_.messages.setText(kDirectoryLabelField, directoryLabelFor(path));
    screen_.messages.setLength(kDirectoryLabelField, kDirectoryLabelLength);
}

const Lists::DirectoryReading& Lists::directory(DirectoryField field) const {
    return field == startupDirectory ? startup_ : current_;
}

// Writes text and its end byte into the field. The older text behind the end
// byte is drawn in black and stays, but not a byte of it that would move the
// cursor or switch the colour.
void Lists::drawDirectoryField(DirectoryField field, const std::string& text) {
    uint8_t* bytes = screen_.messages.field(field);
    std::copy(text.begin(), text.end(), bytes);
    bytes[text.size()] = 0;
    for (size_t i = text.size() + 1; i < kDirectoryFieldBytes; ++i) {
        if (bytes[i] < ' ' || bytes[i] > '~') bytes[i] = ' ';
    }
}

void Lists::changeDirectory(const std::string& path) {
    Screen& s = screen_;
    Files& files = files_;
    const std::string target = expandHome(files, path);
    if (files.changeDirectory(target) != 0) {
        s.fillColour = kLightRed;
        s.cellRect = kNotFoundWindow;
        s.drawFramedWindow();
        s.setCursor(kNotFoundText);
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
    if (!startupRecorded()) readCurrentDirectory(startupDirectory);
}

void Lists::changeDirectoryProcess() {
    recordStartupIfNeeded();
    Keyboard& k = keyboard_;
    const EscScope esc(k);
    // catalogueCount keeps the last scan's count: an aborted change must not
    // open the way past the 50-list limit.
    drawChangeDirectoryScreen();
    // Typed over a copy of the field, so that what lies behind the typed
    // text stays as the field had it; the field shows it only once Enter
    // has taken it. The path is taken as typed: folding it to capitals
    // would name another directory here.
    std::array<uint8_t, kDirectoryFieldBytes> typed{};
    std::copy_n(screen_.messages.field(newDirectory), kDirectoryFieldBytes, typed.begin());
    const int length = typeDirectory(typed.data());
    if (length < 0) return;
    typed[length] = 0;
    std::copy(typed.begin(), typed.end(), screen_.messages.field(newDirectory));
    changeDirectory(std::string(typed.begin(), typed.begin() + length));
}

void Lists::drawChangeDirectoryScreen() {
    Screen& s = screen_;
    s.drawProcessFrame(kChangeDirectoryTitle);
    s.fillColour = kWhite;
    s.cellRect = kWarningWindow;
    s.drawFramedWindow();
    s.setCursor(kWarningText);
    s.printMessage(kCriticalWarning);
    s.flipPage();

    s.setCursor(kCurrentIsRow, kLinesColumn);
    s.textColour = kLightRed;
    s.printMessage(kCurrentIsLabel);
    s.setCursor(kCurrentRow, kLinesColumn);
    s.textColour = kYellow;
    // Until a change has been made the start-up directory is the current one.
    s.printMessage(current_.read ? newDirectory : startupDirectory);
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(kAbortOptions);
    s.setCursor(kTypeNewRow, kLinesColumn);
    s.textColour = kLightRed;
    s.printMessage(kTypeNewLabel);
    s.setCursor(kTypingRow, kLinesColumn);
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
    if (!startupRecorded()) return;
    changeDirectory(startup_.path);
}

}  // namespace lex
