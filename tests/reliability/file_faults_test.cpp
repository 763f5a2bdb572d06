// Real faults on real files, met through the program entry: list files that
// change between the scan and the load, things that are not list files under
// a list file's name, directories that disappear, and a directory of 500
// names. Each ends in a clear message, loses no list, and the program goes on
// to quit normally.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "lists/list_test_support.h"
#include "platform/posix/safe_write.h"
#include "reliability/fault_run.h"
#include "shell/program.h"
#include "support/menu_keys.h"

namespace lex::test {
namespace {

const std::string kErrorTail = ", FATAL - MUST BE FIXED - FATAL";
const std::string kRefusedX = "   ERROR 11/X       .DTA" + kErrorTail;
const std::string kNotFoundX = "X        Word List Not Found. Press ENTER to continue";

// From Build, where the menu stands after Build, to Delete.
const std::string kBuildToDelete = chooseItem(MenuItem::Delete);
const std::string kQuit = std::string(kQuitFromMenu);
// A one-word list "sun" typed in Build, ended and asked to be saved.
const std::string kTypeSun = "sun{Enter}{F1}{F2}y";

std::string startOfBottomLine(const Page& page, size_t length) {
    return bottomLine(page).substr(0, length);
}

void makeApple(const fs::path& dir) {
    writeBytes(dir / "APPLE.DTA", listFileBytes(sampleEntries("apple", 3)));
}

TEST(FileFaults, AListFileThatChangesBetweenTheScanAndTheLoad) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
        std::string line;
    };
    const Case cases[] = {
        {"shrinks", [](const fs::path& f) { fs::resize_file(f, 2000); }, kRefusedX},
        {"grows", [](const fs::path& f) { fs::resize_file(f, 4224 + 1000); }, kRefusedX},
        {"vanishes", [](const fs::path& f) { fs::remove(f); }, kNotFoundX},
        {"becomes a directory",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
         },
         kNotFoundX},
        {"becomes a FIFO",
         [](const fs::path& f) {
             fs::remove(f);
             ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
         },
         kNotFoundX},
        {"becomes a dangling link",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_symlink(f.parent_path() / "nowhere", f);
         },
         kNotFoundX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultRun run;
        makeApple(run.dir());
        const fs::path x = run.dir() / "X.DTA";
        writeBytes(x, listFileBytes(sampleEntries("x", 4)));
        std::set<std::string> namesAfter;
        std::vector<uint8_t> changed;
        const auto status = run.run({
            // APPLE is loaded and accepted; Load again, the highlight on X.
            {atMenu(kLoad) + "{Enter}{Enter}" + "{Enter}{Down}",
             [&] {
                 c.change(x);
                 if (fs::is_regular_file(fs::symlink_status(x))) changed = readBytes(x);
             }},
            {"{Enter}",
             [&] {
                 EXPECT_EQ(startOfBottomLine(run.shownPage(), c.line.size()), c.line);
                 namesAfter = namesIn(run.dir());
             }},
            // x answers an error line; the list view ignores it.
            {"x",
             [&] {
                 const Page& page = run.shownPage();
                 EXPECT_EQ(textAt(page, 2, 31, 18), "APPLE    Word List");
                 EXPECT_EQ(textAt(page, 13, 8, 11), " 1. apple1 ");
             }},
            {"{Enter}",
             [&] {
                 EXPECT_EQ(menuStatus(run.shownPage()).listName, "APPLE   ");
                 EXPECT_EQ(menuStatus(run.shownPage()).wordCount, " 3");
             }},
            {kQuit},
        });
        EXPECT_EQ(status, 3);
        // The program wrote nothing: the directory holds what the test left.
        EXPECT_EQ(namesIn(run.dir()), namesAfter);
        if (!changed.empty()) {
            EXPECT_EQ(readBytes(x), changed);
        }
    }
}

TEST(FileFaults, ThingsNamedLikeAListFile) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool listed;        // a regular file: in the catalogue, refused at the load
        std::string saved;  // what saving a list as X meets
    };
    const std::string kAsked = "X        already exists. Shall I overwrite? (Y/N): ";
    const std::string kDenied = "   ERROR 05/X       .DTA" + kErrorTail;
    const Case cases[] = {
        {"an empty file", [](const fs::path& f) { writeBytes(f, {}); }, true, kAsked},
        {"a 10 MB file",
         [](const fs::path& f) {
             writeBytes(f, listFileBytes(sampleEntries("big", 2)));
             fs::resize_file(f, 10 * 1024 * 1024);
         },
         true, kAsked},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, false,
         kDenied},
        {"a directory", [](const fs::path& f) { fs::create_directory(f); }, false, kDenied},
        {"a dangling link",
         [](const fs::path& f) { fs::create_symlink(f.parent_path() / "nowhere", f); }, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultRun run;
        makeApple(run.dir());
        const fs::path x = run.dir() / "X.DTA";
        c.make(x);
        const auto sizeBefore = fs::is_regular_file(x) ? fs::file_size(x) : 0;
        std::vector<Step> steps;
        steps.push_back({atMenu(kLoad), [&] {
                             const Page& page = run.shownPage();
                             EXPECT_EQ(textAt(page, 9, 6, 8), "APPLE   ");
                             EXPECT_EQ(textAt(page, 10, 6, 9),
                                       c.listed ? "X        " : "** End **");
                             EXPECT_EQ(run.program().lists.catalogueCount, c.listed ? 2 : 1);
                         }});
        if (c.listed) {
            steps.push_back({"{Down}{Enter}", [&] {
                                 EXPECT_EQ(startOfBottomLine(run.shownPage(), kRefusedX.size()),
                                           kRefusedX);
                             }});
            steps.push_back(
                {"x{Enter}", [&] { EXPECT_EQ(menuStatus(run.shownPage()).listName, "* NONE *"); }});
        } else {
            steps.push_back({"{Esc}"});
        }
        // Build one word and save it as X.
        steps.push_back({"{Up}{Enter}" + kTypeSun + "x{Enter}", [&] {
                             if (!c.saved.empty()) {
                                 EXPECT_EQ(startOfBottomLine(run.shownPage(), c.saved.size()),
                                           c.saved);
                             }
                         }});
        if (c.saved == kAsked) {
            // N asks for another name: the list goes to OTHER.DTA instead.
            steps.push_back({"nother{Enter}n"});
        } else if (c.saved == kDenied) {
            steps.push_back({"xn"});
        } else {
            steps.push_back({"n"});
        }
        steps.push_back(
            {kBuildToDelete, [&] { EXPECT_EQ(textAt(run.shownPage(), 9, 6, 8), "APPLE   "); }});
        steps.push_back({"{Esc}" + kQuit});
        EXPECT_EQ(run.run(steps), 3);

        const fs::file_status kind = fs::symlink_status(x);
        if (c.saved == kAsked) {
            EXPECT_EQ(fs::file_size(x), sizeBefore);  // left as it was
            EXPECT_TRUE(isLoadable(readBytes(run.dir() / "OTHER.DTA")));
        } else if (c.saved == kDenied) {
            EXPECT_FALSE(fs::is_regular_file(kind));
            EXPECT_EQ(namesIn(run.dir()), (std::set<std::string>{"APPLE.DTA", "X.DTA"}));
        } else {
            // The link itself is replaced by the list; nothing is written where it pointed.
            EXPECT_TRUE(fs::is_regular_file(kind));
            EXPECT_TRUE(isLoadable(readBytes(x)));
            EXPECT_FALSE(fs::exists(run.dir() / "nowhere"));
        }
        EXPECT_TRUE(isLoadable(readBytes(run.dir() / "APPLE.DTA")));
    }
}

TEST(FileFaults, TheCurrentDirectoryRemovedWhileTheProgramRuns) {
    FaultRun run;
    const fs::path home = fs::canonical(run.dir());
    fs::create_directory(home / "sub");
    makeApple(home / "sub");
    const auto status = run.run({
        {atMenu(kChangeDirectory) + "sub{Enter}", [&] { fs::remove_all(home / "sub"); }},
        // Load: the scan finds nothing where the directory was.
        {"{Up}{Up}{Up}{Up}{Enter}",
         [&] {
             EXPECT_EQ(textAt(run.shownPage(), 12, 8, 12), "Invalid Path");
             EXPECT_EQ(run.program().lists.catalogueCount, 0);
         }},
        // A list built there cannot be saved; the error says why.
        {"{Esc}{Up}{Enter}" + kTypeSun + "sun{Enter}",
         [&] {
             EXPECT_EQ(startOfBottomLine(run.shownPage(), 55),
                       "   ERROR 03/SUN     .DTA" + kErrorTail);
         }},
        {"xn",
         [&] {
             EXPECT_EQ(menuStatus(run.shownPage()).listName, "SUN     ");
             EXPECT_EQ(menuStatus(run.shownPage()).wordCount, " 1");
         }},
        // The list is still in memory: change to a directory that exists and
        // save it from Edit.
        {std::string(kChangeDirectory) + home.string() + "{Enter}",
         [&] { EXPECT_EQ(run.program().lists.catalogueCount, 0); }},
        {"{Up}{Up}{Up}{Enter}qskept{Enter}"},
        {kQuit},
    });
    EXPECT_EQ(status, 3);
    ASSERT_TRUE(fs::exists(home / "KEPT.DTA"));
    const std::vector<uint8_t> kept = readBytes(home / "KEPT.DTA");
    ASSERT_TRUE(isLoadable(kept));
    EXPECT_EQ(std::string(kept.begin() + 42, kept.begin() + 45), "sun");
}

TEST(FileFaults, TheStartupDirectoryRemovedBeforeQuitting) {
    FaultRun run;
    TempDir other;
    makeApple(other.path());
    const auto status = run.run({
        {atMenu(kChangeDirectory) + fs::canonical(other.path()).string() + "{Enter}",
         [&] { fs::remove_all(run.dir()); }},
        {kQuit,
         [&] {
             EXPECT_TRUE(hasText(run.shownPage(), 19, 25, "REQUESTED DIRECTORY NOT FOUND!"));
             EXPECT_TRUE(hasText(run.shownPage(), 20, 25, "Press any key to continue."));
         }},
        {"x"},
    });
    EXPECT_EQ(status, 3);
    EXPECT_TRUE(isLoadable(readBytes(other.path() / "APPLE.DTA")));
}

TEST(FileFaults, AQuitKeyAtTheGoneStartupDirectoryTriesAgainWithoutGoingDeeper) {
    // Each retry waits at the same depth of the stack: the quit starts over
    // in a loop, not from inside the wait.
    FaultRun run;
    TempDir other;
    const fs::path start = fs::canonical(run.dir());
    std::vector<uintptr_t> depths;
    const auto atMessage = [&] {
        EXPECT_TRUE(hasText(run.shownPage(), 19, 25, "REQUESTED DIRECTORY NOT FOUND!"));
        const int here = 0;
        depths.push_back(reinterpret_cast<uintptr_t>(&here));
        if (depths.size() == 201) fs::create_directory(start);
    };
    std::vector<Step> steps = {
        {atMenu(kChangeDirectory) + fs::canonical(other.path()).string() + "{Enter}",
         [&] { fs::remove_all(start); }},
        {kQuit, atMessage},
    };
    // Every key with Ctrl-X's or Esc's code: Alt+O is 24, Alt+] 27.
    const char* const quitKeys[] = {"{Ctrl-X}", "{Esc}", "{Alt-O}", "{x:27}"};
    for (int retry = 0; retry < 200; ++retry) steps.push_back({quitKeys[retry % 4], atMessage});
    // Then the directory is back (a stick put in again): the next retry returns.
    steps.push_back({"{Ctrl-X}"});
    EXPECT_EQ(run.run(std::move(steps)), 3);
    ASSERT_EQ(depths.size(), 201u);
    EXPECT_EQ(depths.front(), depths.back());
    const uint8_t* back = run.program().screen.messages.field(Lists::newDirectory);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back)), start.string());
}

TEST(FileFaults, AnyOtherKeyAtTheGoneStartupDirectoryEnds) {
    for (const char* key : {"x", "{Enter}", "{F1}", "{x:72}"}) {
        FaultRun run;
        TempDir other;
        int messages = 0;
        const auto status = run.run({
            {atMenu(kChangeDirectory) + fs::canonical(other.path()).string() + "{Enter}",
             [&] { fs::remove_all(run.dir()); }},
            {kQuit, [&] { ++messages; }},
            {key, [&] { ++messages; }},
        });
        EXPECT_EQ(status, 3) << key;
        EXPECT_EQ(messages, 1) << key;
    }
}

// 500 names in one directory: small letters and mixed case (listed in
// capitals), names longer than eight characters (not list files), and names
// outside ASCII, which are listed when their bytes fit eight places. The
// table keeps 99 names, the grid shows the first 50, every shown name loads,
// Build refuses a new list, and Delete removes the very file it shows.
// The temporary files of the directory (names starting with ".NAME.").
std::set<std::string> temporariesOf(const fs::path& dir, const std::string& name) {
    std::set<std::string> found;
    for (const std::string& entry : namesIn(dir)) {
        if (entry.rfind("." + name + ".", 0) == 0) found.insert(entry);
    }
    return found;
}

// Saves name over and over in a child process and kills it (SIGKILL) while
// a temporary file is there; returns that file's name, or "" when no kill
// caught one.
std::string leftByAKilledSave(const fs::path& dir, const std::string& name) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const pid_t pid = ::fork();
        if (pid < 0) return "";
        if (pid == 0) {
            const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const std::vector<uint8_t> big(8 << 20, 'x');
            for (;;) posix::writeFileSafelyAt(dirFd, name, big, 0644, true);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (temporariesOf(dir, name).empty() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const std::set<std::string> left = temporariesOf(dir, name);
        if (!left.empty()) return *left.begin();
    }
    return "";
}

// What kill -9 in the middle of a save leaves behind goes at the next scan;
// a temporary file that a writer still holds, one open elsewhere, one newer
// than the program, and hidden files of other programs stay.
TEST(FileFaults, TemporaryFilesOfKilledSavesGoAtTheNextScan) {
    FaultRun run;
    const fs::path dir = run.dir();
    makeApple(dir);
    const std::string killed = leftByAKilledSave(dir, "KILLED.DTA");
    ASSERT_FALSE(killed.empty()) << "no kill caught a save in the middle";
    fs::remove(dir / "KILLED.DTA");

    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const auto plant = [&](const std::string& name, bool old) {
        writeBytes(dir / name, listFileBytes(sampleEntries("half", 1)));
        if (old) fs::last_write_time(dir / name, anHourAgo);
    };
    fs::last_write_time(dir / killed, anHourAgo);  // as at a later start
    plant(".SOLAR.DTA.Ab3dE9", true);
    plant(".held.dta.Zz9yX8", true);
    plant(".OPEN.DTA.Qq1wE2", true);
    plant(".FRESH.DTA.Aa1bB2", false);
    plant(".notes.txt.abc123", true);
    plant(".ODD.DTA.ab", true);
    // A writer alive holds its temporary file locked; another program may
    // just have one open.
    const int held = ::open((dir / ".held.dta.Zz9yX8").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const int open = ::open((dir / ".OPEN.DTA.Qq1wE2").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(open, 0);

    const std::set<std::string> stay = {"APPLE.DTA",         ".held.dta.Zz9yX8",
                                        ".OPEN.DTA.Qq1wE2",  ".FRESH.DTA.Aa1bB2",
                                        ".notes.txt.abc123", ".ODD.DTA.ab"};
    const auto status = run.run({
        {atMenu(kLoad),
         [&] {
             EXPECT_EQ(namesIn(dir), stay);
             EXPECT_EQ(run.program().lists.catalogueCount, 1);
             EXPECT_EQ(textAt(run.shownPage(), 9, 6, 8), "APPLE   ");
             EXPECT_EQ(textAt(run.shownPage(), 10, 6, 9), "** End **");
         }},
        {"{Esc}" + kQuit},
    });
    EXPECT_EQ(status, 3);
    ::close(held);
    ::close(open);
    EXPECT_EQ(namesIn(dir), stay);
}

TEST(FileFaults, FiveHundredListFiles) {
    FaultRun run;
    std::vector<std::string> names;
    for (int i = 0; i < 500; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", i);
        std::string name;
        switch (i % 5) {
            case 0:
                name = std::string("low") + number + ".dta";
                break;
            case 1:
                name = std::string("Mix") + number + ".DtA";
                break;
            case 2:
                name = std::string("longername-") + number + ".DTA";
                break;
            case 3:
                // One in five of these is short enough: é, then the number.
                name = (i % 25 == 3 ? std::string("\xC3\xA9")
                                    : std::string("\xC3\x9C"
                                                  "ber-lang-")) +
                       number + ".DTA";
                break;
            default:
                name = std::string("a+b") + number + ".DTA";
                break;
        }
        names.push_back(name);
        writeBytes(run.dir() / name,
                   listFileBytes(sampleEntries("w" + std::string(number), 1 + i % 3)));
    }
    // Shown in the program's characters: é is one byte, 130.
    const std::string accented = std::string("\x82") + "003    ";
    const auto status = run.run({
        {atMenu(kLoad),
         [&] {
             Lists& lists = run.program().lists;
             EXPECT_EQ(lists.catalogueCount, 99);
             // Bytes compare signed: the twenty accented names come first.
             EXPECT_EQ(std::string(lists.catalogue[0].begin(), lists.catalogue[0].end()), accented);
             EXPECT_EQ(std::string(lists.catalogue[20].begin(), lists.catalogue[20].end()),
                       "LOW000  ");
             EXPECT_EQ(textAt(run.shownPage(), 18, 66, 6), "LOW145");  // the 50th
             EXPECT_EQ(textAt(run.shownPage(), 19, 66, 9), "** End **");
         }},
        // The first name, outside ASCII, loads.
        {"{Enter}",
         [&] {
             EXPECT_EQ(textAt(run.shownPage(), 13, 8, 9), " 1. w0031");
             EXPECT_EQ(run.program().wordList.wordCount, 1);
         }},
        // The last shown, in small letters on disk, loads too.
        {"{Esc}" + repeat("{Right}", 4) + repeat("{Down}", 9) + "{Enter}",
         [&] {
             EXPECT_EQ(textAt(run.shownPage(), 2, 31, 18), "LOW145   Word List");
             EXPECT_EQ(run.program().wordList.wordCount, 1 + 145 % 3);
         }},
        // Build refuses: the directory is over the 50-list limit.
        {"{Enter}{Up}{Enter}",
         [&] { EXPECT_TRUE(hasText(run.shownPage(), 10, 15, "  Directory is Full !")); }},
        // Delete the first LOW name: its own file goes, nothing else.
        {"x" + kBuildToDelete + repeat("{Right}", 2) + "{Enter}y",
         [&] { EXPECT_EQ(run.program().lists.catalogueCount, 99); }},
        {"q" + kQuit},
    });
    EXPECT_EQ(status, 3);
    std::set<std::string> left(names.begin(), names.end());
    left.erase("low000.dta");
    EXPECT_EQ(namesIn(run.dir()), left);
}

TEST(FileFaults, ListsSavedMeanwhileByAnotherProgramCountAgainstTheFiftyListLimit) {
    // Another program sharing the directory (or another tab of the page)
    // saves the 50th list after this one's last scan: Build still stops.
    for (const int before : {49, 50}) {
        SCOPED_TRACE(before);
        FaultRun run;
        for (int i = 1; i <= 49; ++i) {
            writeBytes(run.dir() / ("L" + std::to_string(i) + ".DTA"),
                       listFileBytes(sampleEntries("w", 1)));
        }
        run.run({{atMenu(""),
                  [&] {
                      if (before == 50) {
                          writeBytes(run.dir() / "L50.DTA", listFileBytes(sampleEntries("w", 1)));
                      }
                  }},
                 {chooseItem(MenuItem::Build)}});
        EXPECT_EQ(hasText(run.shownPage(), 10, 15, "  Directory is Full !"), before == 50);
    }
}

}  // namespace
}  // namespace lex::test
