// The list file: saving with its name prompt and overwrite question,
// loading, and the file-error line.
#include <algorithm>

#include "keys/keyboard.h"
#include "lists/list_files.h"
#include "lists/lists.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

// Moves the word list between wordList_ and the file that listName_ names; listfs does the disk
// work and showFileError puts error numbers on the options line. Saving asks for a name until one
// is free or the overwrite is answered with Y, while N asks again. A nonzero replaceListFile skips
// that loop and is cleared at once, so it holds for one save. Both directions call
// work_.listMatchesFile() only after they have succeeded.
void Lists::saveWordList() {
    Screen& s = screen_;
    bool named = replaceListFile != 0;
    replaceListFile = 0;
    while (!named) {
        s.textColour = kBlack;
        s.showOptionsLineFront(17);
        askListName();
        const int probe = listfs::probeListFile(files_, listNameView());
        // Not found is the good outcome here: the name is free and no question is needed. Any
        // other error ends the save before anything is written.
        if (probe == listfs::kFileNotFound) break;
        if (probe != 0) {
            showFileError(probe);
            return;
        }
        showNameAndMessage(18);
        for (;;) {
            const uint8_t answer = foldKey(keyboard_.waitKey());
            if (answer == 'Y') {
                named = true;
                break;
            }
            if (answer == 'N') break;
        }
    }
    if (const int error = listfs::writeListFile(files_, listNameView(), toImage(wordList_));
        error != 0) {
        showFileError(error);
        return;
    }
    work_.listMatchesFile();
}

bool Lists::loadWordList() {
    Screen& s = screen_;
    s.fillColour = kBlack;
    s.fillBox(33);
    s.fillColour = kWhite;
    const listfs::ReadOutcome read = listfs::readListFile(files_, listNameView());
    if (read.openError != 0) {
        showNameAndMessage(21);
        return false;
    }
    if (read.readError != 0) {
        showFileError(read.readError);
        return false;
    }
    // Shown but not fatal, since the bytes have already been read.
    if (read.closeError != 0) showFileError(read.closeError);
    // Must precede the copy, which takes kListFileBytes bytes whatever the size of read.bytes. A
    // refused file leaves wordList_ as it was.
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
    // The message has two columns for the number: 5 shows as 05, and anything above 99 as 99.
    const int n = std::clamp(errorNumber, 0, 99);
    uint8_t* line = s.messages.field(15);
    line[9] = static_cast<uint8_t>('0' + n / 10);
    line[10] = static_cast<uint8_t>('0' + n % 10);
    // The name, then ".DTA" from message 14.
    std::copy(listName_.begin(), listName_.end(), line + 12);
    std::copy_n(s.messages.text(14).begin(), 4, line + 12 + kNameBytes);
    s.textColour = kBlack;
    s.showOptionsLineFront(15);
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
            // Blanks what is left of the old name: with two characters typed, everything from
            // index 2 on is cleared.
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
        // Tested after Enter, Backspace and Esc, so those keys still work when the name is full.
        if (typed == kNameBytes) {
            sound_.errorBeep();
            continue;
        }
        const uint8_t c = key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 32) : key;
        name[position] = c;
        setListName(name);
        s.textColour = kRed;
        s.drawChar(c);
        ++typed;
        ++position;
    }
}

}  // namespace lex
