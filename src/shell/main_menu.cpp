#include "shell/main_menu.h"

#include "screen/colours.h"
#include "shell/program.h"

namespace lex {

namespace {

// Positions of messages 45..63; every help text starts at row 4, column 32.
constexpr MenuPosition kHelpPosition{4, 32};
constexpr std::array<MenuPosition, 10> kItemPositions{{
    {2, 2},   // 45 side-panel headings
    {9, 5},   // 46 Build
    {10, 5},  // 48 Load
    {11, 5},  // 50 Edit
    {14, 5},  // 52 Spell
    {15, 5},  // 54 Study
    {18, 5},  // 56 Change Directory
    {19, 5},  // 58 Delete
    {20, 5},  // 60 Setup Sound
    {21, 5},  // 62 Quit
}};

constexpr uint16_t kTitleMessage = 0;
constexpr uint16_t kHeadingsMessage = 45;
constexpr uint16_t kMenuOptions = 64;

// The items, by the message number of their name; each help text follows
// its item.
constexpr uint16_t kBuildItem = MainMenu::kFirstItem;
constexpr uint16_t kLoadItem = 48;
constexpr uint16_t kEditItem = 50;
constexpr uint16_t kSpellItem = 52;
constexpr uint16_t kStudyItem = 54;
constexpr uint16_t kChangeDirectoryItem = 56;
constexpr uint16_t kDeleteItem = 58;
constexpr uint16_t kSetupSoundItem = 60;
static_assert(kSetupSoundItem + 2 == MainMenu::kQuitItem);

// The fields of the status panel, after their headings.
constexpr CellPosition kDirectoryCell{2, 13};
constexpr CellPosition kListNameCell{3, 21};
constexpr CellPosition kWordCountCell{4, 19};

// Screen boxes of the menu: the edges, the divider and the strip at row 6;
// the help panel; the 2-pixel black frames of the three panels.
constexpr uint16_t kDividerBox = 10;
constexpr uint16_t kStripBox = 11;
constexpr std::array<uint16_t, 4> kEdgeAndDividerBoxes{kLeftEdgeBox, kRightEdgeBox, kDividerBox,
                                                       kStripBox};
constexpr uint16_t kHelpPanelBox = 12;
constexpr uint16_t kFirstFrameBox = 13;
constexpr uint16_t kLastFrameBox = 24;

MenuPosition menuPosition(uint16_t n) {
    if (n == kHeadingsMessage) return kItemPositions[0];
    if (n % 2 == 1) return kHelpPosition;
    return kItemPositions[1 + (n - MainMenu::kFirstItem) / 2];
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
    s.messageNumber = kTitleMessage;
    s.fillColour = kLightGrey;
    s.clearScreen();
    s.showTitleBar(kTitleMessage);
    s.fillColour = kLightCyan;
    for (const uint16_t box : kEdgeAndDividerBoxes) s.fillBox(box);
    s.fillColour = kLightGreen;
    s.fillBox(kHelpPanelBox);
    s.fillColour = kBlack;
    for (uint16_t box = kFirstFrameBox; box <= kLastFrameBox; ++box) s.fillBox(box);
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLine(kMenuOptions);
    printMenuMessage(kHeadingsMessage);
    s.textColour = kBlack;
    for (uint16_t item = kFirstItem; item <= kQuitItem; item += 2) printMenuMessage(item);
    // The first highlight only draws: the help panel is still empty, and
    // filling it again would cover the upper row of its bottom frame.
    menuSelection = kFirstItem;
    s.textColour = kYellow;
    printMenuMessage(menuSelection);
    s.textColour = kBlack;
    printMenuMessage(static_cast<uint16_t>(menuSelection + 1));
}

void MainMenu::highlightMenuItem() {
    Screen& s = p_.screen;
    s.textColour = kYellow;
    printMenuMessage(menuSelection);
    s.fillColour = kLightGreen;
    s.fillBox(kHelpPanelBox);
    s.textColour = kBlack;
    printMenuMessage(static_cast<uint16_t>(menuSelection + 1));
}

void MainMenu::unhighlightMenuItem() {
    p_.screen.textColour = kBlack;
    printMenuMessage(menuSelection);
}

void MainMenu::refreshStatusPanel() {
    Screen& s = p_.screen;
    s.fillColour = kLightGrey;
    s.textColour = kBlack;
    s.setCursor(kDirectoryCell);
    s.printMessageOnFill(kDirectoryLabelField);
    s.setCursor(kListNameCell);
    s.printMessageOnFill(kListNameField);
    s.formatTwoDigits(p_.wordList.wordCount);
    s.setCursor(kWordCountCell);
    s.printMessageOnFill(kTwoDigitsField);
}

void MainMenu::runMainMenu() {
    refreshStatusPanel();
    for (;;) {
        const uint8_t key = p_.keyboard.waitKey();
        if (key == kKeyUp) {
            if (menuSelection == kFirstItem) continue;
            unhighlightMenuItem();
            menuSelection = static_cast<uint16_t>(menuSelection - 2);
            highlightMenuItem();
        } else if (key == kKeyDown) {
            if (menuSelection == kQuitItem) continue;
            unhighlightMenuItem();
            menuSelection = static_cast<uint16_t>(menuSelection + 2);
            highlightMenuItem();
        } else if (key == kKeyEnter) {
            return;
        }
    }
}

void MainMenu::runSelectedItem() {
    switch (menuSelection) {
        case kBuildItem:
            p_.authoring.buildProcess();
            break;
        case kLoadItem:
            p_.lists.loadProcess();
            break;
        case kEditItem:
            p_.authoring.editProcess();
            break;
        case kSpellItem:
            p_.learning.spellProcess();
            break;
        case kStudyItem:
            p_.learning.studyProcess();
            break;
        case kChangeDirectoryItem:
            p_.lists.changeDirectoryProcess();
            break;
        case kDeleteItem:
            p_.lists.deleteProcess();
            break;
        case kSetupSoundItem:
            p_.sound.setupSoundProcess();
            break;
        default:
            quitProgram();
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
}

}  // namespace lex
