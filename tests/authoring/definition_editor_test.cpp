// The definition editor, driven through Build's first definition and
// Edit's Change Definition on the headless backend.
#include <gtest/gtest.h>

#include <string>

#include "authoring_support.h"
#include "screen/graphics/fonts.h"
#include "shell/program.h"
#include "tools/command.h"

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

TEST(DefinitionEditor, UpperHalfCodesShowTheirOwnGlyphsAnd127ThePlaceholder) {
    ProgramRun run;
    run.run(inFirstDefinition("{127}{130}{200}"));
    const Page& page = run.shownPage();
    expectGlyph(page, 10, 19, kPlaceholderCode, 12, 8);
    expectGlyph(page, 10, 20, 130, 12, 8);  // é
    expectGlyph(page, 10, 21, 200, 12, 8);  // a box corner
    EXPECT_EQ(run.program().authoring.editor.definitionBuffer[1], 130);
    EXPECT_EQ(run.program().authoring.editor.definitionBuffer[2], 200);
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

TEST(DefinitionEditor, AStoredDefinitionOffTheLayoutIsBroughtIntoIt) {
    // Breaks after "short" and "line two", as another program might write them.
    DefinitionBuffer odd;
    odd.fill(' ');
    const std::string text = "short\r\nline two\r\nthree";
    std::copy(text.begin(), text.end(), odd.begin());
    for (const uint8_t length : {uint8_t{184}, uint8_t{0}}) {
        ProgramRun run;
        putList(run.program(), 2);
        putEntry(run.program().wordList, 0, "odd", odd, length);
        run.run(toEdit() + "{Enter}cd");
        const Page& page = run.shownPage();
        EXPECT_EQ(textAt(page, 10, 20, 5), "hort ");  // the cursor sits on the first cell
        EXPECT_EQ(textAt(page, 11, 19, 9), "line two ");
        EXPECT_EQ(textAt(page, 12, 19, 6), "three ");
        // The old definition above shows it as it stands, or not at all when its length is 0.
        EXPECT_EQ(textAt(page, 8, 19, 8), length ? "line two" : "        ");
        if (length == 184) savePng(page, "edit-change-definition");
    }
    // The cursor keeps the fixed layout, and F1 stores what was shown and typed.
    ProgramRun run;
    putList(run.program(), 2);
    putEntry(run.program().wordList, 0, "odd", odd, 0);
    run.run(toEdit() + "{Enter}cdX{Down}Y{F1}");
    const WordList& list = run.program().wordList;
    EXPECT_EQ(list.definitionLengths[0], 184);
    EXPECT_EQ(list.definitions[0], layout("Xhort", "lYne two", "three"));
}

// A definition typed with a line feed (Ctrl-J) among its characters, saved
// by Build and loaded again: Change Definition shows each byte in the cell
// it was typed in, and F1 with Replace leaves the list file as it was.
TEST(DefinitionEditor, ALineFeedTypedIntoALineIsShownAndSavedWhereItWasTyped) {
    ProgramRun run;
    const std::string build = toBuild() + "w{Enter}a {224} b{Tab}c{Ctrl-J}d{F1}{F2}ylf{Enter}n";
    const std::string load = "{Down}{Enter}{Enter}{Enter}";
    const std::string edit = "{Down}{Enter}{Enter}cd";
    run.run(build + load + edit);
    const std::vector<uint8_t> saved = fileBytes(run.dir() / "LF.DTA");
    ASSERT_EQ(saved.size(), 4224u);
    const std::string typed = "a \xE0 b\tc\nd";
    EXPECT_EQ(lineOf(run.program().wordList.definitions[0], 0),
              typed + std::string(60 - typed.size(), ' '));
    const Page& page = run.shownPage();
    ASSERT_TRUE(hasText(page, 10, 2, "Edit definition:"));
    expectGlyph(page, 10, 19 + 7, '\n', 12, 8);
    expectGlyph(page, 10, 19 + 8, 'd', 12, 8);
    EXPECT_EQ(textAt(page, 11, 19, 60), std::string(60, ' '));

    for (const std::string change : {"", "x{Left}a"}) {
        run.restart();
        run.run(std::string(kPassStartup) + load + edit + change + "{F1}qr");
        EXPECT_EQ(fileBytes(run.dir() / "LF.DTA"), saved) << change;
    }
}

// Shows the three rows of the editor's area.
std::vector<std::string> editorRows(const Page& page) {
    return {textAt(page, 10, 19, 60), textAt(page, 11, 19, 60), textAt(page, 12, 19, 60)};
}

TEST(DefinitionEditor, AnUnbrokenStoredDefinitionIsWrappedAndSavedAsShown) {
    // 184 letters without a line break, as another program may write a
    // definition: the editor shows 180 of them on its three lines, and F1
    // stores those and nothing unseen.
    DefinitionBuffer unbroken;
    unbroken.fill('q');
    ProgramRun run;
    putList(run.program(), 2);
    putEntry(run.program().wordList, 0, "long", unbroken, 184);
    run.run(toEdit() + "{Enter}cd");
    const Page& page = run.shownPage();
    EXPECT_EQ(textAt(page, 10, 20, 59), std::string(59, 'q'));
    EXPECT_EQ(textAt(page, 11, 19, 60), std::string(60, 'q'));
    EXPECT_EQ(textAt(page, 12, 19, 60), std::string(60, 'q'));
    EXPECT_EQ(textAt(page, 7, 19, 60), std::string(60, 'q'));  // the old one as it stands
    // Nothing beyond column 78, nor on the rows below the old definition.
    EXPECT_EQ(coloursIn(page, 79 * 8, 7 * 14, 639, 13 * 14 - 1), std::set<int>{11});
    EXPECT_EQ(textAt(page, 8, 19, 60), std::string(60, ' '));

    ProgramRun stored;
    putList(stored.program(), 2);
    putEntry(stored.program().wordList, 0, "long", unbroken, 184);
    stored.run(toEdit() + "{Enter}cd{F1}");
    const std::string row(60, 'q');
    EXPECT_EQ(stored.program().wordList.definitions[0], layout(row, row, row));
}

TEST(DefinitionEditor, ADefinitionFromAnotherProgramIsSavedAsItWasShown) {
    // A list file written elsewhere: prose of 184 bytes with no line break,
    // and a definition with breaks in other places. Change Definition, F1,
    // Replace: the file then holds exactly the rows the editor showed, wrapped
    // as leximora-list import wraps the same text.
    const std::string prose =
        "The star at the centre of the solar system, a nearly perfect ball of hot plasma "
        "that gives the Earth its light and warmth; life depends on it, and so do we all.";
    ASSERT_LE(prose.size(), 184u);
    DefinitionBuffer first;
    first.fill(' ');
    std::copy(prose.begin(), prose.end(), first.begin());
    DefinitionBuffer second;
    second.fill(' ');
    const std::string broken = "The planet we live on,\r\nthe third from\r\nthe sun.";
    std::copy(broken.begin(), broken.end(), second.begin());

    ProgramRun run;
    const FileImage file = FileImage()
                               .count(2)
                               .word(0, "sun")
                               .definition(0, first)
                               .word(1, "earth")
                               .definition(1, second);
    writeFile(run.dir() / "OTHER.DTA", file.bytes());
    // Load OTHER, Edit: change the definition of each entry, then Replace.
    const std::string load = std::string(kPassStartup) + "{Down}{Enter}{Enter}{Enter}";
    const std::string edit = "{Down}{Enter}";
    std::vector<std::vector<std::string>> shown;
    run.run(load + edit + "{Enter}cd");
    shown.push_back(editorRows(run.shownPage()));
    ProgramRun again;
    writeFile(again.dir() / "OTHER.DTA", file.bytes());
    again.run(load + edit + "{Down}{Enter}cd");
    ASSERT_TRUE(hasText(again.shownPage(), 10, 2, "Edit definition:"));
    shown.push_back(editorRows(again.shownPage()));

    ProgramRun saved;
    writeFile(saved.dir() / "OTHER.DTA", file.bytes());
    EXPECT_EQ(saved.run(load + edit + "{Enter}cd{F1}{Down}{Enter}cd{F1}qr"), std::nullopt);
    const std::vector<uint8_t> bytes = fileBytes(saved.dir() / "OTHER.DTA");
    ASSERT_EQ(bytes.size(), 4224u);

    writeText(saved.dir() / "other.txt",
              "sun\n" + prose + "\n\nearth\nThe planet we live on,\nthe third from\nthe sun.\n");
    const CommandResult imported = runListTool(
        {"import", (saved.dir() / "other.txt").string(), (saved.dir() / "IMPORT.DTA").string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const std::vector<uint8_t> viaTool = fileBytes(saved.dir() / "IMPORT.DTA");
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        DefinitionBuffer stored;
        std::copy_n(bytes.begin() + 542 + 184 * entry, 184, stored.begin());
        EXPECT_EQ(bytes[22 + entry], 184);
        // The cursor stands on the first cell, so that one is not read.
        EXPECT_EQ(lineOf(stored, 0).substr(1), shown[entry][0].substr(1));
        for (int l = 1; l < 3; ++l) EXPECT_EQ(lineOf(stored, l), shown[entry][l]) << l;
        EXPECT_TRUE(std::equal(stored.begin(), stored.end(), viaTool.begin() + 542 + 184 * entry));
    }
    EXPECT_EQ(shown[0][0].substr(1, 19), "he star at the cent");
    EXPECT_EQ(shown[1][1], "the third from" + std::string(46, ' '));
}

}  // namespace
}  // namespace lex::test
