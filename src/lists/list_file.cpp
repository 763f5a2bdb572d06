// The list file: saving with its name prompt and overwrite question,
// loading, and the file-error line.
#include <algorithm>

#include "lists/list_files.h"
#include "lists/lists.h"
#include "shell/program.h"

namespace lex {

void Lists::saveWordList() {
    Screen& s = p_.screen;
    bool named = replaceListFile != 0;
    replaceListFile = 0;
    while (!named) {
        s.textColour = 0;
        s.showOptionsLineFront(17);
        askListName();
        const int probe = listfs::probeListFile(listNameView());
        if (probe == listfs::kFileNotFound) break;
        if (probe != 0) {
            showFileError(probe);
            return;
        }
        showNameAndMessage(18);
        for (;;) {
            const uint8_t answer = foldKey(p_.keyboard.waitKey());
            if (answer == 'Y') {
                named = true;
                break;
            }
            if (answer == 'N') break;
        }
    }
    if (const int error = listfs::writeListFile(listNameView(), toImage(p_.wordList)); error != 0) {
        showFileError(error);
        return;
    }
    p_.listMatchesFile();
}

bool Lists::loadWordList() {
    Screen& s = p_.screen;
    s.fillColour = 0;
    s.fillBox(33);
    s.fillColour = 15;
    const listfs::ReadOutcome read = listfs::readListFile(listNameView());
    if (read.openError != 0) {
        showNameAndMessage(21);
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
    p_.wordList = fromImage(image);
    p_.listMatchesFile();
    return true;
}

void Lists::showFileError(int errorNumber) {
    Screen& s = p_.screen;
    const int n = std::clamp(errorNumber, 0, 99);
    uint8_t* line = s.messages.field(15);
    line[9] = static_cast<uint8_t>('0' + n / 10);
    line[10] = static_cast<uint8_t>('0' + n % 10);
    // The list name and ".DTA" lie back to back (messages 13 and 14).
    std::copy_n(listName(), 12, line + 12);
    s.textColour = 0;
    s.showOptionsLineFront(15);
    p_.keyboard.waitKey();
}

void Lists::askListName() {
    Screen& s = p_.screen;
    s.advanceCursor();
    uint8_t* name = listName();
    int typed = 0;
    int position = 0;
    for (;;) {
        const uint8_t key = p_.keyboard.waitKey();
        if (key == kKeyEnter) {
            std::fill(name + position, name + kNameBytes, ' ');
            return;
        }
        if (key == kKeyBackspace) {
            s.textColour = 15;
            s.eraseLastChar(typed, position);
            continue;
        }
        // Esc comes through only while a process has armed escReturns: the
        // typed characters replace the start of the old name.
        if (key == kKeyEsc) return;
        if (typed == kNameBytes) {
            p_.sound.errorBeep();
            continue;
        }
        const uint8_t c = key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 32) : key;
        name[position] = c;
        s.textColour = 4;
        s.drawChar(c);
        ++typed;
        ++position;
    }
}

}  // namespace lex
