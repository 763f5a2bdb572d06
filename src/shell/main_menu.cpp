#include "shell/main_menu.h"

#include "screen/colours.h"
#include "shell/program.h"

namespace lex {

namespace {

// The items in the order they stand, each with the message of its name, the
// message of its help text and the row its name stands on. Names stand at
// column 5; every help text starts at row 4, column 32.
struct MenuEntry {
    MenuItem item;
    MessageId label;
    MessageId help;
    uint8_t row;
    void (*run)(Program&);
};
constexpr uint8_t kLabelColumn = 5;
constexpr MenuPosition kHelpPosition{4, 32};
constexpr std::array<MenuEntry, kMenuItemCount> kMenu{{
    {MenuItem::Build, 46, 47, 9, [](Program& p) { p.authoring.buildProcess(); }},
    {MenuItem::Load, 48, 49, 10, [](Program& p) { p.lists.loadProcess(); }},
    {MenuItem::Edit, 50, 51, 11, [](Program& p) { p.authoring.editProcess(); }},
    {MenuItem::Spell, 52, 53, 14, [](Program& p) { p.learning.spellProcess(); }},
    {MenuItem::Study, 54, 55, 15, [](Program& p) { p.learning.studyProcess(); }},
    {MenuItem::ChangeDirectory, 56, 57, 18, [](Program& p) { p.lists.changeDirectoryProcess(); }},
    {MenuItem::Delete, 58, 59, 19, [](Program& p) { p.lists.deleteProcess(); }},
    {MenuItem::SetupSound, 60, 61, 20, [](Program& p) { p.sound.setupSoundProcess(); }},
    {MenuItem::Quit, 62, 63, 21, [](Program& p) { p.menu.quitProgram(); }},
}};
constexpr bool inItemOrder() {
    for (size_t i = 0; i < kMenu.size(); ++i) {
        if (kMenu[i].item != static_cast<MenuItem>(i)) return false;
    }
    return true;
}
static_assert(inItemOrder(), "kMenu lists the items in the order of MenuItem");

const MenuEntry& entryOf(MenuItem item) {
    return kMenu[static_cast<size_t>(item)];
}

constexpr MessageId kTitleMessage{0};
constexpr MessageId kHeadingsMessage{45};
constexpr MenuPosition kHeadingsPosition{2, 2};
constexpr MessageId kMenuOptions{64};

// The fields of the status panel, after their headings.
constexpr CellPosition kDirectoryCell{2, 13};
constexpr CellPosition kListNameCell{3, 21};
constexpr CellPosition kWordCountCell{4, 19};

// Screen boxes of the menu: the edges, the divider and the strip at row 6;
// the help panel; the 2-pixel black frames of the three panels.
constexpr BoxId kDividerBox{10};
constexpr BoxId kStripBox{11};
constexpr std::array<BoxId, 4> kEdgeAndDividerBoxes{kLeftEdgeBox, kRightEdgeBox, kDividerBox,
                                                    kStripBox};
constexpr BoxId kHelpPanelBox{12};
constexpr BoxId kFirstFrameBox{13};
constexpr BoxId kLastFrameBox{24};

}  // namespace

void MainMenu::printItemLabel() {
    Screen& s = p_.screen;
    const MenuEntry& entry = entryOf(selected);
    s.setCursor(entry.row, kLabelColumn);
    s.printMessage(entry.label);
}

void MainMenu::printItemHelp() {
    Screen& s = p_.screen;
    s.setCursor(kHelpPosition.row, kHelpPosition.column);
    s.printMessage(entryOf(selected).help);
}

void MainMenu::drawMainMenu() {
    Screen& s = p_.screen;
    s.drawPage = s.backPage;
    s.messageNumber = kTitleMessage.number;
    s.fillColour = kLightGrey;
    s.clearScreen();
    s.showTitleBar(kTitleMessage);
    s.fillColour = kLightCyan;
    for (const BoxId box : kEdgeAndDividerBoxes) s.fillBox(box);
    s.fillColour = kLightGreen;
    s.fillBox(kHelpPanelBox);
    s.fillColour = kBlack;
    for (uint16_t box = kFirstFrameBox.index; box <= kLastFrameBox.index; ++box) {
        s.fillBox(BoxId{box});
    }
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLine(kMenuOptions);
    s.setCursor(kHeadingsPosition.row, kHeadingsPosition.column);
    s.printMessage(kHeadingsMessage);
    s.textColour = kBlack;
    for (const MenuEntry& entry : kMenu) {
        s.setCursor(entry.row, kLabelColumn);
        s.printMessage(entry.label);
    }
    // The first highlight only draws: the help panel is still empty, and
    // filling it again would cover the upper row of its bottom frame.
    selected = MenuItem::Build;
    s.textColour = kYellow;
    printItemLabel();
    s.markPrinted();
    s.textColour = kBlack;
    printItemHelp();
}

void MainMenu::highlightMenuItem() {
    Screen& s = p_.screen;
    s.textColour = kYellow;
    printItemLabel();
    s.markPrinted();
    s.fillColour = kLightGreen;
    s.fillBox(kHelpPanelBox);
    s.textColour = kBlack;
    printItemHelp();
}

void MainMenu::unhighlightMenuItem() {
    p_.screen.textColour = kBlack;
    printItemLabel();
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
    constexpr auto kLast = static_cast<int>(MenuItem::Quit);
    for (;;) {
        const uint8_t key = p_.keyboard.waitKey();
        const int at = static_cast<int>(selected);
        if ((key == kKeyUp && at > 0) || (key == kKeyDown && at < kLast)) {
            unhighlightMenuItem();
            selected = static_cast<MenuItem>(key == kKeyUp ? at - 1 : at + 1);
            highlightMenuItem();
        } else if (key == kKeyEnter) {
            return;
        }
    }
}

void MainMenu::runSelectedItem() {
    entryOf(selected).run(p_);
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
