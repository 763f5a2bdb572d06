// The list file: saving with its name prompt and overwrite question,
// loading, and the file-error line.
#include <algorithm>
#include <cstdio>

#include "keys/keyboard.h"
#include "lists/list_store.h"
#include "lists/lists.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

namespace {
constexpr uint16_t kNamePrompt = 17;
constexpr uint16_t kAlreadyExists = 18;
constexpr uint16_t kListNotFound = 21;
constexpr uint16_t kExtensionMessage = 14;  // ".DTA" and its end byte
constexpr int kExtensionBytes = 4;

// The file-error line "   ERROR 00/xxxxxxxxxxxx, ...": where its two digits
// and its file name go.
constexpr uint16_t kFileErrorLine = kFileErrorLineMessage;
constexpr int kErrorDigitsAt = 9;
constexpr int kErrorFileNameAt = 12;
constexpr int kLargestErrorNumber = 99;
}  // namespace

void Lists::saveWordList() {
    Screen& s = screen_;
    bool named = replaceListFile != 0;
    replaceListFile = 0;
    // Whether the user agreed to write over an existing file.
    bool replace = named;
    for (;;) {
        if (!named) {
            s.textColour = kBlack;
            s.showOptionsLineFront(kNamePrompt);
            askListName();
            const int probe = listfs::probeListFile(files_, listNameView());
            if (probe != 0 && probe != listfs::kFileNotFound) {
                showFileError(probe);
                return;
            }
            replace = probe == 0;
            if (replace && !askToOverwrite()) continue;
        }
        const int error =
            listfs::writeListFile(files_, listNameView(), toImage(wordList_), replace);
        if (error == listfs::kFileExists) {
            // Another program made the file since the test: it is asked about
            // as if it had been there.
            replace = askToOverwrite();
            named = replace;
            continue;
        }
        if (error != 0) {
            showFileError(error);
            return;
        }
        work_.listMatchesFile();
        return;
    }
}

bool Lists::askToOverwrite() {
    showNameAndMessage(kAlreadyExists);
    for (;;) {
        const uint8_t answer = foldKey(keyboard_.waitKey());
        if (answer == 'Y') return true;
        if (answer == 'N') return false;
    }
}

bool Lists::loadWordList() {
    Screen& s = screen_;
    s.fillColour = kBlack;
    s.fillBox(kBelowLoadWindowBox);
    s.fillColour = kWhite;
    const listfs::ReadOutcome read = listfs::readListFile(files_, listNameView());
    if (read.openError != 0) {
        showNameAndMessage(kListNotFound);
        return false;
    }
    if (read.readError != 0) {
        showFileError(read.readError);
        return false;
    }
    if (read.closeError != 0) showFileError(read.closeError);
    if (!isLoadable(read.bytes)) {
        showFileError(listfs::kInvalidFormat);
        return false;
    }
    ListImage image{};
    std::copy_n(read.bytes.begin(), kListFileBytes, image.begin());
    wordList_ = fromImage(image);
    work_.listMatchesFile();
    return true;
}

void Lists::showFileError(int errorNumber) {
    Screen& s = screen_;
    const int n = std::clamp(errorNumber, 0, kLargestErrorNumber);
    uint8_t* line = s.messages.field(kFileErrorLine);
    // Two digits with a leading zero.
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02d", n);
    std::copy_n(digits, 2, line + kErrorDigitsAt);
    // The name, then ".DTA".
    std::copy(listName_.begin(), listName_.end(), line + kErrorFileNameAt);
    std::copy_n(s.messages.text(kExtensionMessage).begin(), kExtensionBytes,
                line + kErrorFileNameAt + kNameBytes);
    s.textColour = kBlack;
    s.showOptionsLineFront(kFileErrorLine);
    keyboard_.waitKey();
}

void Lists::askListName() {
    Screen& s = screen_;
    s.advanceCursor();
    ListName name = listName_;
    int typed = 0;
    int position = 0;
    for (;;) {
        const uint8_t key = keyboard_.waitKey();
        if (key == kKeyEnter) {
            std::fill(name.begin() + position, name.end(), ' ');
            setListName(name);
            return;
        }
        if (key == kKeyBackspace) {
            s.textColour = kWhite;
            s.eraseLastChar(typed, position);
            continue;
        }
        // Esc comes through only while a process has armed escReturns: the
        // typed characters replace the start of the old name.
        if (key == kKeyEsc) return;
        if (typed == kNameBytes) {
            sound_.errorBeep();
            continue;
        }
        const uint8_t c = listfs::capital(key);
        name[position] = c;
        setListName(name);
        s.textColour = kRed;
        s.drawChar(c);
        ++typed;
        ++position;
    }
}

}  // namespace lex
