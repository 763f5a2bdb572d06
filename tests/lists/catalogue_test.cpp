// The catalogue: which directory entries are list files, the order of the
// names, the grid, the picker's movement and the limits of the table.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "lists/list_test_support.h"
#include "shell/program.h"

namespace lex::test {
namespace {

// Copies the whole entry, so a short name keeps its padding: the first list in the 120-file test
// reads "L000" plus four blanks.
std::string nameAt(Lists& lists, int i) {
    return std::string(lists.catalogue[i].begin(), lists.catalogue[i].end());
}

std::vector<std::string> catalogueOf(Lists& lists) {
    std::vector<std::string> names;
    for (int i = 0; i < lists.catalogueCount; ++i) names.push_back(nameAt(lists, i));
    return names;
}

// Names run down a column of ten before the next column starts. Index 13 sits in row 9 + 3 = 12
// and, by cellColumn, in column 6 + 15 = 21.
int cellRow(int i) {
    return 9 + i % 10;
}
int cellColumn(int i) {
    return 6 + 15 * (i / 10);
}

// The order of creation does not settle the order in which a directory is read, so a test that
// depends on the found order calls insertCatalogueName itself.
void makeLists(const fs::path& dir, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        writeBytes(dir / (std::string(name) + ".DTA"), listFileBytes(sampleEntries(name, 2)));
    }
}

TEST(Catalogue, GridShowsSortedNamesAndEndMark) {
    ProgramRun run;
    makeLists(run.dir(), {"ZEBRA", "APPLE", "MANGO"});
    EXPECT_EQ(run.run(atMenu(kLoad)), std::nullopt);
    const Page& page = run.shownPage();
    EXPECT_EQ(textAt(page, 9, 6, 8), "APPLE   ");
    EXPECT_EQ(textAt(page, 10, 6, 8), "MANGO   ");
    EXPECT_EQ(textAt(page, 11, 6, 8), "ZEBRA   ");
    // The end mark takes the cell after the last name: three names put it at index 3, row 12.
    EXPECT_EQ(textAt(page, 12, 6, 9), "** End **");
    EXPECT_EQ(glyphColourAt(page, 9, 6), 14);  // the picker starts on the first name
    EXPECT_EQ(glyphColourAt(page, 10, 6), 12);
    EXPECT_EQ(glyphColourAt(page, 12, 6), 12);
    EXPECT_EQ(run.program().lists.catalogueCount, 3);
}

TEST(Catalogue, InsertionSortKeepsTheFoundNamesDot) {
    struct Case {
        std::vector<const char*> found;  // in the order the search returns them
        std::vector<const char*> sorted;
    };
    // The expected orders fit a comparison of the found name, dot included, with stored names
    // padded by blanks. "AB-C" goes after a stored "AB" because '-' is above a blank, and "AB."
    // goes after a stored "AB-C" because '.' is above '-'. The same two names thus keep whichever
    // order they were found in. As a signed byte \xC8 is -56, which puts it before 'A'.
    const Case cases[] = {
        {{"ZEBRA.DTA", "APPLE.DTA", "MANGO.DTA"}, {"APPLE   ", "MANGO   ", "ZEBRA   "}},
        {{"AB.DTA", "AB-C.DTA"}, {"AB      ", "AB-C    "}},
        {{"AB-C.DTA", "AB.DTA"}, {"AB-C    ", "AB      "}},  // '.' is greater than '-'
        {{"AB.DTA", "ABC.DTA", "A.DTA"}, {"A       ", "AB      ", "ABC     "}},
        {{"APPLE.DTA", "\xC8X.DTA"}, {"\xC8X      ", "APPLE   "}},  // bytes compare signed
        {{"ABCDEFGH.DTA", "ABCDEFGH.DTA"}, {"ABCDEFGH", "ABCDEFGH"}},
        {{"B1.DTA", "B10.DTA", "B2.DTA"}, {"B1      ", "B10     ", "B2      "}},
    };
    for (const Case& c : cases) {
        // Each case needs its own program, since inserted names pile up in the catalogue.
        HeadlessPlatform platform;
        Program program(platform);
        Lists& lists = program.lists;
        for (const char* name : c.found) lists.insertCatalogueName(name);
        std::vector<std::string> expected(c.sorted.begin(), c.sorted.end());
        EXPECT_EQ(catalogueOf(lists), expected) << c.found.front() << " first";
    }
}

TEST(Catalogue, OnlyRegularFilesWithDosNamesAreListed) {
    DirectRun r;
    // Extensions match in either case and names are shown in capitals, so dup.dta and DUP.DTA give
    // a single DUP. A blank may stand inside a name but not end it, and nine characters, a second
    // dot, '+' or '[' rule a name out.
    for (const char* name : {"ok_1.dta", "A B.DTA", "Mixed.Dta", "12345678.DTA", "dup.dta",
                             "DUP.DTA", "!#$%&'().DTA", "123456789.DTA", "A.B.DTA", "X+Y.DTA",
                             "AB .DTA", " .DTA", "A.DTAX", ".DTA", "NOEXT", "A.TXT", "Q[1].DTA"}) {
        writeBytes(r.dir() / name, listFileBytes(sampleEntries("x", 1)));
    }
    // The folder and the FIFO have acceptable names, so only their type can keep them out.
    fs::create_directory(r.dir() / "FOLDER.DTA");
    ASSERT_EQ(::mkfifo((r.dir() / "FIFO.DTA").c_str(), 0644), 0);
    // Links count as what they point to: LINK reaches a regular file and is listed, DANGLING
    // reaches nothing and is not.
    fs::create_symlink(r.dir() / "ok_1.dta", r.dir() / "LINK.DTA");
    fs::create_symlink(r.dir() / "missing", r.dir() / "DANGLING.DTA");
    Lists& lists = r.program().lists;
    EXPECT_EQ(r.call("", [&] { lists.scanDirectory(); }), "done");
    std::vector<std::string> names = catalogueOf(lists);
    // Sorted here because the directory may return its entries in any order.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {"!#$%&'()", "12345678", "A B     ", "DUP     ",
                                               "LINK    ", "MIXED   ", "OK_1    "};
    EXPECT_EQ(names, expected);
}

TEST(Catalogue, EmptyDirectory) {
    ProgramRun run;
    writeBytes(run.dir() / "NOTES.TXT", {1, 2, 3});
    // With nothing to pick, neither the arrows, Enter nor either form of Q leaves the picker. The
    // second run shows that Esc does.
    EXPECT_EQ(run.run(atMenu(kLoad) + "{Down}{Right}{Up}{Left}{Enter}qQ"), std::nullopt);
    const Page& page = run.shownPage();
    EXPECT_EQ(textAt(page, 12, 8, 31), "No Word Lists in This Directory");
    EXPECT_EQ(glyphColourAt(page, 12, 8), 12);
    // The mark stands one row lower than index 0's cell, which stays blank.
    EXPECT_EQ(textAt(page, 10, 6, 9), "** End **");
    EXPECT_EQ(textAt(page, 9, 6, 8), "        ");
    EXPECT_TRUE(hasText(page, 0, 31, "THE LOAD PROCESS"));  // still picking
    EXPECT_EQ(run.program().lists.catalogueCount, 0);

    ProgramRun leave;
    EXPECT_EQ(leave.run(atMenu(kLoad) + "{Enter}{Esc}"), std::nullopt);
    EXPECT_TRUE(hasText(leave.shownPage(), 0, 31, "LEXIMORA"));
    EXPECT_EQ(leave.program().keyboard.escReturns, 0);
}

TEST(Catalogue, DirectoryThatCannotBeSearched) {
    TempDir dir;
    fs::permissions(dir.path(), fs::perms(0311));  // enter, but not read
    // Root is not held back by permission bits, so the child is told whether the test runs as
    // root. The child also keeps the change of current directory away from the other tests.
    const int status = runInChild(
        [&] {
            fs::current_path(dir.path());
            HeadlessPlatform platform;
            Program program(platform);
            // A stale count, so that the zero checked below must come from the scan.
            program.lists.catalogueCount = 7;
            program.lists.scanDirectory();
            const Page& page = platform.frame().pages[program.screen.drawPage];
            // The exit code carries the result out of the child: 10 for a wrong count, 11 for a
            // wrong message or colour.
            if (program.lists.catalogueCount != 0) return 10;
            return textAt(page, 12, 8, 12) == "Invalid Path" && glyphColourAt(page, 12, 8) == 12
                       ? 0
                       : 11;
        },
        runningAsRoot());
    // Restored before the check, so that the directory can be read again when it is cleaned up.
    fs::permissions(dir.path(), fs::perms(0755));
    EXPECT_EQ(status, 0);
}

// Fifteen names fill the first column and half of the second, so moves can be tried against both a
// full and a short column.
class FifteenLists : public ::testing::Test {
protected:
    // N00 .. N14: index i holds the name Ni.
    static void fill(const fs::path& dir) {
        for (int i = 14; i >= 0; --i) {
            const std::string name = "N" + std::string(i < 10 ? "0" : "") + std::to_string(i);
            // The word counts cycle through 1, 2 and 3, so loading a neighbour of the intended
            // list shows up in wordCount.
            writeBytes(dir / (name + ".DTA"), listFileBytes(sampleEntries(name, 1 + i % 3)));
        }
    }
    static std::string name(int i) {
        return "N" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    }
};

TEST_F(FifteenLists, PickerMovement) {
    struct Case {
        std::string keys;
        int index;
    };
    const std::string down = "{Down}";
    // Right adds ten only if the result is still a listed name, so a second Right from 10 stays
    // there. H, P, K and M are the scan codes of Up, Down, Left and Right: "MK" goes 0, 10, 0.
    const Case cases[] = {
        {repeat(down, 10), 10},  // Down from 9 goes to the next column
        {repeat(down, 3) + "{Right}", 13},
        {repeat(down, 5) + "{Right}", 5},  // 15 is not below 15
        {repeat(down, 3) + "{Right}{Left}", 3},
        {repeat(down, 9) + "{Left}", 9},
        {"{Up}", 0},
        {repeat(down, 20), 14},  // stops on the last name
        {repeat(down, 14) + "{Right}", 14},
        {"{Right}{Right}", 10},
        {"{Down}{Down}H", 1},  // capital letters share the arrows' codes
        {"{Down}{Down}h", 2},  // small ones do nothing
        {"MK", 0},
        {"PPxz", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ProgramRun run;
        fill(run.dir());
        EXPECT_EQ(run.run(atMenu(kLoad) + c.keys), std::nullopt);
        const Page& page = run.shownPage();
        EXPECT_EQ(run.program().lists.catalogueIndex, c.index);
        // Checking all the cells also proves that each cell the picker left was drawn again in
        // colour 12.
        for (int i = 0; i < 15; ++i) {
            ASSERT_EQ(textAt(page, cellRow(i), cellColumn(i), 3), name(i));
            EXPECT_EQ(glyphColourAt(page, cellRow(i), cellColumn(i)), i == c.index ? 14 : 12)
                << name(i);
        }
        EXPECT_EQ(textAt(page, 14, 21, 9), "** End **");

        // The first run stops in the picker to look at the grid; this one adds Enter to see which
        // file that position loads.
        ProgramRun chosen;
        fill(chosen.dir());
        EXPECT_EQ(chosen.run(atMenu(kLoad) + c.keys + "{Enter}"), std::nullopt);
        EXPECT_EQ(textAt(chosen.shownPage(), 2, 31, 8), name(c.index) + "     ");
        EXPECT_EQ(chosen.program().wordList.wordCount, 1 + c.index % 3);
    }
}

TEST(Catalogue, MoreFilesThanTheGridHoldsShowTheFirstFifty) {
    ProgramRun run;
    std::vector<std::string> names;
    for (int i = 0; i < 120; ++i) {
        char name[9];
        std::snprintf(name, sizeof name, "L%03d", 119 - i);
        names.push_back(name);
        writeBytes(run.dir() / (names.back() + ".DTA"), listFileBytes(sampleEntries(name, 1)));
    }
    // Four Rights reach index 40 and the other two are refused, as 50 is off the grid. Nine Downs
    // reach 49 and the last three do nothing.
    const std::string keys = repeat("{Right}", 6) + repeat("{Down}", 12);
    EXPECT_EQ(run.run(atMenu(kLoad) + keys), std::nullopt);
    Lists& lists = run.program().lists;
    // The table keeps the 99 lowest of the 120 names, L000 to L098, while the grid and the picker
    // stop at fifty.
    EXPECT_EQ(lists.catalogueCount, 99);  // still over the 50-list limit
    EXPECT_EQ(nameAt(lists, 0), "L000    ");
    EXPECT_EQ(nameAt(lists, 98), "L098    ");
    const Page& page = run.shownPage();
    EXPECT_EQ(textAt(page, 9, 6, 4), "L000");
    EXPECT_EQ(textAt(page, 18, 66, 4), "L049");
    // Index 50 would fall in column 6 + 75 = 81, past the screen's edge, so the mark goes below
    // the last column instead.
    EXPECT_EQ(textAt(page, 19, 66, 9), "** End **");
    EXPECT_EQ(lists.catalogueIndex, 49);
    EXPECT_EQ(glyphColourAt(page, 18, 66), 14);

    ProgramRun chosen;
    for (const std::string& name : names) {
        writeBytes(chosen.dir() / (name + ".DTA"), listFileBytes(sampleEntries(name, 1)));
    }
    EXPECT_EQ(chosen.run(atMenu(kLoad) + keys + "{Enter}"), std::nullopt);
    EXPECT_EQ(textAt(chosen.shownPage(), 2, 31, 4), "L049");
}

}  // namespace
}  // namespace lex::test
