// Directories: the short label of the main menu, Change Directory with its
// input rules, and the return to the start-up directory at quit.
#include <gtest/gtest.h>

#include <cstdlib>

#include "lists/list_test_support.h"
#include "shell/program.h"

namespace lex::test {
namespace {

// Resolves symbolic links, so a path built from the temporary directory can be compared with one
// the program read back. The path must already exist: canonical throws otherwise.
fs::path realPath(const fs::path& p) {
    return fs::canonical(p);
}

// Stops at the first zero byte, so older text behind it is not seen; a test that needs those bytes
// reads the field itself.
std::string fieldText(Program& program, int message) {
    const uint8_t* bytes = program.screen.messages.field(message);
    return std::string(reinterpret_cast<const char*>(bytes));  // up to the end byte
}

std::string label(Program& program) {
    return std::string(program.screen.messages.view(66));
}

// The tests need the file only to be counted: each one adds one to catalogueCount while its
// directory is current.
void makeList(const fs::path& dir, const std::string& name) {
    writeBytes(dir / (name + ".DTA"), listFileBytes(sampleEntries(name, 2)));
}

TEST(Directories, LabelShortensThePath) {
    struct Case {
        const char* path;
        const char* label;
    };
    // Each parent directory shrinks to one dot and the last name stays; the result is then cut or
    // padded to 16 characters. /a/b/c/d has three parents, giving "/.../d" and ten blanks. In the
    // grade6 case "/../" takes 4 characters, which leaves 12 for "a-very-long-". A path of one
    // name has no parents and is just cut, to the slash and 15 letters.
    const Case cases[] = {
        {"/", "/               "},
        {"/words", "/words          "},
        {"/home/ann/words", "/../words       "},
        {"/a/b/c/d", "/.../d          "},
        {"/school/grade6/a-very-long-name", "/../a-very-long-"},
        {"/thisnameislongerthansixteen", "/thisnameislonge"},
        // A control byte is no colour switch; é (130) is a name's letter.
        {"/a/b\x01\x82", "/./b?\x82          "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(directoryLabelFor(c.path), c.label) << c.path;
    }
}

TEST(Directories, ReadCurrentDirectoryFillsTheFieldAndTheLabel) {
    DirectRun r;
    fs::create_directories(r.dir() / "school" / "Words");
    r.enter(r.dir() / "school" / "Words");
    Lists& lists = r.program().lists;
    lists.readCurrentDirectory(Lists::startupDirectory);
    const std::string path = realPath(r.dir() / "school" / "Words").string();
    EXPECT_EQ(fieldText(r.program(), 84), path);
    // This is the size of the field, not of the path: up to 67 characters and the end byte.
    EXPECT_EQ(r.program().screen.messages.length(84), 68);
    EXPECT_EQ(label(r.program()), directoryLabelFor(path));
    EXPECT_EQ(label(r.program()).size(), 16u);
}

TEST(Directories, ALongPathIsShownByItsEndAndKeptWhole) {
    DirectRun r;
    fs::path deep = r.dir();
    // Each level adds 18 characters, a slash and a name of 17, so eight add 144 and pass the
    // field's 67 however short the temporary path is.
    for (int i = 0; i < 8; ++i) deep /= "directory-level-" + std::to_string(i);
    fs::create_directories(deep);
    r.enter(deep);
    Lists& lists = r.program().lists;
    lists.readCurrentDirectory(Lists::startupDirectory);
    const std::string path = realPath(deep).string();
    ASSERT_GT(path.size(), 67u);
    const std::string shown = fieldText(r.program(), 84);
    EXPECT_EQ(shown.size(), 67u);
    // Three dots and the last 64 characters make exactly 67.
    EXPECT_EQ(shown, "..." + path.substr(path.size() - 64));
    EXPECT_EQ(label(r.program()), directoryLabelFor(path));

    // Quitting goes back to the whole path, not to what the field shows.
    r.enter(r.dir());
    // The program stands in the temporary root here, so only the restore can bring it to deep. The
    // script is empty, so "done" also means that no message asked for a key.
    EXPECT_EQ(r.call("", [&] { lists.restoreStartupDirectory(); }), "done");
    EXPECT_EQ(realPath(r.currentDirectory()), realPath(deep));
}

// Runs Change Directory once from the start directory with typed keys; the
// run ends back at the main menu.
struct ChangeCase {
    // Paths are functions of the start directory because each run makes its own temporary one,
    // which a fixed table could not name.
    const char* what;
    std::function<std::string(const fs::path&)> typed;  // from the start directory
    std::function<fs::path(const fs::path&)> expected;  // the directory current afterwards
    int lists;                                          // list files found there
};

TEST(Directories, ChangeDirectory) {
    // MixedCase itself holds only the directory Inner, so the count of 0 for "upwards" shows that
    // lists in subdirectories are not counted.
    const ChangeCase cases[] = {
        {"absolute", [](const fs::path& d) { return realPath(d / "lists").string(); },
         [](const fs::path& d) { return d / "lists"; }, 1},
        {"relative", [](const fs::path&) { return std::string("lists"); },
         [](const fs::path& d) { return d / "lists"; }, 1},
        {"letter case as typed", [](const fs::path&) { return std::string("MixedCase/Inner"); },
         [](const fs::path& d) { return d / "MixedCase" / "Inner"; }, 2},
        {"upwards", [](const fs::path&) { return std::string("lists/../MixedCase"); },
         [](const fs::path& d) { return d / "MixedCase"; }, 0},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run;
        const fs::path start = realPath(run.dir());
        fs::create_directories(start / "lists");
        fs::create_directories(start / "MixedCase" / "Inner");
        makeList(start / "lists", "ONE");
        makeList(start / "MixedCase" / "Inner", "TWO");
        makeList(start / "MixedCase" / "Inner", "THREE");
        // The second visit (the menu is still on the item) shows the new directory.
        EXPECT_EQ(run.run(atMenu(kChangeDirectory) + c.typed(start) + "{Enter}{Enter}"),
                  std::nullopt);
        const fs::path expected = realPath(c.expected(start));
        Program& program = run.program();
        EXPECT_EQ(fieldText(program, 85), expected.string());
        EXPECT_EQ(label(program), directoryLabelFor(expected.string()));
        EXPECT_EQ(program.lists.catalogueCount, c.lists);
        // The second Enter opened the item again and the script ran out there, so this page is the
        // input screen, not the menu.
        const Page& page = run.shownPage();
        EXPECT_EQ(textAt(page, 10, 2, static_cast<int>(expected.string().size())),
                  expected.string());
        EXPECT_EQ(glyphColourAt(page, 10, 2), 14);

        // Back at the menu, the status panel shows the new directory.
        ProgramRun menu;
        // No lists are made in this run, as only the panel's label is checked. Its script has one
        // Enter and so runs out at the menu.
        fs::create_directories(menu.dir() / "lists");
        fs::create_directories(menu.dir() / "MixedCase" / "Inner");
        EXPECT_EQ(menu.run(atMenu(kChangeDirectory) + c.typed(realPath(menu.dir())) + "{Enter}"),
                  std::nullopt);
        EXPECT_EQ(menuStatus(menu.shownPage()).directory,
                  directoryLabelFor(realPath(c.expected(realPath(menu.dir()))).string()));
    }
}

TEST(Directories, ChangeDirectoryScreen) {
    ProgramRun run;
    // No Enter follows, so the run stops with the input still open and the two letters on the
    // screen.
    EXPECT_EQ(run.run(atMenu(kChangeDirectory) + "ab"), std::nullopt);
    const Page& page = run.shownPage();
    EXPECT_TRUE(hasText(page, 0, 31, "CHANGE DIRECTORY"));
    EXPECT_TRUE(hasText(page, 2, 21, "A DISK or Directory change is"));
    EXPECT_TRUE(hasText(page, 4, 21, "exactly to prevent a program abort!!!"));
    EXPECT_EQ(backgroundAt(page, 3, 20), 15);
    EXPECT_TRUE(hasText(page, 8, 2, "The current directory (Displayed on next line) is: "));
    EXPECT_EQ(glyphColourAt(page, 8, 2), 12);
    const std::string start = realPath(run.dir()).string();
    EXPECT_EQ(textAt(page, 10, 2, static_cast<int>(start.size())), start);  // the start-up one
    EXPECT_EQ(glyphColourAt(page, 10, 2), 14);
    EXPECT_TRUE(hasText(page, 12, 2, "Type in the new directory (Displayed on next line)"));
    EXPECT_EQ(glyphColourAt(page, 12, 2), 12);
    EXPECT_EQ(textAt(page, 14, 2, 3), "ab ");  // not folded to capitals
    EXPECT_EQ(glyphColourAt(page, 14, 2), 14);
    EXPECT_EQ(bottomLine(page).substr(0, 47), "Press ESC key to abort the directory change.   ");
    // bottomLine starts at column 1 and "Press " fills columns 1 to 6, so column 7 is the E of
    // ESC, which has a colour of its own.
    EXPECT_EQ(glyphColourAt(page, 24, 7), 4);
    savePng(page, "change_directory");
}

TEST(Directories, RefusedChanges) {
    // A name that does not exist, no name at all, and a name that differs only in letter case. The
    // last is refused only where the file system tells "lists" from "LISTS", so the test needs
    // such a file system.
    for (const char* typed : {"nowhere", "", "LISTS"}) {
        SCOPED_TRACE(typed);
        ProgramRun run;
        fs::create_directory(run.dir() / "lists");
        makeList(run.dir(), "HERE");
        EXPECT_EQ(run.run(atMenu(kChangeDirectory) + typed + "{Enter}"), std::nullopt);
        const Page& window = run.shownPage();
        EXPECT_TRUE(hasText(window, 19, 25, "REQUESTED DIRECTORY NOT FOUND!"));
        EXPECT_TRUE(hasText(window, 20, 25, "Press any key to continue."));
        EXPECT_EQ(backgroundAt(window, 19, 24), 12);

        // The same keys again with an x to dismiss the message, so that the state left behind it
        // can be checked.
        ProgramRun after;
        fs::create_directory(after.dir() / "lists");
        makeList(after.dir(), "HERE");
        EXPECT_EQ(after.run(atMenu(kChangeDirectory) + typed + "{Enter}x"), std::nullopt);
        Program& program = after.program();
        // A refused change still ends with the current directory read into field 85, unlike an
        // aborted one, which leaves the field untouched.
        EXPECT_EQ(fieldText(program, 85), realPath(after.dir()).string());
        EXPECT_EQ(program.lists.catalogueCount, 1);
        EXPECT_EQ(menuStatus(after.shownPage()).directory,
                  directoryLabelFor(realPath(after.dir()).string()));
    }
}

// Up takes the menu from Load back to the item kChangeDirectory counts from. After the Backspace
// "list" is still typed when Esc is pressed, and the last Enter opens Change Directory again
// because the menu has stayed on it.
TEST(Directories, EscLeavesEverythingAsItWas) {
    ProgramRun run;
    fs::create_directory(run.dir() / "lists");
    makeList(run.dir(), "ONE");
    makeList(run.dir(), "TWO");
    // Load counts the lists, Esc leaves it; then a change is begun and aborted.
    EXPECT_EQ(run.run(atMenu(kLoad) + "{Esc}{Up}" + std::string(kChangeDirectory) +
                      "lists{Backspace}{Esc}{Enter}"),
              std::nullopt);
    Program& program = run.program();
    EXPECT_EQ(program.lists.catalogueCount, 2);            // the 50-list limit still sees both
    // Z is what the field holds before any directory is read into it, so the path shown on the
    // screen below cannot come from this field.
    EXPECT_EQ(program.screen.messages.field(85)[0], 'Z');  // no change made yet
    const std::string start = realPath(run.dir()).string();
    EXPECT_EQ(textAt(run.shownPage(), 10, 2, static_cast<int>(start.size())), start);
    // The abandoned "list" must not reappear on the second visit.
    EXPECT_EQ(textAt(run.shownPage(), 14, 2, 5), "     ");
    EXPECT_EQ(program.keyboard.escReturns, 1);  // the second visit is waiting
}

TEST(Directories, SixtyFiveKeysEndTheInput) {
    // The script has no Enter, so the 65th key must end the input by itself. The Backspace keys
    // are not counted: if they were, the input would end at the 61st d and name a directory that
    // does not exist.
    const std::string name(63, 'd');
    ProgramRun run;
    fs::create_directory(run.dir() / name);
    // Two keys taken back with Backspace still count: 2 + 63 = 65.
    EXPECT_EQ(run.run(atMenu(kChangeDirectory) + "xy{Backspace}{Backspace}" + name), std::nullopt);
    EXPECT_EQ(label(run.program()), directoryLabelFor(realPath(run.dir() / name).string()));
    const std::string shown = fieldText(run.program(), 85);
    // The slash and 63 letters are the 64 characters a shortened field keeps, so this holds at any
    // depth of the temporary directory.
    EXPECT_EQ(shown.substr(shown.size() - 64), "/" + name);
    EXPECT_TRUE(hasText(run.shownPage(), 0, 31, "LEXIMORA"));  // back at the menu
}

TEST(Directories, TildeMeansTheHomeDirectory) {
    const char* savedHome = std::getenv("HOME");
    // The text is copied because setenv may invalidate the pointer from getenv; afterwards
    // savedHome is only tested for null.
    const std::string restore = savedHome ? savedHome : "";
    for (const char* typed : {"~", "~/sub"}) {
        SCOPED_TRACE(typed);
        ProgramRun run;
        fs::create_directories(run.dir() / "home" / "sub");
        ::setenv("HOME", (run.dir() / "home").c_str(), 1);
        EXPECT_EQ(run.run(atMenu(kChangeDirectory) + typed + "{Enter}"), std::nullopt);
        // For "~" typed[1] is the ending zero, which selects home itself; for "~/sub" it is the
        // slash.
        const fs::path expected = realPath(run.dir() / "home" / (typed[1] ? "sub" : ""));
        EXPECT_EQ(fieldText(run.program(), 85), expected.string());
    }
    // HOME is shared by the whole process. If it was unset before, it must be unset again rather
    // than left empty.
    if (savedHome) {
        ::setenv("HOME", restore.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

TEST(Directories, QuitReturnsToTheStartupDirectory) {
    ProgramRun run;
    fs::create_directories(run.dir() / "a" / "b");
    // The menu still stands on Change Directory, so the quit keys must work from any item.
    // Quitting gives status 3, while a run that merely uses up its keys gives nullopt.
    EXPECT_EQ(run.run(atMenu(kChangeDirectory) + "a/b{Enter}" + std::string(kQuitFromMenu)), 3);
    Program& program = run.program();
    const std::string start = realPath(run.dir()).string();
    EXPECT_EQ(fieldText(program, 84), start);
    EXPECT_EQ(fieldText(program, 85), start);  // read back after the return
    EXPECT_EQ(label(program), directoryLabelFor(start));
}

// The directories are kept whole; their fields show what fits, and "?" for
// one that has gone.
TEST(Directories, TheFieldsShowTheDirectoriesKept) {
    DirectRun r;
    Lists& lists = r.program().lists;
    EXPECT_FALSE(lists.directory(Lists::newDirectory).read);
    fs::path deep = r.dir();
    for (int i = 0; i < 6; ++i) deep /= "directory-level-" + std::to_string(i);
    fs::create_directories(deep);
    // Recorded before the change, because this entry is where quitting returns; changeDirectory
    // must leave it alone.
    lists.readCurrentDirectory(Lists::startupDirectory);
    EXPECT_EQ(r.call("", [&] { lists.changeDirectory(deep.string()); }), "done");

    const std::string start = realPath(r.dir()).string();
    const std::string path = realPath(deep).string();
    ASSERT_GT(path.size(), 67u);
    EXPECT_EQ(lists.directory(Lists::startupDirectory).path, start);
    EXPECT_EQ(fieldText(r.program(), 84), start);
    const Lists::DirectoryReading& current = lists.directory(Lists::newDirectory);
    EXPECT_TRUE(current.read);
    EXPECT_EQ(current.path, path);
    EXPECT_EQ(fieldText(r.program(), 85), "..." + path.substr(path.size() - 64));

    // fs::remove takes only an empty directory, which the deepest level is. It goes while it is
    // current, so the next reading cannot find it.
    fs::remove(deep);
    lists.readCurrentDirectory(Lists::newDirectory);
    EXPECT_TRUE(lists.directory(Lists::newDirectory).gone);
    EXPECT_EQ(fieldText(r.program(), 85), "?");
    EXPECT_EQ(label(r.program()), directoryLabelFor("?"));
    EXPECT_EQ(lists.directory(Lists::startupDirectory).path, start);  // quitting still goes there
}

// What was typed beyond the path read back stays behind the field's end
// byte, the typed end byte turned into a blank.
TEST(Directories, TheFieldKeepsOlderTextBehindItsEndByte) {
    ProgramRun run;
    fs::create_directory(run.dir() / "sub");
    const std::string path = realPath(run.dir() / "sub").string();
    // Each "/." adds two characters and still names sub, so the text can outgrow the path without
    // changing its meaning. For a path of 30 characters it grows from 3 to 41, the first length
    // reached that is at least 40.
    std::string typed = "sub";
    while (typed.size() < path.size() + 10) typed += "/.";
    // The input ends at 65 keys, so a longer text could not be typed whole.
    if (typed.size() > 65) GTEST_SKIP() << "temporary directory too deep";
    EXPECT_EQ(run.run(atMenu(kChangeDirectory) + typed + "{Enter}"), std::nullopt);
    const uint8_t* field = run.program().screen.messages.field(85);
    const std::string bytes(reinterpret_cast<const char*>(field), typed.size() + 1);
    EXPECT_EQ(bytes.substr(0, path.size()), path);
    EXPECT_EQ(bytes[path.size()], '\0');
    // With a path of 30 and 41 typed characters, bytes 0 to 29 are the path, 30 is the zero, 31 to
    // 40 are still the typed text and 41 is the blank.
    EXPECT_EQ(bytes.substr(path.size() + 1), typed.substr(path.size() + 1) + " ");
}

TEST(Directories, QuitWithoutARecordedStartupDirectoryChangesNothing) {
    DirectRun r;
    EXPECT_EQ(r.call("", [&] { r.program().lists.restoreStartupDirectory(); }), "done");
    // The Z shows that restoring stopped before the read-back that follows a real return.
    EXPECT_EQ(r.program().screen.messages.field(85)[0], 'Z');
}

TEST(Directories, AStartupDirectoryThatHasGoneIsReportedAtQuit) {
    DirectRun r;
    Lists& lists = r.program().lists;
    fs::create_directory(r.dir() / "start");
    fs::create_directory(r.dir() / "other");
    r.enter(r.dir() / "start");
    lists.readCurrentDirectory(Lists::startupDirectory);  // as start-up does
    EXPECT_EQ(r.call("", [&] { lists.changeDirectory((r.dir() / "other").string()); }), "done");
    fs::remove(r.dir() / "start");

    // The x answers the message; without it call would return "waiting".
    EXPECT_EQ(r.call("x", [&] { r.program().menu.quitProgram(); }), "exit 3");
    EXPECT_TRUE(hasText(r.shownPage(), 19, 25, "REQUESTED DIRECTORY NOT FOUND!"));
    EXPECT_EQ(r.platform().keysLeft(), 0u);
    // A failed return leaves the program where it was.
    EXPECT_EQ(realPath(r.currentDirectory()), realPath(r.dir() / "other"));

    // A quit key at that message tries the return again, and shows the
    // message again while the directory is still gone.
    EXPECT_EQ(r.call("{Ctrl-X}{Esc}x", [&] { r.program().menu.quitProgram(); }), "exit 3");
    EXPECT_EQ(r.platform().keysLeft(), 0u);
}

}  // namespace
}  // namespace lex::test

namespace lex::test {
namespace {

// The current directory belongs to each program, not to the process: two
// programs side by side keep their own, and neither moves the process.
TEST(Directories, EachProgramKeepsItsOwnCurrentDirectory) {
    // Taken before either program exists, so a move made while constructing or running one would
    // show in the last check.
    const fs::path processDirectory = fs::current_path();
    ProgramRun first;
    ProgramRun second;
    fs::create_directory(first.dir() / "inner");
    makeList(first.dir() / "inner", "ONE");
    makeList(second.dir(), "TWO");
    makeList(second.dir(), "THREE");

    EXPECT_EQ(first.run(atMenu(kChangeDirectory) + "inner{Enter}"), std::nullopt);
    // Runs after the first program has moved, so a shared current directory would show up here as
    // inner with its single list.
    EXPECT_EQ(second.run(std::string(kPassStartup)), std::nullopt);
    EXPECT_EQ(realPath(currentDirectoryOf(first.platform())), realPath(first.dir() / "inner"));
    EXPECT_EQ(realPath(currentDirectoryOf(second.platform())), realPath(second.dir()));
    EXPECT_EQ(first.program().lists.catalogueCount, 1);
    EXPECT_EQ(second.program().lists.catalogueCount, 2);
    EXPECT_EQ(fs::current_path(), processDirectory);
}

}  // namespace
}  // namespace lex::test
