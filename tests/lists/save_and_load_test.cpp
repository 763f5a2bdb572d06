// The list file: the exact image a save writes, the name prompt, the
// overwrite question, the file-error line, what a load accepts and refuses,
// and that a failed save never costs the old file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "lists/list_test_support.h"
#include "shell/program.h"

namespace lex::test {
namespace {

const std::string kErrorTail = ", FATAL - MUST BE FIXED - FATAL";

// The number is given as two digits and the file name with its blanks, as shown on screen. "11"
// and "BAD     .DTA" make 9 + 2 + 1 + 12 + 31 = 55 characters, the length compared in the load
// tests.
std::string errorLine(std::string_view number, std::string_view fileName) {
    return "   ERROR " + std::string(number) + "/" + std::string(fileName) + kErrorTail;
}

// Loads bytes through the program's own load, as the Load process would.
bool loadInto(DirectRun& r, const std::string& name, const std::vector<uint8_t>& bytes) {
    // The file must be there before the load, which finds it by the list name set next.
    writeBytes(r.dir() / (name + ".DTA"), bytes);
    r.setListName(name);
    bool loaded = false;
    // No keys are supplied, so this suits only files that should load: a refused file waits for a
    // key at its error line, and the outcome would not be "done".
    EXPECT_EQ(r.call("", [&] { loaded = r.program().lists.loadWordList(); }), "done");
    return loaded;
}

TEST(ListFile, SaveWritesTheRecordByteForByteStaleFieldsIncluded) {
    DirectRun r;
    // A 20-word list with definitions everywhere is loaded first...
    std::vector<Entry> twenty;
    // All 20 slots are filled, so that every field the short list does not reach holds old text
    // that the save must carry along.
    for (int i = 0; i < 20; ++i) {
        twenty.push_back({"oldword" + std::to_string(i), {"old definition " + std::to_string(i)}});
    }
    const std::vector<uint8_t> old = listFileBytes(twenty, '#');
    ASSERT_TRUE(loadInto(r, "OLD", old));

    // ...then a 3-word list is typed over it, as Build does: only the count,
    // the lengths and the typed characters change.
    WordList& list = r.program().wordList;
    const std::string words[] = {"Sun", "moon", "A star"};
    list.wordCount = 3;
    for (int i = 0; i < 3; ++i) {
        // Only the typed letters are replaced and the rest of the field stays: "Sun" over
        // "oldword0" leaves "Sunword0", of which the length 3 makes only "Sun" count.
        std::copy(words[i].begin(), words[i].end(), list.words[i].begin());
        list.wordLengths[i] = static_cast<uint8_t>(words[i].size());
    }
    list.definitionLengths[1] = 0;  // its field still holds the old definition

    std::vector<uint8_t> expected = old;
    // The expected file is the old one patched at fixed offsets: the count in bytes 0 and 1, word
    // lengths from 2, definition lengths from 22, and words from 42 in steps of 25. The third
    // word, for example, starts at 42 + 50 = 92.
    expected[0] = 3;
    expected[1] = 0;
    for (int i = 0; i < 3; ++i) {
        expected[2 + i] = static_cast<uint8_t>(words[i].size());
        std::copy(words[i].begin(), words[i].end(), expected.begin() + 42 + 25 * i);
    }
    expected[22 + 1] = 0;

    EXPECT_EQ(r.save("solar{Enter}"), "done");
    EXPECT_EQ(r.listName(), "SOLAR   ");
    const std::vector<uint8_t> saved = readBytes(r.dir() / "SOLAR.DTA");
    // The size never depends on the count: 2 for the count, 20 + 20 lengths, 20 words of 25, 20
    // definitions of 184 and a trailer of 2 give 4224.
    ASSERT_EQ(saved.size(), 4224u);
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(saved[4222], 'x');
    EXPECT_EQ(saved[4223], 'x');
    EXPECT_EQ(namesIn(r.dir()), (std::set<std::string>{"OLD.DTA", "SOLAR.DTA"}));

    // Reading it back gives the same record, and only three words are in use.
    const ListImage before = toImage(list);
    // The record is emptied first, so that the comparison below can only succeed if the load
    // brings back the stale fields too.
    list = WordList{};
    r.setListName("SOLAR");
    bool loaded = false;
    EXPECT_EQ(r.call("", [&] { loaded = r.program().lists.loadWordList(); }), "done");
    EXPECT_TRUE(loaded);
    EXPECT_EQ(toImage(list), before);
    EXPECT_EQ(list.wordCount, 3);
}

TEST(ListFile, NamePromptAndTypedName) {
    DirectRun r;
    // The keys run out in the middle of the name, which leaves the prompt on screen to be looked
    // at.
    EXPECT_EQ(r.save("pa"), "waiting");
    const Page& page = r.shownPage();
    // The prompt is 53 characters long and starts at column 1, so the typed letters stand in
    // columns 54 and 55.
    EXPECT_EQ(textAt(page, 24, 1, 55), "Type then ENTER a 1-8 Character name (ie: Page-123): PA");
    EXPECT_EQ(backgroundAt(page, 24, 0), 15);
    EXPECT_EQ(glyphColourAt(page, 24, 1), 0);
    EXPECT_EQ(glyphColourAt(page, 24, 54), 4);  // typed letters in red, capitals
    EXPECT_EQ(glyphColourAt(page, 24, 55), 4);
}

TEST(ListFile, NameInput) {
    struct Case {
        const char* keys;
        const char* previous;
        const char* name;
        const char* file;
        int bells = 0;
    };
    // Letters are typed over the old name in place. Enter drops what is left of it, while Esc
    // keeps it: "ab" over SOLAR gives ABLAR. Of ten letters the last two find no room and beep,
    // hence 2 bells. {Up} has the code 72, which is the letter H.
    const Case cases[] = {
        {"ab{Enter}", "* NONE *", "AB      ", "AB.DTA"},
        {"ab{Esc}", "SOLAR", "ABLAR   ", "ABLAR.DTA"},  // Esc keeps the rest of the old name
        {"abcdefghij{Enter}", "", "ABCDEFGH", "ABCDEFGH.DTA", 2},  // a beep for each extra
        {"abcdefgh{Backspace}x{Enter}", "", "ABCDEFGX", "ABCDEFGX.DTA"},
        {"{Backspace}ab{Enter}", "", "AB      ", "AB.DTA"},  // nothing to erase, no sound
        {"abc{Backspace}{Backspace}d{Enter}", "", "AD      ", "AD.DTA"},
        {"Page-123{Enter}", "", "PAGE-123", "PAGE-123.DTA"},
        {"a b{Enter}", "", "A B     ", "A B.DTA"},  // a blank inside a name is allowed
        {"{Up}{Enter}", "", "H       ", "H.DTA"},   // an extended key counts as its code
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        DirectRun r;
        r.setListName(c.previous);
        EXPECT_EQ(r.save(c.keys), "done");
        EXPECT_EQ(r.listName(), c.name);
        // The name in memory is padded to eight, but the file name has no trailing blanks. The
        // exact set also shows that no other file was made.
        EXPECT_EQ(namesIn(r.dir()), std::set<std::string>{c.file});
        EXPECT_EQ(r.platform().bellCount(), c.bells);
    }
}

TEST(ListFile, OverwriteQuestion) {
    const std::vector<uint8_t> old = listFileBytes(sampleEntries("old", 2));
    // The list in memory has one word and the file on disk two, so the first byte of the file
    // tells later which of them it holds.
    const auto prepare = [&](DirectRun& r) {
        writeBytes(r.dir() / "SOLAR.DTA", old);
        r.program().wordList.wordCount = 1;
        r.program().wordList.wordLengths[0] = 3;
    };
    {
        SCOPED_TRACE("the question, with the name in red");
        DirectRun r;
        prepare(r);
        EXPECT_EQ(r.save("solar{Enter}"), "waiting");
        EXPECT_EQ(bottomLine(r.shownPage()).substr(0, 51),
                  "SOLAR    already exists. Shall I overwrite? (Y/N): ");
        EXPECT_EQ(glyphColourAt(r.shownPage(), 24, 1), 4);
        EXPECT_EQ(glyphColourAt(r.shownPage(), 24, 10), 0);
        // Nothing may be written before the question is answered.
        EXPECT_EQ(readBytes(r.dir() / "SOLAR.DTA"), old);
    }
    {
        SCOPED_TRACE("other keys, Esc included, do not answer; N asks for the name again");
        DirectRun r;
        prepare(r);
        // After three keys that are no answer, the small n is accepted. The name just typed stays
        // set as the list name although nothing was saved under it.
        EXPECT_EQ(r.save("solar{Enter}x{Esc}{Enter}n"), "waiting");
        EXPECT_TRUE(hasText(r.shownPage(), 24, 1, "Type then ENTER a 1-8 Character name"));
        EXPECT_EQ(r.listName(), "SOLAR   ");
        EXPECT_EQ(readBytes(r.dir() / "SOLAR.DTA"), old);
    }
    {
        SCOPED_TRACE("Y replaces the file");
        DirectRun r;
        prepare(r);
        // Answers in both cases are covered: a capital N returns to the name prompt, the same name
        // brings the question again, and a small y saves.
        EXPECT_EQ(r.save("solar{Enter}Nsolar{Enter}y"), "done");
        const std::vector<uint8_t> now = readBytes(r.dir() / "SOLAR.DTA");
        ASSERT_EQ(now.size(), 4224u);
        // One word of length 3 is the list from memory; the old file had a count of 2.
        EXPECT_EQ(now[0], 1);
        EXPECT_EQ(now[2], 3);
        EXPECT_EQ(namesIn(r.dir()), std::set<std::string>{"SOLAR.DTA"});
    }
    {
        SCOPED_TRACE("N, then another name, leaves the old file alone");
        DirectRun r;
        prepare(r);
        EXPECT_EQ(r.save("solar{Enter}nmango{Enter}"), "done");
        EXPECT_EQ(readBytes(r.dir() / "SOLAR.DTA"), old);
        EXPECT_EQ(readBytes(r.dir() / "MANGO.DTA")[0], 1);
    }
    {
        SCOPED_TRACE("Esc at the question disarms Esc: a second one ends the program");
        DirectRun r;
        prepare(r);
        // A single Esc, as in the second case, merely goes unanswered. It takes the next one to
        // end the run, and the old file must survive that as well.
        EXPECT_EQ(r.save("solar{Enter}{Esc}{Esc}"), "exit 3");
        EXPECT_EQ(readBytes(r.dir() / "SOLAR.DTA"), old);
    }
}

TEST(ListFile, OverwritingKeepsTheFileWhateverTheCaseOfItsName) {
    DirectRun r;
    // The typed name differs from the file's in case only. The save must still find it, ask, and
    // write under the spelling on disk; on a case-sensitive file system a second file would
    // otherwise appear beside it.
    writeBytes(r.dir() / "Solar.dta", listFileBytes(sampleEntries("old", 2)));
    r.program().wordList.wordCount = 0;
    EXPECT_EQ(r.save("SOLAR{Enter}y"), "done");
    EXPECT_EQ(namesIn(r.dir()), std::set<std::string>{"Solar.dta"});
    EXPECT_EQ(readBytes(r.dir() / "Solar.dta")[0], 0);
}

// Another program (a second LEXIMORA, the list tool) makes the file between
// the save's existence test and its write: it is asked about like a file
// that was there, and left alone until Y.
TEST(ListFile, AListMadeMeanwhileIsNeverOverwrittenUnasked) {
    // Four words here against one in memory, so the two contents cannot be confused.
    const std::vector<uint8_t> theirs = listFileBytes(sampleEntries("theirs", 4));
    struct Case {
        const char* what;
        const char* keys;
        const char* outcome;
        bool oursInSun;
        const char* otherFile;  // where the list went instead, if anywhere
    };
    const Case cases[] = {
        {"the question, and the file untouched", "sun{Enter}", "waiting", false, nullptr},
        {"N asks for another name", "sun{Enter}nmoon{Enter}", "done", false, "MOON.DTA"},
        {"Y replaces it", "sun{Enter}y", "done", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirectRun r;
        r.program().wordList.wordCount = 1;
        r.program().wordList.wordLengths[0] = 3;
        // The hook makes the file after the existence test has found nothing and just before the
        // write. It must fire once only: in the second case a later write goes to MOON.DTA, which
        // would fail the name check inside.
        r.beforeNextWrite([&](const std::string& name) {
            EXPECT_EQ(name, "SUN.DTA");
            writeBytes(r.dir() / "SUN.DTA", theirs);
        });
        EXPECT_EQ(r.save(c.keys), c.outcome);
        if (std::string_view(c.outcome) == "waiting") {
            EXPECT_EQ(bottomLine(r.shownPage()).substr(0, 51),
                      "SUN      already exists. Shall I overwrite? (Y/N): ");
            EXPECT_EQ(glyphColourAt(r.shownPage(), 24, 1), 4);
        }
        // Checks both directions: the other program's bytes are intact unless Y was answered, and
        // gone if it was.
        EXPECT_EQ(readBytes(r.dir() / "SUN.DTA") == theirs, !c.oursInSun);
        // No temporary file is left either way.
        std::set<std::string> names{"SUN.DTA"};
        if (c.otherFile) {
            names.insert(c.otherFile);
            const std::vector<uint8_t> ours = readBytes(r.dir() / c.otherFile);
            ASSERT_EQ(ours.size(), 4224u);
            EXPECT_EQ(ours[0], 1);
        }
        // The whole directory is compared, so a temporary file under any name would show up.
        EXPECT_EQ(namesIn(r.dir()), names);
    }
}

// Root saving over a pupil's list: the list stays the pupil's, gains no
// rights, and a second hard link to it is told about on standard error.
TEST(ListFile, ASaveOverAnotherUsersListKeepsItsOwnerAndGainsNoRights) {
    // Without root the chown below would fail, so the test is skipped instead of failing.
    if (!runningAsRoot()) GTEST_SKIP() << "only root may give a file to another user";
    constexpr uid_t kNobody = 65534;
    DirectRun r;
    const fs::path solar = r.dir() / "SOLAR.DTA";
    const std::vector<uint8_t> old = listFileBytes(sampleEntries("old", 2));
    writeBytes(solar, old);
    ASSERT_EQ(::chown(solar.c_str(), kNobody, kNobody), 0);
    // Set after the chown, because changing the owner can clear the set-id bits. The save should
    // drop those and the execute bits but keep the group's write right: 06771 becomes 0660.
    ASSERT_EQ(::chmod(solar.c_str(), 06771), 0);  // set-id and execute bits, group writable
    // With this second name the old file has two links when the save starts.
    fs::create_hard_link(solar, r.dir() / "kept-copy");
    r.program().wordList.wordCount = 1;
    r.program().wordList.wordLengths[0] = 3;

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(r.save("solar{Enter}y"), "done");
    const std::string said = ::testing::internal::GetCapturedStderr();

    struct stat now {};
    ASSERT_EQ(::stat(solar.c_str(), &now), 0);
    EXPECT_EQ(now.st_uid, kNobody);
    EXPECT_EQ(now.st_gid, kNobody);
    EXPECT_EQ(now.st_mode & 07777, 0660u);
    // The save puts a new file in place of the name and does not write into the old one. The new
    // file therefore has a single link, and the other name still leads to the old content, as
    // checked next.
    EXPECT_EQ(now.st_nlink, 1u);
    EXPECT_EQ(readBytes(solar)[0], 1);
    EXPECT_EQ(readBytes(r.dir() / "kept-copy"), old);
    EXPECT_NE(said.find("SOLAR.DTA was saved as a new file; 1 other hard link to the old file "
                        "still shows the old content"),
              std::string::npos)
        << said;

    // Saved again, with no other link left, nothing is said.
    ::testing::internal::CaptureStderr();
    // The file replaced this time has one link only, so no other name is left behind to warn
    // about. Owner and mode must also survive this second replacement.
    EXPECT_EQ(r.save("solar{Enter}y"), "done");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(::stat(solar.c_str(), &now), 0);
    EXPECT_EQ(now.st_uid, kNobody);
    EXPECT_EQ(now.st_mode & 07777, 0660u);
}

// A directory named ABC.DTA and the list abc.dta beside it: the list is the
// one found, loaded, asked about, saved over and deleted; the directory is
// never touched.
TEST(ListFile, ADirectoryNamedLikeAListDoesNotHideTheList) {
    DirectRun r;
    // The directory has exactly the name the program would build for ABC, and the list differs
    // from it in case. A lookup that settled for the exact match would find the directory and miss
    // the list.
    fs::create_directory(r.dir() / "ABC.DTA");
    fs::create_directory(r.dir() / "ABC.DTA" / "inside");
    const std::vector<uint8_t> list = listFileBytes(sampleEntries("abc", 3));
    writeBytes(r.dir() / "abc.dta", list);

    r.setListName("ABC");
    bool loaded = false;
    EXPECT_EQ(r.call("", [&] { loaded = r.program().lists.loadWordList(); }), "done");
    EXPECT_TRUE(loaded);
    EXPECT_EQ(r.program().wordList.wordCount, 3);

    // Changed from the 3 words just loaded, so that the file's first byte proves the save below
    // reached it.
    r.program().wordList.wordCount = 1;
    // This save stops at the question when its keys run out. The next one starts again from the
    // name prompt and answers it.
    EXPECT_EQ(r.save("abc{Enter}"), "waiting");
    EXPECT_EQ(bottomLine(r.shownPage()).substr(0, 51),
              "ABC      already exists. Shall I overwrite? (Y/N): ");
    EXPECT_EQ(r.save("abc{Enter}y"), "done");
    EXPECT_EQ(readBytes(r.dir() / "abc.dta")[0], 1);

    r.setListName("ABC");
    // Only the list may go. The directory and the one inside it must remain, which also shows that
    // the delete did not take the exact name.
    EXPECT_EQ(r.program().lists.deleteListFile(), 0);
    EXPECT_EQ(namesIn(r.dir()), std::set<std::string>{"ABC.DTA"});
    EXPECT_TRUE(fs::is_directory(r.dir() / "ABC.DTA" / "inside"));
}

TEST(ListFile, FileErrorLines) {
    // An entry with a list name stands for Replace, which uses that name and shows no prompt.
    // Otherwise the keys type the name.
    struct Case {
        const char* what;
        std::function<void(DirectRun&)> prepare;
        const char* keys;  // typed at the name prompt; empty for Replace
        const char* listName;
        std::string line;
        std::set<std::string> filesAfter;
    };
    const std::vector<uint8_t> old = listFileBytes(sampleEntries("old", 2));
    const auto readOnlySolar = [&](DirectRun& r) {
        writeBytes(r.dir() / "SOLAR.DTA", old);
        fs::permissions(r.dir() / "SOLAR.DTA", fs::perms(0444));
    };
    // The number depends on what stops the save: 05 for a read-only file or a directory in the
    // way, 02 for no name or a character not allowed, 03 for a path separator of either kind. For
    // "a/b" the directory A really exists, so the refusal cannot come from a missing directory.
    const Case cases[] = {
        {"read-only list file",
         readOnlySolar,
         "solar{Enter}",
         "",
         errorLine("05", "SOLAR   .DTA"),
         {"SOLAR.DTA"}},
        {"Replace over a read-only list file",
         readOnlySolar,
         "",
         "SOLAR",
         errorLine("05", "SOLAR   .DTA"),
         {"SOLAR.DTA"}},
        {"Replace of no list",
         [](DirectRun&) {},
         "",
         "* NONE *",
         errorLine("02", "* NONE *.DTA"),
         {}},
        {"a character names may not hold",
         [](DirectRun&) {},
         "x+y{Enter}",
         "",
         errorLine("02", "X+Y     .DTA"),
         {}},
        {"an empty name", [](DirectRun&) {}, "{Enter}", "", errorLine("02", "        .DTA"), {}},
        {"a path separator",
         [](DirectRun& r) { fs::create_directory(r.dir() / "A"); },
         "a/b{Enter}",
         "",
         errorLine("03", "A/B     .DTA"),
         {"A"}},
        {"a backslash",
         [](DirectRun&) {},
         "..\\x{Enter}",
         "",
         errorLine("03", "..\\X    .DTA"),
         {}},
        {"a directory of that name",
         [](DirectRun& r) { fs::create_directory(r.dir() / "SOLAR.DTA"); },
         "solar{Enter}",
         "",
         errorLine("05", "SOLAR   .DTA"),
         {"SOLAR.DTA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirectRun r;
        c.prepare(r);
        // The flag makes the save skip the name prompt, so in these cases the only key supplied is
        // the one for the error line.
        if (*c.listName != '\0') {
            r.setListName(c.listName);
            r.program().lists.replaceListFile = 1;
        }
        // The error line waits for one key, then the save ends.
        EXPECT_EQ(r.save(std::string(c.keys) + "x"), "done");
        // An unused key would mean that the error line did not wait.
        EXPECT_EQ(r.platform().keysLeft(), 0u);
        EXPECT_EQ(bottomLine(r.shownPage()).substr(0, c.line.size()), c.line);
        EXPECT_EQ(glyphColourAt(r.shownPage(), 24, 4), 0);
        EXPECT_EQ(backgroundAt(r.shownPage(), 24, 0), 15);
        // The flag is cleared by a failed save too, so a later ordinary save asks for a name
        // again.
        EXPECT_EQ(r.program().lists.replaceListFile, 0);
        EXPECT_EQ(namesIn(r.dir()), c.filesAfter);
        // In the last case SOLAR.DTA is a directory and has no bytes to compare.
        if (c.filesAfter.count("SOLAR.DTA") && !fs::is_directory(r.dir() / "SOLAR.DTA")) {
            EXPECT_EQ(readBytes(r.dir() / "SOLAR.DTA"), old);
        }
        // The name must not have been followed as a path into A.
        if (c.filesAfter.count("A")) {
            EXPECT_TRUE(fs::is_empty(r.dir() / "A"));
        }
    }
}

TEST(ListFile, LoadRefusesAnythingButAWholeSoundFile) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // Each case breaks one rule: a count from 0 to 20 in two bytes, exactly 4224 bytes, lengths of
    // 1 to 25 for words in use and at most 184 for their definitions. Count 256 has a low byte of
    // 0, so a reader of that byte alone would take it for an empty list.
    const Case cases[] = {
        {"count 0x00FF", [](auto& b) { b[0] = 255, b[1] = 0; }},
        {"count 21", [](auto& b) { b[0] = 21; }},
        {"count 256", [](auto& b) { b[0] = 0, b[1] = 1; }},
        {"one byte short", [](auto& b) { b.pop_back(); }},
        {"one byte long", [](auto& b) { b.push_back('x'); }},
        {"empty", [](auto& b) { b.clear(); }},
        {"word of length 0 in use", [](auto& b) { b[2 + 1] = 0; }},
        {"word of length 26", [](auto& b) { b[2 + 2] = 26; }},
        {"definition length 185", [](auto& b) { b[22 + 0] = 185; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirectRun r;
        // A sound list is in memory first, so that a refused file which had already changed part
        // of the record would be noticed.
        ASSERT_TRUE(loadInto(r, "MANGO", listFileBytes(sampleEntries("mango", 3))));
        const ListImage before = toImage(r.program().wordList);
        std::vector<uint8_t> bad = listFileBytes(sampleEntries("bad", 3));
        c.spoil(bad);
        writeBytes(r.dir() / "BAD.DTA", bad);
        r.setListName("BAD");
        r.program().screen.fillColour = kWhite;
        // Starts as true, so that the false below must come from the load itself.
        bool loaded = true;
        EXPECT_EQ(r.call("x", [&] { loaded = r.program().lists.loadWordList(); }), "done");
        EXPECT_EQ(r.platform().keysLeft(), 0u);  // the error line took its key
        EXPECT_FALSE(loaded);
        EXPECT_EQ(bottomLine(r.shownPage()).substr(0, 55), errorLine("11", "BAD     .DTA"));
        EXPECT_EQ(toImage(r.program().wordList), before);
    }
}

TEST(ListFile, LoadTakesSoundFilesAsTheyAre) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
        int count;
    };
    // Only what is in use is checked. With a count of 3 the sixth slot may hold lengths of 200 and
    // 250, though the same values in the first three slots would be refused. A count of 0 leaves
    // no slot to check.
    const Case cases[] = {
        {"empty list", [](auto& b) { b[0] = 0; }, 0},
        {"junk behind the count", [](auto& b) { b[2 + 5] = 200, b[22 + 5] = 250; }, 3},
        {"short definition length", [](auto& b) { b[22 + 1] = 100; }, 3},
        {"trailer not looked at", [](auto& b) { b[4222] = 0, b[4223] = 0; }, 3},
        {"full list of 25-letter words",
         [](auto& b) {
             // Only the count and the lengths change, while the sample filled just three words.
             // The load accepts this, so it judges lengths and not the letters behind them.
             b[0] = 20;
             for (int i = 0; i < 20; ++i) b[2 + i] = 25;
         },
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirectRun r;
        std::vector<uint8_t> bytes = listFileBytes(sampleEntries("ok", 3));
        c.change(bytes);
        ASSERT_TRUE(loadInto(r, "OK", bytes));
        EXPECT_EQ(r.program().wordList.wordCount, c.count);
        std::vector<uint8_t> image(4224);
        const ListImage now = toImage(r.program().wordList);
        // Copied into a vector so that it can be compared with the file's bytes in one step.
        std::copy(now.begin(), now.end(), image.begin());
        EXPECT_EQ(image, bytes);  // all 4224 bytes, the trailer included
    }
}

TEST(ListFile, MissingListFileShowsTheNameAndDoesNotWait) {
    DirectRun r;
    ASSERT_TRUE(loadInto(r, "MANGO", listFileBytes(sampleEntries("mango", 2))));
    const ListImage before = toImage(r.program().wordList);
    r.setListName("GONE");
    bool loaded = true;
    // No key is supplied and the call still finishes. Unlike the error line for a refused file,
    // this message does not wait, although its text asks for ENTER.
    EXPECT_EQ(r.call("", [&] { loaded = r.program().lists.loadWordList(); }), "done");
    EXPECT_FALSE(loaded);
    const Page& page = r.shownPage();
    EXPECT_EQ(bottomLine(page).substr(0, 53),
              "GONE     Word List Not Found. Press ENTER to continue");
    // The name stands in columns 1 to 8 in its own colour, and the message text begins at column
    // 10.
    EXPECT_EQ(glyphColourAt(page, 24, 1), 4);
    EXPECT_EQ(glyphColourAt(page, 24, 10), 0);
    EXPECT_EQ(backgroundAt(page, 24, 60), 15);
    EXPECT_EQ(coloursIn(page, 8, 84, 631, 335), std::set<int>{0});  // list area cleared
    EXPECT_EQ(toImage(r.program().wordList), before);
}

TEST(ListFile, OnlyRegularFilesAreOpened) {
    DirectRun r;
    fs::create_directory(r.dir() / "DIR.DTA");
    ASSERT_EQ(::mkfifo((r.dir() / "PIPE.DTA").c_str(), 0644), 0);
    // Both names exist on disk but are no regular files, and the program reports them just like a
    // missing list.
    for (const char* name : {"DIR", "PIPE"}) {
        SCOPED_TRACE(name);
        r.setListName(name);
        bool loaded = true;
        // A FIFO opened for reading would wait for a writer for ever.
        EXPECT_EQ(r.call("", [&] { loaded = r.program().lists.loadWordList(); }), "done");
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(hasText(r.shownPage(), 24, 9, " Word List Not Found."));
    }
}

TEST(ListFile, AFullDiskDuringASaveLeavesTheOldFileWhole) {
    TempDir dir;
    const std::vector<uint8_t> old = listFileBytes(sampleEntries("old", 5));
    writeBytes(dir.path() / "SOLAR.DTA", old);
    // The size limit, the ignored signal and the current directory belong to the whole process, so
    // they are set in a child and cannot disturb the tests that follow.
    const int status = runInChild(
        [&] {
            fs::current_path(dir.path());
            // Writes beyond 1000 bytes fail as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            // The file needs 4224 bytes, so the save is cut off partway. Exceeding the limit
            // raises SIGXFSZ, which would end the process by default; with it ignored, the write
            // returns an error that the program can report.
            const rlimit limit{1000, 1000};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
            // The single key is for the error line. Replace is set below, so no name has to be
            // typed.
            HeadlessPlatform platform("x");
            Program program(platform);
            program.lists.setListName("SOLAR");
            program.wordList.wordCount = 1;
            program.wordList.wordLengths[0] = 3;
            program.lists.replaceListFile = 1;
            program.screen.fillColour = kWhite;
            program.lists.saveWordList();
            const std::string shown(program.screen.messages.view(15));
            return shown == "   ERROR 39/SOLAR   .DTA, FATAL - MUST BE FIXED - FATAL   " ? 0 : 11;
        },
        false);
    EXPECT_EQ(status, 0);
    // The failure comes after part of the data was written, so the old file can only be whole if
    // the new data went somewhere else first.
    EXPECT_EQ(readBytes(dir.path() / "SOLAR.DTA"), old);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"SOLAR.DTA"});  // no temporary left
}

TEST(ListFile, ADirectoryThatCannotBeWrittenRefusesTheSave) {
    TempDir dir;
    // Without the write right no file can be created here. Root is not bound by that, so the child
    // is again told whether the tests run as root.
    fs::permissions(dir.path(), fs::perms(0555));
    const int status = runInChild(
        [&] {
            fs::current_path(dir.path());
            HeadlessPlatform platform("mango{Enter}x");
            Program program(platform);
            program.keyboard.escReturns = 1;
            program.screen.fillColour = kWhite;
            program.lists.saveWordList();
            const std::string shown(program.screen.messages.view(15));
            // Searching backwards from position 0 can match only there, so this tests how the line
            // begins and ignores the rest.
            return shown.rfind("   ERROR 05/MANGO   .DTA", 0) == 0 ? 0 : 11;
        },
        runningAsRoot());
    // Given back before the checks, so that the directory can be emptied even if the save did
    // leave a file in it.
    fs::permissions(dir.path(), fs::perms(0755));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

}  // namespace
}  // namespace lex::test
