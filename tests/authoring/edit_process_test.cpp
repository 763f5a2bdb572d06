// Edit through the main menu on a list put into the record beforehand:
// the screen, the highlight, the four functions and the ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring_support.h"
#include "shell/program.h"

namespace lex::test {
namespace {

// The words of the current list, in order.
std::vector<std::string> words(Program& program) {
    std::vector<std::string> out;
    // Stops at wordCount, so bytes left in unused entries do not show up as words.
    for (int i = 0; i < program.wordList.wordCount; ++i) out.push_back(wordOf(program.wordList, i));
    return out;
}

// The grid as shown: "number word" of each line in use, and which word is yellow.
struct GridView {
    std::vector<std::string> lines;
    // Zero-based entry number, or -1 if no word is yellow.
    int highlighted = -1;
};
// Reads the twenty grid lines, whatever the list holds. The first count lines are returned for the
// caller to compare, and the remaining ones are checked here to be blank, so a line left over from
// a longer list fails the test.
GridView gridOf(const Page& page, int count) {
    GridView view;
    for (int n = 0; n < 20; ++n) {
        // Ten lines to a column: entry 12, the thirteenth, is read from row 15 at column 48.
        const int row = 13 + n % 10;
        const int column = n < 10 ? 8 : 48;
        // Four cells for the number, its point and a blank, and 25 for the longest word.
        std::string line = textAt(page, row, column, 29);
        // On a blank line the search finds nothing and returns npos. Adding 1 wraps that to 0, so
        // the whole line is erased and compares equal to "".
        line.erase(line.find_last_not_of(' ') + 1);
        if (n < count) {
            view.lines.push_back(line);
            // The colour is taken from the word's first letter, four cells in, because the number
            // before it does not tell which word is selected. If several words were yellow, the
            // last one would be reported.
            if (glyphColourAt(page, row, column + 4) == 14) view.highlighted = n;
        } else {
            EXPECT_EQ(line, "") << "grid line " << n + 1 << " should be empty";
        }
    }
    return view;
}

std::vector<std::string> numbered(const std::vector<std::string>& words) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        // Pads the number to two places as the grid does: index 0 gives " 1. w1" and index 11
        // gives "12. w12".
        lines.push_back((number.size() < 2 ? " " : "") + number + ". " + words[i]);
    }
    return lines;
}

// Checks record, grid and highlight after an Edit session that is back at
// the selecting state.
void expectList(ProgramRun& run, const std::vector<std::string>& expected, int highlighted) {
    Program& program = run.program();
    // The record, the screen and the grid's own idea of the current word are compared separately,
    // because a function can update one and forget another.
    EXPECT_EQ(words(program), expected);
    const GridView view = gridOf(run.shownPage(), static_cast<int>(expected.size()));
    EXPECT_EQ(view.lines, numbered(expected));
    EXPECT_EQ(view.highlighted, highlighted);
    EXPECT_EQ(program.wordGrid.currentWord, highlighted);
    for (size_t i = expected.size(); i < 20; ++i) {
        // Entries past the end must have length 0. After a delete from three words, for example,
        // entry 2 has to be cleared and not just left out of the count.
        EXPECT_EQ(program.wordList.wordLengths[i], 0) << "entry " << i;
    }
}

TEST(EditProcess, TheScreenOfTheSelectingState) {
    ProgramRun run;
    // The list has to be in the record before the keys run, because Edit shows just a message when
    // there is none.
    putList(run.program(), 12);
    // One Down moves the highlight from entry 0 to entry 1, which is why d2 appears as the old
    // definition below.
    run.run(toEdit() + "{Down}");
    const Page& page = run.shownPage();
    EXPECT_EQ(run.platform().shownPage(), 0);
    EXPECT_TRUE(hasText(page, 0, 31, "THE EDIT PROCESS"));
    EXPECT_TRUE(hasText(page, 2, 31, "PAGE-123 Word List"));
    EXPECT_EQ(glyphColourAt(page, 2, 31), 4);
    // The name fills columns 31 to 38, so column 41 lies in "Word List" and has the plain text
    // colour.
    EXPECT_EQ(glyphColourAt(page, 2, 41), 0);
    EXPECT_TRUE(
        hasText(page, 3, 13, "Using the \x18\x19\x1a\x1b keys: High light the desired word, then"));
    EXPECT_TRUE(hasText(page, 4, 13, "press ENTER and follow directions on bottom line."));
    EXPECT_TRUE(hasText(page, 5, 27, "      EDIT FUNCTION      "));
    // Six blanks lead the title, so its first letter is at column 33.
    EXPECT_EQ(glyphColourAt(page, 5, 33), 4);
    EXPECT_EQ(backgroundAt(page, 6, 12), 15);  // the window reaches row 6
    EXPECT_TRUE(hasText(page, 7, 3, "Old Definition: d2"));
    EXPECT_EQ(glyphColourAt(page, 7, 3), 12);
    // The label's sixteen characters from column 3 put the definition at column 19, in a colour of
    // its own.
    EXPECT_EQ(glyphColourAt(page, 7, 19), 14);
    EXPECT_TRUE(hasText(page, 24, 1, "OPTIONS:  Quit editing."));
    // Column 11 is the Q of "Quit", the letter to press, set off by its colour.
    EXPECT_EQ(glyphColourAt(page, 24, 11), 4);
    const GridView view = gridOf(page, 12);
    EXPECT_EQ(view.highlighted, 1);
    EXPECT_EQ(view.lines[11], "12. w12");
    savePng(page, "edit-select");

    ProgramRun menu;
    putList(menu.program(), 12);
    // Enter on the highlighted word changes the bottom line from the selecting options to the
    // functions.
    menu.run(toEdit() + "{Enter}");
    EXPECT_TRUE(
        hasText(menu.shownPage(), 24, 1, "OPTIONS:  Change   Insert   Append   Delete   Quit"));
    savePng(menu.shownPage(), "edit-function-menu");
}

TEST(EditProcess, WithoutAListOnlyMessage24) {
    ProgramRun run;
    run.run(toEdit());
    const Page& page = run.shownPage();
    EXPECT_TRUE(hasText(page, 10, 15, "No Word List is available. You must LOAD or BUILD a"));
    EXPECT_TRUE(hasText(page, 11, 15, "WORD LIST.               Press any key to continue."));
    EXPECT_EQ(backgroundAt(page, 10, 14), 12);
    savePng(page, "edit-no-list");

    ProgramRun back;
    // One key dismisses the message and leads straight back to the menu, without a selecting state
    // in between.
    back.run(toEdit() + "x");
    EXPECT_EQ(back.platform().shownPage(), 1);
    EXPECT_EQ(back.program().keyboard.escReturns, 0);
}

TEST(EditProcess, TheHighlightMovesByKeyCodes) {
    struct Case {
        const char* what;
        int count;
        std::string keys;
        int at;
    };
    // Left and Right move by ten, and only if the target entry exists: from 3, Right needs entry
    // 13, so 14 words are enough and 13 are not. Capitals P, M, H and K have the character codes
    // 80, 77, 72 and 75, which are the scan codes of Down, Right, Up and Left. PMHK therefore goes
    // from 0 to 1, 11, 10 and back to 0.
    const Case cases[] = {
        {"Right from 3 with 14 entries", 14, "{Down}{Down}{Down}{Right}", 13},
        {"Right from 3 with 13 entries", 13, "{Down}{Down}{Down}{Right}", 3},
        {"Right from 10 never", 20, "{Right}{Right}", 10},
        {"Left from 0-9 is ignored", 20, "{Down}{Down}{Left}", 2},
        {"Left from 13 goes to 3", 20, "{Right}{Down}{Down}{Down}{Left}", 3},
        {"Up from 10 goes to 9", 20, "{Right}{Up}", 9},
        {"Down from 9 goes to 10", 20, "{Right}{Up}{Down}", 10},
        {"Up at 0 and Down at the last do nothing", 2, "{Up}{Down}{Down}{Down}", 1},
        {"capital P moves down, small p does not", 5, "PpP", 2},
        {"capitals M, H and K move too", 15, "PMHK", 0},
    };
    for (const Case& c : cases) {
        ProgramRun run;
        putList(run.program(), c.count);
        run.run(toEdit() + c.keys);
        EXPECT_EQ(run.program().wordGrid.currentWord, c.at) << c.what;
        EXPECT_EQ(gridOf(run.shownPage(), c.count).highlighted, c.at) << c.what;
        const std::string definition = "d" + std::to_string(c.at + 1);
        // The blank after the definition keeps "d1" from matching "d10" or "d14".
        EXPECT_TRUE(hasText(run.shownPage(), 7, 19, definition + " ")) << c.what;
        // Moves that lead nowhere are ignored without a beep.
        EXPECT_EQ(run.platform().bellCount(), 0) << c.what;
    }
}

TEST(EditProcess, InsertAndAppendPlaceTheNewEntry) {
    struct Case {
        const char* what;
        std::string keys;
        std::vector<std::string> words;
        int highlighted;
    };
    // Insert puts the new entry at the highlighted position and pushes that word down, while
    // Append puts it one further. From entry 0 the results are 0 and 1. The highlight ends on the
    // new entry in both, and capital and small letters are accepted alike.
    const Case cases[] = {
        {"insert before entry 0", "{Enter}inew{Enter}nd{F1}", {"new", "w1", "w2", "w3"}, 0},
        {"insert before entry 2", "PP{Enter}Inew{Enter}nd{F1}", {"w1", "w2", "new", "w3"}, 2},
        {"append after the last", "PP{Enter}anew{Enter}nd{F1}", {"w1", "w2", "w3", "new"}, 3},
        {"append after entry 0", "{Enter}Anew{Enter}nd{F1}", {"w1", "new", "w2", "w3"}, 1},
    };
    for (const Case& c : cases) {
        ProgramRun run;
        putList(run.program(), 3);
        run.run(toEdit() + c.keys);
        SCOPED_TRACE(c.what);
        expectList(run, c.words, c.highlighted);
        const WordList& list = run.program().wordList;
        EXPECT_EQ(list.definitions[c.highlighted], layout("nd"));
        // The stored length is that of the whole field: three lines of 60 cells and two line
        // breaks of two bytes make 184, however short the text.
        EXPECT_EQ(list.definitionLengths[c.highlighted], 184);
        // The other entries kept their own definitions.
        for (int i = 0; i < 4; ++i) {
            if (i == c.highlighted) continue;
            // Word and definition share their number, so "w2" must still carry "d2" after it has
            // moved. A shift that moved the words alone would fail here.
            const std::string d = "d" + wordOf(list, i).substr(1);
            EXPECT_EQ(list.definitions[i], layout(d)) << i;
        }
        const Page& page = run.shownPage();
        // Row 2 keeps the first line of the Build text over the list name.
        EXPECT_TRUE(hasText(page, 2, 13, "Building a WORD LIST is key to using LEXIMORA"));
        EXPECT_TRUE(hasText(page, 3, 13, "Using the \x18\x19\x1a\x1b keys: High light"));
        EXPECT_TRUE(hasText(page, 5, 27, "      EDIT FUNCTION      "));
        EXPECT_TRUE(hasText(page, 7, 3, "Old Definition: nd"));
        if (c.highlighted == 0) savePng(page, "edit-after-insert");
    }
}

// The bytes an insertion leaves: a new word typed over the start of the field
// it opened, and an abandoned one leaving a copy in the first unused entry.
TEST(EditProcess, InsertLeavesTheRecordBytesInPlace) {
    // Three entries are in use. The fourth has lengths of 0 but still holds old bytes, so the
    // tests can see what a shift writes beyond the end of the list.
    const auto setUp = [](Program& program) {
        WordList& list = program.wordList;
        list.wordCount = 3;
        putEntry(list, 0, "alpha", layout("first"));
        putEntry(list, 1, "beta", layout("second"));
        putEntry(list, 2, "gamma", layout("third"));
        putEntry(list, 3, "stale", layout("stale"), 0);
        // The word's bytes stay in the field and just the length says that the entry is unused.
        list.wordLengths[3] = 0;
    };
    // Both expected images start from these leftover bytes and write the entries over them in the
    // order the program would.
    FileImage stale;
    stale.word(3, "stale").definition(3, layout("stale")).lengths(3, 0, 0);
    {
        ProgramRun run;
        setUp(run.program());
        // The highlight is on beta, so beta and gamma move down to entries 2 and 3, and xy is
        // typed into entry 1.
        run.run(toEdit() + "P{Enter}ixy{Enter}nd{F1}");
        FileImage expected = stale;
        expected.count(4)
            .word(0, "alpha")
            .definition(0, layout("first"))
            .word(1, "beta")
            .word(1, "xy")
            .definition(1, layout("nd"))
            .word(2, "beta")
            .definition(2, layout("second"))
            .word(3, "gamma")
            .definition(3, layout("third"));
        const ListImage image = toImage(run.program().wordList);
        // Comparing the whole image also covers bytes past the end of a word, which the lengths
        // hide. Entry 1 is expected to hold beta overwritten by xy, so its last two letters are
        // still there.
        EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.end()), expected.bytes());
    }
    {
        ProgramRun run;
        setUp(run.program());
        // Opening the gap copies gamma to entry 3, and Esc moves the entries up again. That copy
        // stays behind with both lengths at 0, which is what the expected image spells out.
        run.run(toEdit() + "P{Enter}ixy{Esc}");
        FileImage expected = stale;
        expected.count(3)
            .word(0, "alpha")
            .definition(0, layout("first"))
            .word(1, "beta")
            .definition(1, layout("second"))
            .word(2, "gamma")
            .definition(2, layout("third"))
            .word(3, "gamma")
            .definition(3, layout("third"))
            .lengths(3, 0, 0);
        const ListImage image = toImage(run.program().wordList);
        EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.end()), expected.bytes());
    }
    // While its word is typed the record holds only entries with words, so
    // leaving the program there leaves nothing half made.
    for (const char* keys : {"P{Enter}i", "P{Enter}ixy", "PP{Enter}a"}) {
        ProgramRun run;
        setUp(run.program());
        run.run(toEdit() + keys);
        const WordList& list = run.program().wordList;
        // The gap is open on the screen but not yet counted in the record.
        EXPECT_EQ(list.wordCount, 3) << keys;
        for (int i = 0; i < 3; ++i) EXPECT_GE(list.wordLengths[i], 1) << keys << " entry " << i;
        EXPECT_TRUE(hasText(run.shownPage(), 7, 2, "Type word: ")) << keys;
    }
}

TEST(EditProcess, TheScreensWhileInserting) {
    ProgramRun run;
    putList(run.program(), 3);
    run.run(toEdit() + "P{Enter}i");
    const Page& page = run.shownPage();
    EXPECT_TRUE(hasText(page, 5, 27, " *** INSERT FUNCTION *** "));
    EXPECT_TRUE(hasText(page, 7, 2, "Type word: "));
    // Four lines are asked for although the record still counts three words, because the gap has a
    // line of its own.
    const GridView view = gridOf(page, 4);
    // The open line has its number but no word yet, and trimming the blanks leaves " 2.".
    EXPECT_EQ(view.lines, (std::vector<std::string>{" 1. w1", " 2.", " 3. w2", " 4. w3"}));
    savePng(page, "edit-insert-word");

    ProgramRun definition;
    putList(definition.program(), 3);
    definition.run(toEdit() + "P{Enter}anew{Enter}");
    const Page& def = definition.shownPage();
    EXPECT_TRUE(hasText(def, 5, 27, " *** APPEND FUNCTION *** "));
    EXPECT_TRUE(hasText(def, 10, 2, "Type definition: "));
    // Appending after entry 1 makes the new entry number 2, and it is highlighted while its
    // definition is being typed.
    EXPECT_EQ(gridOf(def, 4).highlighted, 2);
    savePng(def, "edit-append-definition");
}

TEST(EditProcess, AnAbandonedNewEntryIsTakenOutAgain) {
    struct Case {
        const char* what;
        std::string keys;
        int highlighted;
    };
    // After an abandoned insert the highlight is back on the word it started from. After an
    // abandoned append it stays where the new entry was: from entry 1 that is 2, from entry 0 it
    // is 1. After the last word that place no longer exists, so it falls back from 3 to 2.
    const Case cases[] = {
        {"insert, F2 at the word", "P{Enter}inew{F2}", 1},
        {"insert, Esc at the definition", "P{Enter}inew{Enter}abc{Esc}", 1},
        {"append, Esc at the word", "P{Enter}a{Esc}", 2},
        {"append, F2 at the definition", "{Enter}anew{Enter}x{F2}", 1},
        {"append after the last, Esc", "PP{Enter}anew{Esc}", 2},
    };
    for (const Case& c : cases) {
        ProgramRun run;
        putList(run.program(), 3);
        // A copy taken before the run, because the session works on the record itself.
        const WordList before = run.program().wordList;
        run.run(toEdit() + c.keys);
        SCOPED_TRACE(c.what);
        expectList(run, {"w1", "w2", "w3"}, c.highlighted);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(run.program().wordList.definitions[i], before.definitions[i]) << i;
            EXPECT_EQ(run.program().wordList.definitionLengths[i], 184) << i;
        }
        // Back at the selecting state Esc is armed again, even where an Esc was what abandoned the
        // entry.
        EXPECT_EQ(run.program().keyboard.escReturns, 1);
    }
}

TEST(EditProcess, DeleteMovesTheRestUpAndKeepsTheLastEntry) {
    struct Case {
        const char* what;
        int count;
        std::string keys;
        std::vector<std::string> words;
        int highlighted;
    };
    // The highlight keeps its position and so lands on the word that moved up, except at the end
    // of the list, where it steps back from 2 to 1. With twelve words Right selects entry 10, and
    // w12 moves up from row 14 to row 13 of the second column. The x in the last case dismisses
    // the refusal.
    const Case cases[] = {
        {"the last entry", 3, "PP{Enter}d", {"w1", "w2"}, 1},
        {"a middle entry", 3, "P{Enter}D", {"w1", "w3"}, 1},
        {"the first entry", 3, "{Enter}d", {"w2", "w3"}, 0},
        {"entry 11 of 12: the second column closes up",
         12,
         "{Right}{Enter}d",
         {"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10", "w12"},
         10},
        {"the only entry stays", 1, "{Enter}dx", {"w1"}, 0},
    };
    for (const Case& c : cases) {
        ProgramRun run;
        putList(run.program(), c.count);
        run.run(toEdit() + c.keys);
        SCOPED_TRACE(c.what);
        expectList(run, c.words, c.highlighted);
        // The refusal to delete the only entry beeps once, and a normal delete is silent.
        EXPECT_EQ(run.platform().bellCount(), c.count == 1 ? 1 : 0);
        const std::string d = "d" + c.words[c.highlighted].substr(1);
        EXPECT_TRUE(hasText(run.shownPage(), 7, 19, d + " "));
    }
    ProgramRun only;
    putList(only.program(), 1);
    // Without a key after the d the refusal is still on the screen.
    only.run(toEdit() + "{Enter}d");
    const Page& page = only.shownPage();
    EXPECT_TRUE(hasText(page, 8, 24, "A WORD LIST must have at least"));
    EXPECT_TRUE(hasText(page, 9, 24, "one word. - Any key to continue."));
    EXPECT_EQ(backgroundAt(page, 8, 23), 12);
    EXPECT_TRUE(hasText(page, 5, 27, " *** DELETE FUNCTION *** "));
    savePng(page, "edit-delete-only");
}

TEST(EditProcess, InsertOrAppendOnAFullListShowsMessage78) {
    for (const char* key : {"i", "a"}) {
        ProgramRun run;
        putList(run.program(), 20);
        run.run(toEdit() + "{Enter}" + key);
        const Page& page = run.shownPage();
        EXPECT_TRUE(hasText(page, 8, 9, "WARNING ! Word List is full - any key to acknowledge."));
        EXPECT_EQ(glyphColourAt(page, 8, 9), 14);
        // Both functions show the same message, but Append beeps and Insert does not.
        EXPECT_EQ(run.platform().bellCount(), std::string(key) == "a" ? 1 : 0);
        if (std::string(key) == "a") savePng(page, "edit-append-full");

        ProgramRun after;
        putList(after.program(), 20);
        // The x dismisses the message. The list keeps its twenty words and the highlight does not
        // move.
        after.run(toEdit() + "{Enter}" + key + "x");
        EXPECT_EQ(after.program().wordList.wordCount, 20);
        EXPECT_EQ(gridOf(after.shownPage(), 20).highlighted, 0);
    }
}

TEST(EditProcess, ChangeWordDefinitionOrBoth) {
    struct Case {
        const char* what;
        std::string keys;
        std::string word;
        DefinitionBuffer definition;
    };
    const Case cases[] = {
        {"word", "P{Enter}cwnew{Enter}", "new", layout("d2")},
        {"definition", "P{Enter}cDX{Down}Y{F1}", "w2", layout("X2", " Y")},
        {"both", "P{Enter}Cbnew{Enter}{Del}{Del}Z{F1}", "new", layout("Z")},
        {"both, F2 at the word still changes the definition", "P{Enter}cbab{F2}Z{F1}", "w2",
         layout("Z2")},
        {"both, Esc at the word stops there", "P{Enter}cbab{Esc}", "w2", layout("d2")},
        {"word, F2 keeps the old", "P{Enter}cwab{F2}", "w2", layout("d2")},
        {"Q and other keys", "P{Enter}cxyq", "w2", layout("d2")},
        {"Esc", "P{Enter}c{Esc}", "w2", layout("d2")},
    };
    for (const Case& c : cases) {
        ProgramRun run;
        putList(run.program(), 3);
        run.run(toEdit() + c.keys);
        SCOPED_TRACE(c.what);
        // The neighbours w1 and w3 are checked along with the changed entry, and the highlight
        // must not have moved.
        expectList(run, {"w1", c.word, "w3"}, 1);
        EXPECT_EQ(run.program().wordList.definitions[1], c.definition);
        EXPECT_EQ(run.program().keyboard.escReturns, 1);
        EXPECT_TRUE(hasText(run.shownPage(), 5, 27, "      EDIT FUNCTION      "));
        EXPECT_TRUE(hasText(run.shownPage(), 2, 31, "PAGE-123 Word List"));
    }
    ProgramRun prompt;
    putList(prompt.program(), 3);
    prompt.run(toEdit() + "{Enter}c");
    const Page& page = prompt.shownPage();
    EXPECT_TRUE(hasText(page, 24, 1, "Change: Word/Definition/Both   OR   Quit changes."));
    EXPECT_TRUE(hasText(page, 5, 27, " *** CHANGE FUNCTION *** "));
    savePng(page, "edit-change-prompt");

    ProgramRun word;
    putList(word.program(), 3);
    // The new word is not ended, so the prompt shows the part typed so far.
    word.run(toEdit() + "{Enter}cwab");
    EXPECT_TRUE(hasText(word.shownPage(), 7, 2, "Type word: ab"));
    savePng(word.shownPage(), "edit-change-word");
}

TEST(EditProcess, WaysOutAndWhatEscDoes) {
    // Esc while selecting leaves at once, the changes in memory.
    ProgramRun esc;
    putList(esc.program(), 3);
    // Deletes w1, moves down to the last of the two remaining words and leaves without the end
    // question.
    esc.run(toEdit() + "{Enter}dP{Esc}");
    EXPECT_EQ(esc.platform().shownPage(), 1);
    EXPECT_EQ(words(esc.program()), (std::vector<std::string>{"w2", "w3"}));
    EXPECT_TRUE(hasText(esc.shownPage(), 3, 21, "PAGE-123"));
    EXPECT_TRUE(hasText(esc.shownPage(), 4, 19, " 2"));
    EXPECT_EQ(esc.program().keyboard.escReturns, 0);

    // Q, then Neither; PgDn counts as Q at the function menu.
    for (const char* keys : {"qN", "{Enter}Qn", "{Enter}{PgDn}n"}) {
        // N at the end question stands for Neither. PgDn works as Q because its scan code, 81, is
        // the character code of Q.
        ProgramRun run;
        putList(run.program(), 3);
        run.run(toEdit() + keys);
        EXPECT_EQ(run.platform().shownPage(), 1) << keys;
        EXPECT_EQ(run.program().wordList.wordCount, 3) << keys;
        // Neither skips the disk but leaves the list and its name current in memory.
        EXPECT_EQ(listName(run.program()), "PAGE-123");
    }

    // The end question; other keys, Esc among them, do not answer it.
    ProgramRun question;
    putList(question.program(), 3);
    // The x, the Enter and the Esc are ignored as answers, yet the Esc still uses up its one free
    // return, so the flag is 0 afterwards.
    question.run(toEdit() + "Qx{Enter}{Esc}");
    const Page& page = question.shownPage();
    EXPECT_TRUE(
        hasText(page, 24, 1, "Do you want to Save/Replace/Neither this word list on disk?"));
    // Column 16 is the S of "Save", after the fifteen characters that start at column 1.
    EXPECT_EQ(glyphColourAt(page, 24, 16), 4);
    EXPECT_EQ(question.program().keyboard.escReturns, 0);
    savePng(page, "edit-end-question");

    // An Esc at the function menu is ignored but disarms Esc: the next one ends the program.
    ProgramRun menu;
    putList(menu.program(), 3);
    // The x between the two Escs is no function and does not arm the key again.
    EXPECT_EQ(menu.run(toEdit() + "{Enter}{Esc}x{Esc}"), 3);
    ProgramRun inFunction;
    putList(inFunction.program(), 3);
    // Choosing Change and its word entry is not enough to arm Esc. The second Esc comes before the
    // function is back at the selecting state, so it ends the program instead of abandoning the
    // word.
    EXPECT_EQ(inFunction.run(toEdit() + "{Enter}{Esc}cw{Esc}"), 3);
    // A function arms it again.
    ProgramRun rearmed;
    putList(rearmed.program(), 3);
    // Here q leaves Change first and the selecting state arms the key, so the last Esc goes to the
    // menu and the program keeps running.
    EXPECT_EQ(rearmed.run(toEdit() + "{Enter}{Esc}cq{Esc}"), std::nullopt);
    EXPECT_EQ(rearmed.platform().shownPage(), 1);
}

}  // namespace
}  // namespace lex::test
