#include "shell/main_menu.h"

#include <cstdlib>

#include "shell/program.h"

namespace lex {

namespace {

// Positions of messages 45..63; every help text starts at row 4, column 32.
constexpr MenuPosition kHelpPosition{4, 32};
constexpr std::array<MenuPosition, 10> kItemPositions{{
    {2, 2},    // 45 side-panel headings
    {9, 5},    // 46 Build
    {10, 5},   // 48 Load
    {11, 5},   // 50 Edit
    {14, 5},   // 52 Spell
    {15, 5},   // 54 Study
    {18, 5},   // 56 Change Directory
    {19, 5},   // 58 Delete
    {20, 5},   // 60 Setup Sound
    {21, 5},   // 62 Quit
}};

MenuPosition menuPosition(uint16_t n) {
    if (n == 45) return kItemPositions[0];
    if (n % 2 == 1) return kHelpPosition;
    return kItemPositions[(n - 44) / 2];
}

}  // namespace

void MainMenu::printMenuMessage(uint16_t n) {
    Screen& s = p_.screen;
    const MenuPosition at = menuPosition(n);
    s.setCursor(at.row, at.column);
    s.printMessage(n);
}

void MainMenu::drawMainMenu() {
    Screen& s = p_.screen;
    s.drawPage = s.backPage;
    s.messageNumber = 0;
    s.fillColour = 7;
    s.clearScreen();
    s.showTitleBar(0);
    s.fillColour = 11;
    for (uint16_t box : {8, 9, 10, 11}) s.fillBox(box);
    s.fillColour = 10;
    s.fillBox(12);
    s.fillColour = 0;
    for (uint16_t box = 13; box <= 24; ++box) s.fillBox(box);
    s.fillColour = 15;
    s.textColour = 0;
    s.showOptionsLine(64);
    printMenuMessage(45);
    s.textColour = 0;
    for (uint16_t item = kFirstItem; item <= kQuitItem; item += 2) printMenuMessage(item);
    // The first highlight only draws: the help panel is still empty, and
    // filling it again would cover the upper row of its bottom frame.
    menuSelection = kFirstItem;
    s.textColour = 14;
    printMenuMessage(menuSelection);
    s.textColour = 0;
    printMenuMessage(static_cast<uint16_t>(menuSelection + 1));
}

void MainMenu::highlightMenuItem() {
    Screen& s = p_.screen;
    s.textColour = 14;
    printMenuMessage(menuSelection);
    s.fillColour = 10;
    s.fillBox(12);
    s.textColour = 0;
    printMenuMessage(static_cast<uint16_t>(menuSelection + 1));
}

void MainMenu::unhighlightMenuItem() {
    p_.screen.textColour = 0;
    printMenuMessage(menuSelection);
}

void MainMenu::refreshStatusPanel() {
    Screen& s = p_.screen;
    s.fillColour = 7;
    s.textColour = 0;
    s.setCursor(2, 13);
    s.printMessageOnFill(66);
    s.setCursor(3, 21);
    s.printMessageOnFill(13);
    s.formatTwoDigits(p_.wordList.wordCount);
    s.setCursor(4, 19);
    s.printMessageOnFill(65);
}

void MainMenu::runMainMenu() {
    refreshStatusPanel();
    for (;;) {
        const uint8_t key = p_.keyboard.waitKey();
        if (key == 72) {
            if (menuSelection == kFirstItem) continue;
            unhighlightMenuItem();
            menuSelection = static_cast<uint16_t>(menuSelection - 2);
            highlightMenuItem();
        } else if (key == 80) {
            if (menuSelection == kQuitItem) continue;
            unhighlightMenuItem();
            menuSelection = static_cast<uint16_t>(menuSelection + 2);
            highlightMenuItem();
        } else if (key == 13) {
            return;
        }
    }
}

void MainMenu::runSelectedItem() {
    switch (menuSelection) {
        case 46: p_.authoring.buildProcess(); break;
        case 48: p_.lists.loadProcess(); break;
        case 50: p_.authoring.editProcess(); break;
        case 52: p_.learning.spellProcess(); break;
        case 54: p_.learning.studyProcess(); break;
        case 56: p_.lists.changeDirectoryProcess(); break;
        case 58: p_.lists.deleteProcess(); break;
        case 60: p_.sound.setupSoundProcess(); break;
        default: quitProgram();
    }
}

void MainMenu::quitProgram() {
    // Ctrl-X or Esc at the message of a start-up directory that has gone
    // tries the return again (a stick or share may be back by then); any
    // other key ends the program all the same.
    quitting_ = true;
    do {
        quitAgain_ = false;
        p_.lists.restoreStartupDirectory();
    } while (quitAgain_);
    // The window closes with the process, which gives the user's desktop back.
    p_.platform.exitProcess(3);
    std::abort();  // exitProcess never returns
}

}  // namespace lex
