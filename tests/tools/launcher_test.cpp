// The launcher that `make run` and the desktop entry use: it starts the
// program in a lists folder that holds the example lists the first time and
// is left alone afterwards. A stand-in program records where it was started.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "lists/list_test_support.h"
#include "tools/command.h"

namespace lex::test {
namespace {

const fs::path kScript = fs::path(LEXIMORA_SOURCE_DIR) / "tools" / "run-leximora.sh";
const fs::path kExamples = LEXIMORA_EXAMPLES_DIR;

class Launcher : public ::testing::Test {
protected:
    // A build tree: the stand-in program with the examples beside it.
    void SetUp() override {
        fs::create_directories(build() / "examples");
        for (const char* name : {"SOLAR.DTA", "COMPUTER.DTA"}) {
            fs::copy_file(kExamples / name, build() / "examples" / name);
        }
        writeText(program(),
                  "#!/bin/sh\n"
                  "pwd > \"$LOG\"\n"
                  "ls >> \"$LOG\"\n"
                  "printf '[%s]' \"$@\" > \"$LOG.arguments\"\n"
                  "exit \"${STATUS:-3}\"\n");
        fs::permissions(program(), fs::perms::owner_all);
    }
    fs::path build() const { return dir.path() / "build"; }
    fs::path program() const { return build() / "leximora"; }
    fs::path log() const { return dir.path() / "log"; }
    CommandResult launch(const fs::path& script, std::vector<std::string> args,
                         std::vector<std::pair<std::string, std::string>> environment) {
        environment.emplace_back("LOG", log().string());
        std::vector<std::string> argv = {"bash", script.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return runCommand(argv, {dir.path(), "", environment});
    }
    // Where the stand-in ran and what it saw there, and its arguments.
    std::string startedIn() { return readText(log()); }
    std::string arguments() { return readText(log().string() + ".arguments"); }
    TempDir dir;
};

TEST_F(Launcher, SeedsTheListsFolderOnceAndThenLeavesItAlone) {
    const fs::path lists = dir.path() / "home" / "lists";
    const auto env =
        std::vector<std::pair<std::string, std::string>>{{"LEXIMORA_LISTS", lists.string()}};
    CommandResult r = launch(kScript, {program().string()}, env);
    EXPECT_EQ(r.status, 0) << r.err;  // the program's own exit, 3, is success
    EXPECT_EQ(startedIn(), fs::canonical(lists).string() + "\nCOMPUTER.DTA\nSOLAR.DTA\n");
    EXPECT_EQ(readBytes(lists / "SOLAR.DTA"), readBytes(kExamples / "SOLAR.DTA"));
    EXPECT_EQ(readBytes(lists / "COMPUTER.DTA"), readBytes(kExamples / "COMPUTER.DTA"));
    EXPECT_EQ(namesIn(dir.path() / "home"), std::set<std::string>{"lists"});

    // The user deletes one example and saves a list of their own.
    fs::remove(lists / "SOLAR.DTA");
    writeBytes(lists / "MINE.DTA", listFileBytes(sampleEntries("mine", 2)));
    r = launch(kScript, {program().string()}, env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(namesIn(lists), (std::set<std::string>{"COMPUTER.DTA", "MINE.DTA"}));

    // The arguments after the program's are the program's, as given.
    r = launch(kScript, {program().string(), "--full-screen", "two words", ""}, env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(arguments(), "[--full-screen][two words][]");

    // Any other status of the program is passed on.
    auto failing = env;
    failing.emplace_back("STATUS", "1");
    EXPECT_EQ(launch(kScript, {program().string()}, failing).status, 1);
}

TEST_F(Launcher, FromTheSourceTreeTheListsAreBesideIt) {
    // The script in a copy of the tree layout: tools/ and lists/ side by side.
    const fs::path tree = dir.path() / "tree";
    fs::create_directories(tree / "tools");
    fs::copy_file(kScript, tree / "tools" / "run-leximora.sh");
    const CommandResult r =
        launch(tree / "tools" / "run-leximora.sh", {program().string()}, {{"LEXIMORA_LISTS", ""}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(namesIn(tree / "lists"), (std::set<std::string>{"COMPUTER.DTA", "SOLAR.DTA"}));
    EXPECT_EQ(launch(kScript, {}, {}).status, 2);  // the program is needed here
}

TEST_F(Launcher, InstalledItUsesTheDataHome) {
    // The installation fills in the installed program and examples.
    std::string script = readText(kScript);
    const auto fill = [&](const std::string& name, const fs::path& value) {
        const std::string empty = name + "=\"\"";
        ASSERT_NE(script.find(empty), std::string::npos);
        script.replace(script.find(empty), empty.size(), name + "='" + value.string() + "'");
    };
    fill("installed_program", program());
    fill("installed_examples", build() / "examples");
    const fs::path installed = dir.path() / "leximora-launcher";
    writeText(installed, script);

    const fs::path home = dir.path() / "home";
    struct Case {
        const char* what;
        std::string dataHome;  // "" leaves it unset
        fs::path folder;
    };
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME set", (dir.path() / "data").string(), dir.path() / "data" / "leximora"},
        {"XDG_DATA_HOME unset", "", home / ".local" / "share" / "leximora"},
        {"XDG_DATA_HOME relative", "relative/data", home / ".local" / "share" / "leximora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandResult r = launch(
            installed, {},
            {{"HOME", home.string()}, {"XDG_DATA_HOME", c.dataHome}, {"LEXIMORA_LISTS", ""}});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(startedIn(), fs::canonical(c.folder).string() + "\nCOMPUTER.DTA\nSOLAR.DTA\n");
        fs::remove_all(c.folder);
    }

    // Installed, every argument is the program's; help and version make no
    // lists folder.
    const std::vector<std::pair<std::string, std::string>> env = {
        {"HOME", home.string()}, {"XDG_DATA_HOME", ""}, {"LEXIMORA_LISTS", ""}};
    CommandResult r = launch(installed, {"--full-screen"}, env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(arguments(), "[--full-screen]");
    fs::remove_all(home);
    r = launch(installed, {"--help"}, env);
    EXPECT_EQ(r.status, 3) << r.err;  // the stand-in's status, passed on as it is
    EXPECT_EQ(arguments(), "[--help]");
    EXPECT_FALSE(fs::exists(home));
}

TEST_F(Launcher, OptionsGoOnToTheProgram) {
    // A stand-in that records its arguments, one a line.
    writeText(program(), "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$LOG\"\nexit 3\n");
    fs::permissions(program(), fs::perms::owner_all);
    const std::pair<std::string, std::string> lists{"LEXIMORA_LISTS",
                                                    (dir.path() / "lists").string()};

    CommandResult r = launch(kScript, {program().string(), "--speak=de"}, {lists});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(startedIn(), "--speak=de\n");
    r = launch(kScript, {program().string()}, {lists});
    EXPECT_EQ(startedIn(), "");

    // Installed, every argument is the program's: the desktop entry's action.
    std::string script = readText(kScript);
    const std::string empty = "installed_program=\"\"";
    ASSERT_NE(script.find(empty), std::string::npos);
    script.replace(script.find(empty), empty.size(),
                   "installed_program='" + program().string() + "'");
    const fs::path installed = dir.path() / "leximora-launcher";
    writeText(installed, script);
    r = launch(installed, {"--speak", "two words"}, {lists});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(startedIn(), "--speak\ntwo words\n");
}

// With the real program: a lists folder that cannot be made or written
// stops the start with the reason on standard error and in a message box
// (here requested on SDL's dummy driver with no display, and seen in the
// trace).
TEST_F(Launcher, AFolderThatCannotBeUsedIsShownInAMessageBox) {
#ifndef LEXIMORA_PROGRAM
    GTEST_SKIP() << "built without the windowed program";
#else
    const fs::path file = dir.path() / "file";
    writeText(file, "not a folder\n");
    const fs::path locked = dir.path() / "locked";
    fs::create_directories(locked / "lists");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(locked / "lists", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        fs::path folder;
        std::string why;
        bool evenForRoot;  // root writes anywhere the permissions forbid
    };
    const std::vector<Case> cases = {
        {file / "lists", "cannot be made: File exists", true},
        {file, "cannot be written: Not a directory", true},
        {locked / "new" / "lists", "cannot be made: Permission denied", false},
        {locked / "lists", "cannot be written: Permission denied", false},
    };
    const fs::path trace = dir.path() / "trace";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        if (!c.evenForRoot && geteuid() == 0) continue;
        const CommandResult r = launch(kScript, {LEXIMORA_PROGRAM},
                                       {{"LEXIMORA_LISTS", c.folder.string()},
                                        {"LEXIMORA_TRACE", trace.string()},
                                        {"SDL_VIDEODRIVER", "dummy"},
                                        {"SDL_AUDIODRIVER", "dummy"},
                                        {"DISPLAY", ""},
                                        {"WAYLAND_DISPLAY", ""}});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "leximora: LEXIMORA cannot start: the lists folder " + c.folder.string() +
                             " " + c.why + ".\n");
        const std::string events = readText(trace);
        EXPECT_NE(events.find(" message-box\n"), std::string::npos) << events;
        EXPECT_NE(events.find(" exit 1\n"), std::string::npos) << events;
        fs::remove(trace);
    }
    fs::permissions(locked, fs::perms::owner_all);
    fs::permissions(locked / "lists", fs::perms::owner_all);
#endif
}

}  // namespace
}  // namespace lex::test
