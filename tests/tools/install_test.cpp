// An installation of the build tree into a fresh prefix holds every file in
// its usual place, and what it installs works from there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lists/list_test_support.h"
#include "lists/word_list.h"
#include "tools/command.h"

namespace lex::test {
namespace {

bool isExecutable(const fs::path& file) {
    return (fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::vector<uint8_t>& png) {
    // Width and height end at byte 24: 8 bytes of signature, 8 of chunk length and type, then 4
    // for each number. Anything shorter or without the letters PNG gives 0 by 0, which matches no
    // icon size.
    if (png.size() < 24 || std::string(png.begin() + 1, png.begin() + 4) != "PNG") return {0, 0};
    // PNG numbers have their highest byte first: 0, 0, 1, 0 reads as 256.
    const auto be32 = [&](size_t at) {
        return png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    };
    return {be32(16), be32(20)};
}

// The GNU installation directories this build was configured with.
const fs::path kBin = LEXIMORA_INSTALL_BINDIR;
const fs::path kLibexec = LEXIMORA_INSTALL_LIBEXECDIR;
const fs::path kData = LEXIMORA_INSTALL_DATADIR;
const fs::path kMan = LEXIMORA_INSTALL_MANDIR;
const fs::path kDoc = LEXIMORA_INSTALL_DOCDIR;

TEST(Installation, PutsEveryFileInItsPlace) {
    for (const fs::path& dir : {kBin, kLibexec, kData, kMan, kDoc}) {
        if (dir.is_absolute()) GTEST_SKIP() << dir << " lies outside any prefix";
    }
    TempDir prefix;
    const fs::path root = prefix.path();
    const CommandResult install =
        runCommand({LEXIMORA_CMAKE, "--install", LEXIMORA_BUILD_DIR, "--prefix", root.string()});
    ASSERT_EQ(install.status, 0) << install.out << install.err;

    // Always: the list tool, its manual, the examples and the licence.
    const fs::path tool = root / kBin / "leximora-list";
    EXPECT_TRUE(isExecutable(tool));
    EXPECT_TRUE(fs::is_regular_file(root / kMan / "man1" / "leximora-list.1.gz"));
    // The documents compressed as Debian keeps them, all but the copyright.
    const auto document = [&](const char* name) {
        return runCommand({"gzip", "-dc", (root / kDoc / (std::string(name) + ".gz")).string()})
            .out;
    };
    EXPECT_NE(document("LICENSE").find("MIT License"), std::string::npos);
    EXPECT_NE(document("LICENSE").find("SIL OPEN FONT LICENSE"), std::string::npos);
    EXPECT_EQ(document("lists.md"), readText(fs::path(LEXIMORA_SOURCE_DIR) / "docs" / "lists.md"));
    EXPECT_NE(document("origins.md").find("# Where every picture, tune and text comes from"),
              std::string::npos);
    EXPECT_NE(document("FONT-ORIGIN.md").find("fonts-terminus"), std::string::npos);
    EXPECT_EQ(document("changelog.Debian"),
              readText(fs::path(LEXIMORA_SOURCE_DIR) / "debian" / "changelog"));
    // The bash completions, by the commands' names.
    const fs::path completions = root / kData / "bash-completion" / "completions";
    EXPECT_TRUE(fs::is_regular_file(completions / "leximora-list"));
    // Not a system package: no word to lintian.
    EXPECT_FALSE(fs::exists(root / kData / "lintian"));
    EXPECT_EQ(readText(root / kDoc / "copyright").rfind("Format: https://www.debian.org/", 0), 0u);
    EXPECT_TRUE(fs::is_regular_file(root / kDoc / "changelog.gz"));
    const fs::path examples = root / kData / "leximora" / "examples";
    EXPECT_EQ(namesIn(examples), (std::set<std::string>{"COMPUTER.DTA", "SOLAR.DTA"}));
    for (const char* name : {"SOLAR.DTA", "COMPUTER.DTA"}) {
        EXPECT_EQ(readBytes(examples / name), readBytes(fs::path(LEXIMORA_EXAMPLES_DIR) / name));
    }
    // The installed tool runs and finds the installed examples sound.
    const CommandResult check =
        runCommand({tool.string(), "check", (examples / "SOLAR.DTA").string(),
                    (examples / "COMPUTER.DTA").string()});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    // The icons are drawn in every build at each size of the hicolor theme,
    // and installed with the program.
    const std::string id = LEXIMORA_APP_ID;
    const auto iconPath = [&](int size) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        return fs::path("icons") / "hicolor" / square / "apps" / (id + ".png");
    };
    const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256};
    for (const int size : sizes) {
        const std::vector<uint8_t> icon =
            readBytes(fs::path(LEXIMORA_BUILD_DIR) / "share" / iconPath(size));
        EXPECT_EQ(pngSize(icon), (std::pair<int, int>{size, size}));
    }

    const fs::path program = root / kBin / "leximora";
    const fs::path launcher = root / kLibexec / "leximora" / "leximora-launcher";
    const fs::path desktop = root / kData / "applications" / (id + ".desktop");
    const fs::path metainfo = root / kData / "metainfo" / (id + ".metainfo.xml");
    if (!LEXIMORA_INSTALLS_PROGRAM) {
        // Without the windowed program there is nothing to start.
        for (const fs::path& absent : {program, launcher, desktop, metainfo,
                                       root / kData / iconPath(128), completions / "leximora"}) {
            EXPECT_FALSE(fs::exists(absent)) << absent;
        }
        return;
    }
    EXPECT_TRUE(isExecutable(program));
    EXPECT_TRUE(fs::is_regular_file(root / kMan / "man1" / "leximora.1.gz"));
    EXPECT_TRUE(fs::is_regular_file(completions / "leximora"));
    for (const int size : sizes) {
        EXPECT_EQ(readBytes(root / kData / iconPath(size)),
                  readBytes(fs::path(LEXIMORA_BUILD_DIR) / "share" / iconPath(size)));
    }
    EXPECT_TRUE(isExecutable(launcher));
    const std::string script = readText(launcher);
    EXPECT_NE(script.find("installed_program='" + program.string() + "'"), std::string::npos);
    EXPECT_NE(script.find("installed_examples='" + examples.string() + "'"), std::string::npos);
    const std::string entry = readText(desktop);
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(entry.find("\nExec=\"" + launcher.string() + "\"\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=" + id + "\n"), std::string::npos);
    EXPECT_NE(entry.find("\nTerminal=false\n"), std::string::npos);
    // The program's window has this class, so docks group it with the entry.
    EXPECT_NE(entry.find("\nStartupWMClass=" + id + "\n"), std::string::npos);
    // An action that starts it full screen.
    EXPECT_NE(entry.find("\nActions=full-screen;speak;keep-results;\n"), std::string::npos);
    EXPECT_NE(entry.find("\n[Desktop Action full-screen]\nName=LEXIMORA (full screen)\nExec=\"" +
                         launcher.string() + "\" --full-screen\n"),
              std::string::npos)
        << entry;
    // And one that starts it with the words spoken.
    EXPECT_NE(entry.find("\n[Desktop Action speak]\nName=LEXIMORA (words spoken)\nExec=\"" +
                         launcher.string() + "\" --speak\n"),
              std::string::npos)
        << entry;
    // And one that keeps the Spell tests' results.
    EXPECT_NE(entry.find("\n[Desktop Action keep-results]\nName=LEXIMORA (keep results)\nExec=\"" +
                         launcher.string() + "\" --results\n"),
              std::string::npos)
        << entry;
    if (runCommand({"sh", "-c", "command -v desktop-file-validate"}).status == 0) {
        const CommandResult valid = runCommand({"desktop-file-validate", desktop.string()});
        EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
    }

    // The AppStream metadata names the desktop entry and the program, and
    // passes the checker software centres use.
    const std::string meta = readText(metainfo);
    EXPECT_NE(meta.find("<id>" + id + "</id>"), std::string::npos);
    EXPECT_NE(meta.find("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(meta.find("<binary>leximora</binary>"), std::string::npos);
    const CommandResult valid =
        runCommand({"appstreamcli", "validate", "--no-net", metainfo.string()});
    EXPECT_EQ(valid.status, 0) << valid.out << valid.err
                               << "(appstreamcli is in Debian's appstream)";

    // The completions offer what the installed commands take.
    const fs::path bashCompletion = "/usr/share/bash-completion/bash_completion";
    if (fs::exists(bashCompletion)) {
        TempDir work;
        for (const char* name : {"SOLAR.DTA", "notes.txt", "sheet.csv"}) {
            writeText(work.path() / name, "");
        }
        struct Completion {
            std::string line;  // what is typed, up to the cursor
            std::string offered;
        };
        const std::vector<Completion> cases = {
            {"leximora-list ", ""},
            {"leximora-list import --s", "--separator "},
            {"leximora-list export --separator ", ", ; tab "},
            {"leximora-list show ", "SOLAR.DTA "},
            {"leximora-list import ", "notes.txt sheet.csv "},
            {"leximora-list import notes.txt ", "SOLAR.DTA "},
            {"leximora --f", "--full-screen "},
            {"leximora --sp", "--speak --speak= "},
        };
        for (const Completion& c : cases) {
            SCOPED_TRACE(c.line);
            const std::string command = c.line.substr(0, c.line.find(' '));
            // As bash does it at a Tab: the words, the cursor's word, the
            // function the completion file named for the command.
            const std::string tab =
                "source " + bashCompletion.string() + "\nsource '" +
                (completions / command).string() +
                "'\n"
                "COMP_LINE=$1; COMP_POINT=${#COMP_LINE}\n"
                "read -ra COMP_WORDS <<<\"$COMP_LINE\"\n"
                "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n"
                "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                "function=$(complete -p " +
                command +
                " | sed 's/.*-F \\([^ ]*\\).*/\\1/')\n"
                "$function " +
                command +
                " \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
                "printf '%s\\n' \"${COMPREPLY[@]}\" | sort | tr '\\n' ' '\n";
            const CommandResult r = runCommand(
                {"bash", "-c", tab, "complete", c.line},
                {work.path(), "", {{"PATH", (root / kBin).string() + ":" + std::getenv("PATH")}}});
            EXPECT_EQ(r.status, 0) << r.err;
            // Commands other helpers add come too; those listed here must.
            if (c.line == "leximora-list ") {
                for (const char* name : {"check ", "export ", "import ", "show "}) {
                    EXPECT_NE(r.out.find(name), std::string::npos) << r.out;
                }
            } else {
                EXPECT_EQ(r.out, c.offered);
            }
        }
    }

    // The installed launcher hands its arguments to the program.
    const CommandResult help = runCommand({launcher.string(), "--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(
        help.out.rfind(
            "usage: leximora [--full-screen] [--speak[=LANG]] [--results[=FILE] [--pupil NAME]]\n",
            0),
        0u)
        << help.out;
}

// The README's install step works after `make run`, which builds only what
// is installed: here into a fresh tree of its own, as on a fresh machine.
TEST(Installation, WorksAfterTheBuildOfMakeRun) {
    if (LEXIMORA_SANITIZED) GTEST_SKIP() << "the same build as in the release tree's run";
    if (!LEXIMORA_INSTALLS_PROGRAM) GTEST_SKIP() << "built without the windowed program";
    TempDir dir;
    const fs::path tree = dir.path() / "build";
    const fs::path root = dir.path() / "prefix";
    const CommandResult build =
        runCommand({"make", "--no-print-directory", "-C", LEXIMORA_SOURCE_DIR, "build-run",
                    "RELEASE=" + tree.string(), "JOBS=2"});
    ASSERT_EQ(build.status, 0) << build.out << build.err;
    const CommandResult install =
        runCommand({LEXIMORA_CMAKE, "--install", tree.string(), "--prefix", root.string()});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    for (const fs::path& file :
         {kBin / "leximora", kBin / "leximora-list", kMan / "man1" / "leximora.1.gz",
          kData / "icons" / "hicolor" / "48x48" / "apps" / (std::string(LEXIMORA_APP_ID) + ".png"),
          kData / "leximora" / "examples" / "SOLAR.DTA"}) {
        EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
    }
    // Nothing but what is installed was built: no test program.
    EXPECT_FALSE(fs::exists(tree / "leximora_tests"));
}

TEST(Program, RefusesAnyArgumentButOneOption) {
#ifndef LEXIMORA_PROGRAM
    GTEST_SKIP() << "built without the windowed program";
#else
    // Each case pairs the arguments with the one the message must name. In the first two, either
    // option would do alone, and it is the second that is refused, whichever it is.
    const std::vector<std::pair<std::vector<std::string>, std::string> > cases = {
        {{"--help", "--version"}, "--version"},
        {{"--version", "--help"}, "--help"},
        {{"--full-screen", "x"}, "x"},
        {{"--bogus"}, "--bogus"},
        {{"-h"}, "-h"},
    };
    for (const auto& [args, refused] : cases) {
        std::vector<std::string> argv = {LEXIMORA_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        const CommandResult r = runCommand(argv);
        EXPECT_EQ(r.status, 2);
        // The refusal goes to standard error only, and the status is 2.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("leximora: unexpected argument '" + refused + "'\n", 0), 0u) << r.err;
    }
    // The same option that is refused after another is accepted by itself, and the output must
    // match in full.
    const CommandResult version = runCommand({LEXIMORA_PROGRAM, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("leximora ") + LEXIMORA_VERSION + "\n");
#endif
}

}  // namespace
}  // namespace lex::test
