// The definition editor, driven through Build's first definition and
// Edit's Change Definition on the headless backend.
#include <gtest/gtest.h>

#include <string>

#include "authoring_support.h"
#include "screen/graphics/fonts.h"

namespace lex::test {
namespace {

std::string inFirstDefinition(std::string_view keys) {
    return toBuild() + "w{Enter}" + std::string(keys);
}

std::string repeat(std::string_view keys, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += keys;
    return out;
}

// Every character of the buffer is on the screen in its cell, in light red
// on dark grey; the cursor's own cell is left out (its underline reads '_').
void expectAreaShows(ProgramRun& run, const DefinitionBuffer& buffer, uint16_t cursorAt) {
    const Page& page = run.shownPage();
    for (int l = 0; l < 3; ++l) {
        std::string shown = textAt(page, 10 + l, 19, 60);
        std::string expected = lineOf(buffer, l);
        if (cursorAt / kDefinitionLineStride == l && cursorAt % kDefinitionLineStride < 60) {
            shown[cursorAt % kDefinitionLineStride] = expected[cursorAt % kDefinitionLineStride];
        }
        EXPECT_EQ(shown, expected) << "line " << l + 1;
    }
}

// The cell shows glyph code exactly, in colour on background (rows 0..rows-1).
void expectGlyph(const Page& page, int row, int column, int code, int colour, int background,
                 int rows = 14) {
    for (int y = 0; y < rows; ++y) {
        const uint8_t bits = normalFont[code * kNormalGlyphBytes + y];
        for (int x = 0; x < 8; ++x) {
            const bool set = (bits & (0x80 >> x)) != 0;
            ASSERT_EQ(pixelAt(page, column * 8 + x, row * 14 + y), set ? colour : background)
                << "cell " << row << "," << column << " x " << x << " y " << y;
        }
    }
}

struct EditorCase {
    const char* what;
    std::string keys;
    DefinitionBuffer buffer;
    uint16_t editPosition;
};

TEST(DefinitionEditor, TypingEnterBackspaceAndMovesKeepTheFixedLayout) {
    const std::string full = pattern(0, 180);
    const std::string sixty(60, 'a');
    const EditorCase cases[] = {
        {"wrap at 60: the 61st character goes to index 62", sixty + "b", layout(sixty, "b"), 63},
        {"Enter on an empty line 1", "{Enter}", layout(""), 62},
        {"Enter mid-line 2 erases the rest of the line",
         "{Down}hello world" + repeat("{Left}", 5) + "{Enter}", layout("", "hello"), 124},
        {"Backspace at the start of line 2 blanks index 59",
         repeat("{Right}", 59) + "yz{Left}{Backspace}", layout(std::string(59, ' ') + " ", "z"),
         59},
        {"Backspace at the very start does nothing", "{Backspace}", layout(""), 0},
        {"Insert at the end of line 1 moves its character to line 2",
         repeat("{Right}", 59) + "xy{Left}{Left}{Ins}", layout(std::string(59, ' ') + " ", "xy"),
         59},
        {"Delete at the end of line 1 pulls line 2's first character up",
         repeat("{Right}", 59) + "xy{Left}{Left}{Del}", layout(std::string(59, ' ') + "y"), 59},
        {"Insert on a full definition drops the last character",
         full + "{Left}{Up}{Up}" + repeat("{Left}", 59) + "{Ins}",
         layout(" " + pattern(0, 59), pattern(59, 60), pattern(119, 60)), 0},
        {"Delete on a full definition blanks the last cell",
         full + "{Left}{Up}{Up}" + repeat("{Left}", 59) + "{Del}",
         layout(pattern(1, 60), pattern(61, 60), pattern(121, 59)), 0},
        {"arrows do nothing at the edges",
         "{Left}{Up}" + repeat("{Down}", 3) + repeat("{Right}", 70) + "q",
         layout("", "", std::string(59, ' ') + "q"), kPastTheEnd},
        {"Up from past the end goes to the last cell of line 2", full + "{Up}!",
         layout(pattern(0, 60), pattern(60, 59) + "!", pattern(120, 60)), 122 + 2},
        {"Home, End, PgUp, PgDn, F3 and F10 are ignored", "ab{Home}{End}{PgUp}{PgDn}{F3}{F10}c",
         layout("abc"), 3},
        {"Tab and other control codes are kept", "a{Tab}{1}{31}b",
         layout("a\t\x01\x1f"
                "b"),
         5},
    };
    for (const EditorCase& c : cases) {
        ProgramRun run;
        EXPECT_EQ(run.run(inFirstDefinition(c.keys)), std::nullopt) << c.what;
        const DefinitionEditor& editor = run.program().authoring.editor;
        EXPECT_EQ(lineOf(editor.definitionBuffer, 0), lineOf(c.buffer, 0)) << c.what;
        EXPECT_EQ(lineOf(editor.definitionBuffer, 1), lineOf(c.buffer, 1)) << c.what;
        EXPECT_EQ(lineOf(editor.definitionBuffer, 2), lineOf(c.buffer, 2)) << c.what;
        EXPECT_EQ(editor.definitionBuffer, c.buffer) << c.what << " (line breaks)";
        EXPECT_EQ(editor.editPosition, c.editPosition) << c.what;
        if (c.editPosition != kPastTheEnd) {
            const Screen& s = run.program().screen;
            EXPECT_EQ(s.cursor.row, 10 + c.editPosition / 62) << c.what;
            EXPECT_EQ(s.cursor.column, 19 + c.editPosition % 62) << c.what;
            if (std::string_view(c.what).find("control") == std::string_view::npos) {
                expectAreaShows(run, c.buffer, c.editPosition);
            }
        }
    }
}

TEST(DefinitionEditor, TheCursorIsAYellowUnderlineThatMovesWithTheKeys) {
    ProgramRun run;
    run.run(inFirstDefinition("ab{Left}"));
    const Page& page = run.shownPage();
    // The underline sits on the cell's bottom row: yellow under 'b', dark grey again in the cell it
    // left.
    EXPECT_EQ(pixelAt(page, 20 * 8 + 3, 10 * 14 + 13), 14);
    EXPECT_EQ(coloursIn(page, 21 * 8, 10 * 14 + 13, 21 * 8 + 7, 10 * 14 + 13), std::set<int>{8});
    EXPECT_EQ(textAt(page, 10, 2, 19), "Type definition: ab");
    EXPECT_EQ(glyphColourAt(page, 10, 2), 10);
    EXPECT_EQ(glyphColourAt(page, 10, 19), 12);
    // The help text covers rows 3-4 of the window while the editor runs.
    EXPECT_TRUE(hasText(page, 3, 13, "Using the \x18\x19\x1a\x1b keys: Move CURSOR"));
    EXPECT_TRUE(hasText(page, 24, 1, "OPTIONS: Enter=End-of-Line  F1 Key=End-of-Def"));
    savePng(page, "build-definition-editor");
}

TEST(DefinitionEditor, ACharacterTheCursorPassedOverIsWholeAgain) {
    // g, y and the comma reach into the underline's pixel row.
    ProgramRun run;
    run.run(inFirstDefinition("gy,{Left}{Left}{Left}{Right}{Right}{Right}"));
    const Page& page = run.shownPage();
    expectGlyph(page, 10, 19, 'g', 12, 8);
    expectGlyph(page, 10, 20, 'y', 12, 8);
    expectGlyph(page, 10, 21, ',', 12, 8);
}

TEST(DefinitionEditor, The180thCharacterShowsMessage80AndTheDismissingKeyActs) {
    const std::string full = pattern(0, 180);
    {
        ProgramRun run;
        run.run(inFirstDefinition(full));
        const Page& page = run.shownPage();
        EXPECT_TRUE(hasText(page, 23, 3,
                            "WARNING ! Maximum definition length is 180 characters or 3 lines."));
        EXPECT_EQ(backgroundAt(page, 23, 2), 12);
        EXPECT_EQ(run.program().authoring.editor.editPosition, kPastTheEnd);
        savePng(page, "build-definition-full");
    }
    struct Case {
        const char* keys;
        uint16_t editPosition;
        bool messageAgain;
    };
    // After the message: another character or Enter shows it again, Left and
    // Backspace go back into the text, Right and Down do nothing.
    for (const Case& c :
         {Case{"x", kPastTheEnd, true}, Case{"{Enter}", kPastTheEnd, true},
          Case{"{Left}", 183, false}, Case{"{Backspace}", 183, false},
          Case{"{Right}", kPastTheEnd, false}, Case{"{Down}", kPastTheEnd, false}}) {
        ProgramRun run;
        run.run(inFirstDefinition(full + c.keys));
        const DefinitionEditor& editor = run.program().authoring.editor;
        EXPECT_EQ(editor.editPosition, c.editPosition) << c.keys;
        EXPECT_EQ(hasText(run.shownPage(), 23, 3, "WARNING ! Maximum definition"), c.messageAgain)
            << c.keys;
        const char last = c.keys == std::string("{Backspace}") ? ' ' : patternAt(179);
        EXPECT_EQ(editor.definitionBuffer[183], last) << c.keys;
        EXPECT_EQ(editor.definitionBuffer[122], 13);
        EXPECT_EQ(editor.definitionBuffer[123], 10);
        if (!c.messageAgain) {
            EXPECT_EQ(run.program().screen.cursor.row, 12) << c.keys;
            EXPECT_EQ(run.program().screen.cursor.column, c.editPosition == 183 ? 78 : 79)
                << c.keys;
        }
    }
    // Enter on line 3 reaches the limit too; the frame beside the area keeps its colour
    // whatever the cursor does past the end.
    ProgramRun run;
    run.run(inFirstDefinition("{Down}{Down}abc{Enter}{Ins}{Del}{Left}"));
    EXPECT_EQ(run.program().authoring.editor.editPosition, 183);
    EXPECT_EQ(coloursIn(run.shownPage(), 79 * 8, 10 * 14, 639, 13 * 14 - 1), std::set<int>{11});
}

TEST(DefinitionEditor, CodesWithoutAGlyphAreDrawnAsThePlaceholder) {
    ProgramRun run;
    run.run(inFirstDefinition("{127}{200}{255}"));
    const Page& page = run.shownPage();
    for (int column = 19; column <= 21; ++column) {
        expectGlyph(page, 10, column, kPlaceholderCode, 12, 8);
    }
    EXPECT_EQ(run.program().authoring.editor.definitionBuffer[1], 200);
}

TEST(DefinitionEditor, F1StoresTheWholeFieldAndF2OrEscStoreNothing) {
    {
        ProgramRun run;
        run.run(inFirstDefinition("{F1}"));
        const WordList& list = run.program().wordList;
        EXPECT_EQ(list.definitions[0], blankDefinition());
        EXPECT_EQ(list.definitionLengths[0], 184);
        EXPECT_EQ(list.wordCount, 1);
    }
    // Through Edit's Change Definition: F2 or Esc after changes leaves the
    // stored definition exactly as it was.
    for (const char* ending : {"{F2}", "{Esc}"}) {
        ProgramRun run;
        putList(run.program(), 2);
        const DefinitionBuffer before = run.program().wordList.definitions[0];
        run.run(toEdit() + "{Enter}cd" + "xyz{Ins}{Del}{Enter}{Backspace}" + ending);
        const WordList& list = run.program().wordList;
        EXPECT_EQ(list.definitions[0], before) << ending;
        EXPECT_EQ(list.definitionLengths[0], 184) << ending;
        EXPECT_EQ(list.definitions[1], layout("d2")) << ending;
    }
}

TEST(DefinitionEditor, AStoredDefinitionOffTheLayoutIsDrawnAsItStands) {
    // Breaks after "short" and "line two", as another program might write them.
    DefinitionBuffer odd;
    odd.fill(' ');
    const std::string text = "short\r\nline two\r\nthree";
    std::copy(text.begin(), text.end(), odd.begin());
    struct Case {
        uint8_t length;
    };
    for (const uint8_t length : {uint8_t{184}, uint8_t{0}}) {
        ProgramRun run;
        putList(run.program(), 2);
        putEntry(run.program().wordList, 0, "odd", odd, length);
        run.run(toEdit() + "{Enter}cd");
        const Page& page = run.shownPage();
        EXPECT_EQ(textAt(page, 10, 20, 5), "hort ");  // the cursor sits on the first cell
        EXPECT_EQ(textAt(page, 11, 19, 9), "line two ");
        EXPECT_EQ(textAt(page, 12, 19, 6), "three ");
        // The old definition above shows it the same way, or not at all when its length is 0.
        EXPECT_EQ(textAt(page, 8, 19, 8), length ? "line two" : "        ");
        if (length == 184) savePng(page, "edit-change-definition");
    }
    // The cursor keeps the fixed layout, and F1 stores the breaks where they belong.
    ProgramRun run;
    putList(run.program(), 2);
    putEntry(run.program().wordList, 0, "odd", odd, 0);
    run.run(toEdit() + "{Enter}cdX{Down}Y{F1}");
    const WordList& list = run.program().wordList;
    EXPECT_EQ(list.definitionLengths[0], 184);
    EXPECT_EQ(list.definitions[0][0], 'X');
    EXPECT_EQ(list.definitions[0][63], 'Y');
    for (const int at : {60, 122}) {
        EXPECT_EQ(list.definitions[0][at], 13);
        EXPECT_EQ(list.definitions[0][at + 1], 10);
    }
    EXPECT_EQ(list.definitions[0][5], 13);  // the other bytes stay as they stood
}

TEST(DefinitionEditor, AnUnbrokenStoredDefinitionStaysInsideItsArea) {
    DefinitionBuffer unbroken;
    unbroken.fill('q');
    ProgramRun run;
    putList(run.program(), 2);
    putEntry(run.program().wordList, 0, "long", unbroken, 184);
    run.run(toEdit() + "{Enter}cd");
    const Page& page = run.shownPage();
    EXPECT_EQ(textAt(page, 10, 20, 59), std::string(59, 'q'));
    EXPECT_EQ(textAt(page, 7, 19, 60), std::string(60, 'q'));
    // Nothing beyond column 78, nor on the rows below each definition.
    EXPECT_EQ(coloursIn(page, 79 * 8, 7 * 14, 639, 13 * 14 - 1), std::set<int>{11});
    EXPECT_EQ(textAt(page, 11, 19, 60), std::string(60, ' '));
    EXPECT_EQ(textAt(page, 8, 19, 60), std::string(60, ' '));
}

}  // namespace
}  // namespace lex::test
