// A current directory that is removed while the program works in it: the
// scan and the save say that the path is gone (39, "Invalid Path", and
// error 3) rather than that there are no lists or no such file.
#include <gtest/gtest.h>

#include "lists/list_test_support.h"
#include "shell/program.h"

namespace lex::test {
namespace {

TEST(RemovedDirectory, ScanAndSaveReportThePathAsGone) {
    DirectRun r;
    fs::create_directory(r.dir() / "gone");
    writeBytes(r.dir() / "gone" / "APPLE.DTA", listFileBytes(sampleEntries("apple", 2)));
    r.enter(r.dir() / "gone");
    Lists& lists = r.program().lists;
    EXPECT_EQ(r.call("", [&] { lists.scanDirectory(); }), "done");
    EXPECT_EQ(lists.catalogueCount, 1);

    fs::remove_all(r.dir() / "gone");
    lists.catalogueCount = 7;
    EXPECT_EQ(r.call("", [&] { lists.scanDirectory(); }), "done");
    EXPECT_EQ(lists.catalogueCount, 0);
    const Page& drawn = r.platform().frame().pages[r.program().screen.drawPage];
    EXPECT_EQ(textAt(drawn, 12, 8, 12), "Invalid Path");

    r.program().wordList.wordCount = 1;
    r.program().wordList.wordLengths[0] = 3;
    EXPECT_EQ(r.save("mango{Enter}x"), "done");
    EXPECT_EQ(bottomLine(r.shownPage()).substr(0, 24), "   ERROR 03/MANGO   .DTA");
    EXPECT_EQ(r.program().wordList.wordCount, 1);  // still in memory, to be saved elsewhere
}

}  // namespace
}  // namespace lex::test
