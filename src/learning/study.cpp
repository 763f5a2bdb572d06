#include "learning/study.h"

#include "authoring/word_grid.h"
#include "keys/esc_scope.h"
#include "keys/keyboard.h"
#include "learning/spell_test.h"
#include "lists/list_window.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

void Study::printSoundMark() {
    Screen& s = screen_;
    s.setCursor(24, 65);
    s.printMessage(sound_.spellingSoundsOff ? 111 : 112);
}

void Study::printDisplayMark() {
    Screen& s = screen_;
    s.setCursor(24, 45);
    s.printMessage(autoDisplay ? 114 : 113);
}

void Study::studyProcess() {
    Screen& s = screen_;
    Keyboard& k = keyboard_;
    const EscScope esc(k);
    s.drawPage = s.backPage;
    s.fillColour = kYellow;
    s.fillBox(0);
    s.showTitleBar(31);
    s.fillColour = kCyan;
    s.fillBox(5);
    s.flipPage();

    drawListWindow(
        s, {.left = 12, .width = 56, .nameColumn = 33, .textColumn = 14, .introMessage = 81});
    if (refuseEmptyList(s, k, wordList_)) return;

    uint16_t& current = wordGrid_.currentWord;
    current = 0;
    s.fillColour = kLightGreen;
    s.drawFramedWindow(7, 8, 6, 64);
    s.setCursor(8, 33);
    s.textColour = kBlack;
    s.fillColour = kWhite;
    s.printMessageOnFill(93);
    for (const uint8_t left : {uint8_t{2}, uint8_t{69}}) {
        s.fillColour = kBrown;
        s.drawFramedWindow(1, left, 5, 9);
        s.setCursor(2, static_cast<uint8_t>(left + 2));
        s.textColour = kLightGrey;
        s.printMessage(101);
        s.printTwoDigits(4, static_cast<uint8_t>(left + 5), usableWordCount(wordList_), kLightGrey);
    }
    showEntry();

    for (;;) {
        const int count = usableWordCount(wordList_);
        const KeyPress press = k.waitKeyPress();
        const uint8_t key = foldKey(press.code);
        if (key == 'D' && current < count) {
            display();
        } else if (key == 'N' && current < count) {
            ++current;
            move();
        } else if (key == 'P') {
            if (current > 0) --current;
            move();
        } else if (key == 'A' || key == 'M') {
            autoDisplay = key == 'A' ? 1 : 0;
            printDisplayMark();
            display();
        } else if (key == 'S') {
            sound_.spellingSoundsOff ^= 1;
            printSoundMark();
        } else if (key == 'Q' || press.escReturned) {
            break;
        }
    }
}

void Study::showEntry() {
    Screen& s = screen_;
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(32);
    printSoundMark();
    printDisplayMark();
    s.setCursor(9, 10);
    spell_.showDefinition();
    const int number = wordGrid_.currentWord + 1;
    s.printTwoDigits(3, 5, number, kWhite);
    s.printTwoDigits(3, 72, number, kWhite);
    if (autoDisplay) display();
}

void Study::display() {
    if (wordGrid_.currentWord >= usableWordCount(wordList_)) return;
    Screen& s = screen_;
    s.fillColour = kLightCyan;
    s.textColour = kBlack;
    spell_.showWordBox();
    spell_.speakWord();
}

void Study::move() {
    Screen& s = screen_;
    s.fillColour = kYellow;
    s.fillBox(28);
    s.fillColour = kLightGreen;
    s.fillBox(29);
    if (wordGrid_.currentWord < usableWordCount(wordList_)) {
        sound_.playCorrect();
        showEntry();
        return;
    }
    s.setCursor(9, 29);
    s.textColour = kBlack;
    s.printMessage(33);
    sound_.errorBeep();
}

}  // namespace lex
