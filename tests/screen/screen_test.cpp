// Text output rules, the warning line, boxes, windows and the page flip.
#include <gtest/gtest.h>

#include "shell/program.h"
#include "support/harness.h"

namespace lex::test {
namespace {

// A program on the headless backend for calling the text operations
// directly; drawing goes to page 0.
struct Desk {
    // Declared first because the program is built on it; it also outlives the program, as members
    // are destroyed in reverse order.
    HeadlessPlatform platform;
    std::unique_ptr<Program> program = std::make_unique<Program>(platform);
    // Refers into the object program owns, so program must not be reset or replaced while a Desk
    // is in use.
    Screen& screen = program->screen;
    const Page& page(int n = 0) { return platform.frame().pages[n]; }
    // Message 3 is storage no screen draws.
    void say(int n, std::string_view text) { screen.messages.setText(n, text); }
};

TEST(PrintMessage, ColourBytesActOnlyInsideTheMessage) {
    Desk d;
    // The literal is split because a hex escape takes every hex digit that follows: "\x04b" would
    // be the single character 0x4B.
    d.say(3,
          "a\x04"
          "b");
    d.screen.textColour = kGreen;
    d.screen.setCursor(1, 1);
    d.screen.printMessage(3);
    EXPECT_EQ(glyphColourAt(d.page(), 1, 1), 2);
    EXPECT_EQ(glyphColourAt(d.page(), 1, 2), 4);
    EXPECT_EQ(d.screen.textColour.index, 2);
    // The second message carries no colour byte, so it shows whether the red of the first leaked
    // out. It lands in column 3, as the colour byte took up no cell.
    d.say(3, "c");
    d.screen.printMessage(3);
    EXPECT_EQ(glyphColourAt(d.page(), 1, 3), 2);
}

TEST(PrintMessage, ReturnAndLineFeedMoveTheCursorIndependently) {
    Desk d;
    d.screen.textColour = kWhite;
    // From (2, 10), "ab" is followed by a return and a line feed to (3, 10). "cd" ends at column
    // 12, where the lone \n puts "ef" on row 4. The lone \r goes back to column 10 for the X,
    // leaving the cursor at 11.
    d.say(3, "ab\r\ncd\nef\rX");
    d.screen.setCursor(2, 10);
    d.screen.printMessage(3);
    EXPECT_EQ(textAt(d.page(), 2, 10, 2), "ab");
    EXPECT_EQ(textAt(d.page(), 3, 10, 2), "cd");
    // A lone \n keeps the column; a lone \r returns to the start column.
    EXPECT_EQ(textAt(d.page(), 4, 10, 4), "X ef");
    EXPECT_EQ(d.screen.cursor.row, 4);
    EXPECT_EQ(d.screen.cursor.column, 11);
}

TEST(PrintMessageOnFill, CoversOnlyTheCellsItDraws) {
    Desk d;
    d.screen.textColour = kBlack;
    d.screen.fillColour = kLightGrey;
    d.say(3, "LONGER");
    d.screen.setCursor(5, 0);
    d.screen.printMessageOnFill(3);
    d.say(3, "ab");
    d.screen.setCursor(5, 0);
    d.screen.printMessageOnFill(3);
    // The shorter message replaces two cells and leaves the last four of the longer one.
    EXPECT_EQ(textAt(d.page(), 5, 0, 6), "abNGER");
    EXPECT_EQ(backgroundAt(d.page(), 5, 0), 7);
}

TEST(FormatTwoDigits, BlankTensBelowTen) {
    Desk d;
    for (const auto& [number, text] :
         {std::pair{0, " 0"}, {7, " 7"}, {9, " 9"}, {10, "10"}, {20, "20"}, {99, "99"}}) {
        // The result is left in message 65, which is where the check reads it.
        d.screen.formatTwoDigits(number);
        EXPECT_EQ(d.screen.messages.view(65), text);
    }
}

TEST(EraseLastChar, DoesNothingAtTheStartColumn) {
    Desk d;
    // Sets the start column to 4 along with the cursor, so there is nothing to erase yet.
    d.screen.setCursor(3, 4);
    int count = 0, position = 0;
    d.screen.textColour = kLightBlue;
    d.screen.eraseLastChar(count, position);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(d.screen.cursor.column, 4);
    // With light blue as the text colour, an erase that painted anything would show on the black
    // page.
    EXPECT_EQ(coloursIn(d.page(), 0, 0, 639, 349), std::set<int>{0});
    // Moves the cursor alone and leaves the start column at 4, as if two characters had been
    // typed.
    d.screen.cursor.column = 6;
    count = 2;
    position = 2;
    d.screen.eraseLastChar(count, position);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(d.screen.cursor.column, 5);
    // The erased cell is (3, 5), x 40 to 47 and y 42 to 55. It is filled with the text colour, not
    // the fill colour.
    EXPECT_EQ(coloursIn(d.page(), 40, 42, 47, 55), std::set<int>{9});
}

TEST(ShowMessageLine, RestoresTheStateAndLeavesRowTwentyThreeBlack) {
    Desk d;
    d.platform.addScript("k");
    d.screen.setCursor(7, 9);
    // Puts the cursor away from its start column, so that the checks can tell whether 12 and 9 are
    // each restored.
    d.screen.cursor.column = 12;
    d.screen.textColour = kMagenta;
    const uint8_t key = d.screen.showMessageLine(116);
    EXPECT_EQ(key, 'k');
    EXPECT_EQ(d.screen.cursor.row, 7);
    EXPECT_EQ(d.screen.cursor.column, 12);
    EXPECT_EQ(d.screen.cursorStart.column, 9);
    EXPECT_EQ(d.screen.textColour.index, 5);
    EXPECT_EQ(d.screen.fillColour.index, 0);
    // Row 23 begins at y 23 * 14 = 322. The area checked spans columns 2 to 77.
    EXPECT_EQ(coloursIn(d.page(), 16, 322, 623, 335), std::set<int>{0});
}

TEST(ShowMessageLine, WaitsWithTheWarningShownInBlackOnLightRed) {
    Desk d;
    try {
        // No key is scripted, so the wait throws ScriptExhausted while the warning is still on the
        // page. That leaves it there to be examined; a normal return would already have blacked it
        // out.
        d.screen.showMessageLine(79);
        FAIL() << "expected the wait for a key";
    } catch (const ScriptExhausted&) {
    }
    EXPECT_TRUE(hasText(d.page(), 23, 3, "WARNING ! Maximum word length is 25 characters."));
    EXPECT_EQ(glyphColourAt(d.page(), 23, 3), 0);
    EXPECT_EQ(backgroundAt(d.page(), 23, 3), 12);
}

TEST(ShowMessageLine, TheKeyHasPassedTheGlobalRules) {
    Desk d;
    d.platform.addScript("{Ctrl-X}");
    try {
        // The key must end the program from inside the wait instead of being handed back as the
        // answer, so returning at all is a failure.
        d.screen.showMessageLine(79);
        FAIL() << "Ctrl-X must end the program";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 3);
    }
}

TEST(DrawFramedWindow, FillsBetweenTheRowsWithAnInsetBlackFrame) {
    Desk d;
    d.screen.fillColour = kWhite;
    // 62 is a width in columns: x runs from 9 * 8 = 72 to 71 * 8 - 1 = 567. The height does not
    // fill whole rows; it starts 8 pixels into row 1 and ends 6 pixels into row 6.
    d.screen.drawFramedWindow(1, 9, 6, 62);  // x 72..567, y 22..90
    EXPECT_EQ(pixelAt(d.page(), 72, 21), 0);
    EXPECT_EQ(pixelAt(d.page(), 72, 22), 15);
    // The probes go diagonally inwards from the corner: 75 and 76 are black and 77 is white again,
    // so the frame lies three pixels in and is two thick here.
    EXPECT_EQ(pixelAt(d.page(), 75, 25), 0);
    EXPECT_EQ(pixelAt(d.page(), 76, 26), 0);
    EXPECT_EQ(pixelAt(d.page(), 77, 27), 15);
    EXPECT_EQ(pixelAt(d.page(), 567, 90), 15);
    EXPECT_EQ(pixelAt(d.page(), 564, 86), 0);
    EXPECT_EQ(pixelAt(d.page(), 562, 85), 15);
    EXPECT_EQ(pixelAt(d.page(), 567, 91), 0);
}

TEST(FlipPage, SwapsThePagesAndDrawsOnTheShownOne) {
    Desk d;
    d.screen.flipPage();
    EXPECT_EQ(d.platform.shownPage(), 1);
    EXPECT_EQ(d.screen.frontPage, 1);
    EXPECT_EQ(d.screen.backPage, 0);
    // Drawing follows the page now shown, so output after a flip is visible at once. Code that
    // builds a hidden picture has to choose the other page itself.
    EXPECT_EQ(d.screen.drawPage, 1);
    d.screen.flipPage();
    EXPECT_EQ(d.platform.shownPage(), 0);
    EXPECT_EQ(d.screen.drawPage, d.screen.frontPage);
    EXPECT_EQ(d.screen.frontPage, 0);
}

TEST(DrawProcessFrame, BuildsOnTheHiddenPage) {
    Desk d;
    d.screen.drawProcessFrame(20);
    const Page& hidden = d.page(1);
    EXPECT_TRUE(hasText(hidden, 0, 31, "THE LOAD PROCESS"));
    EXPECT_EQ(backgroundAt(hidden, 0, 0), 11);
    // Columns 0 and 79 and the bottom row are light cyan around a black middle.
    EXPECT_EQ(backgroundAt(hidden, 5, 0), 11);
    EXPECT_EQ(backgroundAt(hidden, 5, 79), 11);
    EXPECT_EQ(backgroundAt(hidden, 5, 40), 0);
    EXPECT_EQ(backgroundAt(hidden, 24, 40), 11);
    // Page 0 is the shown one in a new program, and it must stay untouched while the frame is
    // built on page 1.
    EXPECT_EQ(coloursIn(d.page(0), 0, 0, 639, 349), std::set<int>{0});
}

}  // namespace
}  // namespace lex::test
