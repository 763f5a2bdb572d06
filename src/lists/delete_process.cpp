// The Delete process: pick a list from the catalogue, confirm, delete it.
#include "lists/lists.h"
#include "shell/esc_scope.h"
#include "shell/program.h"

namespace lex {

void Lists::deleteProcess() {
    Screen& s = p_.screen;
    Keyboard& k = p_.keyboard;
    recordStartupIfNeeded();
    s.drawProcessFrame(94);
    s.flipPage();
    const EscScope esc(k);
    s.fillColour = 11;
    s.drawFramedWindow(1, 20, 5, 40);
    s.setCursor(2, 22);
    s.printMessage(95);
    for (;;) {
        scanDirectory();
        if (catalogueCount == 0) {
            s.setCursor(14, 2);
            s.textColour = 12;
            s.printMessage(29);
            p_.sound.errorBeep();
            k.waitKey();
            break;
        }
        drawCatalogue();
        catalogueIndex = 0;

        const ListName before = listName_;
        bool confirmed = false;
        while (!confirmed) {
            s.fillColour = 15;
            s.textColour = 0;
            s.showOptionsLineFront(23);
            const uint8_t key = pickWordList();
            // Once Esc has been used up, even at the question, any key
            // that is no arrow leaves.
            if (key == 'Q' || esc.taken()) return;
            s.textColour = 0;
            s.showOptionsLineFront(27);
            p_.sound.playIncorrect();
            for (;;) {
                const uint8_t answer = foldKey(k.waitKey());
                if (answer == 'Y') {
                    confirmed = true;
                    break;
                }
                if (answer == 'N') {
                    setListName(before);
                    break;
                }
            }
        }

        // Only deleting the current list's own file ends the current list:
        // unsaved work is never thrown away for another file.
        const bool deletedCurrent = listName_ == before;
        if (const int error = deleteListFile(); error != 0) {
            showFileError(error);
            setListName(before);
        } else if (deletedCurrent) {
            clearWordList();
        } else {
            setListName(before);
        }
        s.fillColour = 0;
        s.fillBox(30);
    }
}

}  // namespace lex
