#include "learning/study.h"

#include "learning/spell_test.h"
#include "screen/colours.h"
#include "shell/program.h"

namespace lex {

void Study::printSoundMark() {
    Screen& s = p_.screen;
    s.setCursor(24, 65);
    s.printMessage(p_.sound.spellingSoundsOff ? 111 : 112);
}

void Study::printDisplayMark() {
    Screen& s = p_.screen;
    s.setCursor(24, 45);
    s.printMessage(autoDisplay ? 114 : 113);
}

void Study::studyProcess() {
    Screen& s = p_.screen;
    Keyboard& k = p_.keyboard;
    k.escReturns = 1;
    s.drawPage = s.backPage;
    s.fillColour = kYellow;
    s.fillBox(0);
    s.showTitleBar(31);
    s.fillColour = kCyan;
    s.fillBox(5);
    s.flipPage();

    drawListWindow(p_, 12, 56, 33, 14, 81);
    if (refuseEmptyList(p_)) {
        k.escReturns = 0;
        return;
    }

    uint16_t& current = p_.wordGrid.currentWord;
    current = 0;
    s.fillColour = kLightGreen;
    s.drawFramedWindow(7, 8, 6, 64);
    s.setCursor(8, 33);
    s.textColour = kBlack;
    s.fillColour = kWhite;
    s.printMessageOnFill(93);
    for (const uint8_t left : {2, 69}) {
        s.fillColour = kBrown;
        s.drawFramedWindow(1, left, 5, 9);
        s.setCursor(2, static_cast<uint8_t>(left + 2));
        s.textColour = kLightGrey;
        s.printMessage(101);
        printTwoDigits(p_, 4, static_cast<uint8_t>(left + 5), usableWordCount(p_), kLightGrey);
    }
    showEntry();

    for (;;) {
        const int count = usableWordCount(p_);
        const uint8_t key = foldKey(k.waitKey());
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
            p_.sound.spellingSoundsOff ^= 1;
            printSoundMark();
        } else if (key == 'Q' || k.escReturns == 0) {
            break;
        }
    }
    k.escReturns = 0;
}

void Study::showEntry() {
    Screen& s = p_.screen;
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(32);
    printSoundMark();
    printDisplayMark();
    s.setCursor(9, 10);
    p_.learning.spell.showDefinition();
    const int number = p_.wordGrid.currentWord + 1;
    printTwoDigits(p_, 3, 5, number, kWhite);
    printTwoDigits(p_, 3, 72, number, kWhite);
    if (autoDisplay) display();
}

void Study::display() {
    if (p_.wordGrid.currentWord >= usableWordCount(p_)) return;
    Screen& s = p_.screen;
    s.fillColour = kLightCyan;
    s.textColour = kBlack;
    p_.learning.spell.showWordBox();
    p_.learning.spell.speakWord();
}

void Study::move() {
    Screen& s = p_.screen;
    s.fillColour = kYellow;
    s.fillBox(28);
    s.fillColour = kLightGreen;
    s.fillBox(29);
    if (p_.wordGrid.currentWord < usableWordCount(p_)) {
        p_.sound.playCorrect();
        showEntry();
        return;
    }
    s.setCursor(9, 29);
    s.textColour = kBlack;
    s.printMessage(33);
    p_.sound.errorBeep();
}

}  // namespace lex
