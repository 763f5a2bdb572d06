// The Debian package made from the build tree (what `make deb` makes) holds
// the installation under /usr, passes lintian, and its launcher and desktop
// entry name the installed files; the manual pages pass mandoc's checks.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lists/list_test_support.h"
#include "tools/command.h"

namespace lex::test {
namespace {

const std::string kVersion = LEXIMORA_VERSION_TEXT;
const std::string kId = LEXIMORA_APP_ID;

std::string withoutNewline(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The files (not folders) that dpkg-deb --contents lists.
std::set<std::string> filesIn(const std::string& listing) {
    std::set<std::string> files;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == 'd') continue;
        files.insert(line.substr(line.rfind(' ') + 1));
    }
    return files;
}

TEST(DebianPackage, HoldsTheInstallationAndPassesLintian) {
    if (LEXIMORA_SANITIZED) GTEST_SKIP() << "the package is made from the release build";
    if (!LEXIMORA_INSTALLS_PROGRAM) GTEST_SKIP() << "built without the windowed program";
    TempDir out;
    const CommandResult made =
        runCommand({LEXIMORA_CPACK, "-G", "DEB", "--config",
                    std::string(LEXIMORA_BUILD_DIR) + "/CPackConfig.cmake", "-B", out.path()});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    const std::string arch = withoutNewline(runCommand({"dpkg", "--print-architecture"}).out);
    const fs::path deb = out.path() / ("leximora_" + kVersion + "_" + arch + ".deb");
    ASSERT_TRUE(fs::is_regular_file(deb)) << made.out;

    const CommandResult contents = runCommand({"dpkg-deb", "--contents", deb.string()});
    ASSERT_EQ(contents.status, 0) << contents.err;
    std::set<std::string> expected = {
        "./usr/bin/leximora",
        "./usr/bin/leximora-list",
        "./usr/libexec/leximora/leximora-launcher",
        "./usr/share/applications/" + kId + ".desktop",
        "./usr/share/metainfo/" + kId + ".metainfo.xml",
        "./usr/share/doc/leximora/FONT-ORIGIN.md",
        "./usr/share/doc/leximora/LICENSE",
        "./usr/share/doc/leximora/changelog.gz",
        "./usr/share/doc/leximora/copyright",
        "./usr/share/doc/leximora/lists.md",
        "./usr/share/leximora/examples/COMPUTER.DTA",
        "./usr/share/leximora/examples/SOLAR.DTA",
        "./usr/share/man/man1/leximora-list.1.gz",
        "./usr/share/man/man1/leximora.1.gz",
    };
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        expected.insert("./usr/share/icons/hicolor/" + square + "/apps/" + kId + ".png");
    }
    EXPECT_EQ(filesIn(contents.out), expected) << contents.out;

    const auto field = [&](const char* name) {
        return withoutNewline(runCommand({"dpkg-deb", "--field", deb.string(), name}).out);
    };
    EXPECT_EQ(field("Package"), "leximora");
    EXPECT_EQ(field("Version"), kVersion);
    EXPECT_EQ(field("Section"), "education");
    // dpkg-shlibdeps found the libraries the programs load.
    const std::string depends = field("Depends");
    for (const char* library : {"libc6", "libsdl2-2.0-0", "libcsv3", "libstdc++6", "libespeak-ng1",
                                "libqrencode4", "libpng16-16"}) {
        EXPECT_NE(depends.find(library), std::string::npos) << depends;
    }

    const fs::path root = out.path() / "root";
    ASSERT_EQ(runCommand({"dpkg-deb", "--extract", deb.string(), root.string()}).status, 0);
    for (const char* binary : {"usr/bin/leximora", "usr/bin/leximora-list"}) {
        const std::string kind = runCommand({"file", "-b", (root / binary).string()}).out;
        EXPECT_NE(kind.find(", stripped"), std::string::npos) << binary << ": " << kind;
    }
    // Installed from the package, the desktop entry starts the launcher, and
    // the launcher the program with the examples of the package.
    const std::string launcher = readText(root / "usr/libexec/leximora/leximora-launcher");
    EXPECT_NE(launcher.find("installed_program='/usr/bin/leximora'"), std::string::npos);
    EXPECT_NE(launcher.find("installed_examples='/usr/share/leximora/examples'"),
              std::string::npos);
    const std::string entry = readText(root / ("usr/share/applications/" + kId + ".desktop"));
    EXPECT_NE(entry.find("\nExec=\"/usr/libexec/leximora/leximora-launcher\"\n"), std::string::npos)
        << entry;
    const std::string copyright = readText(root / "usr/share/doc/leximora/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/"
                              "copyright-format/1.0/\n",
                              0),
              0u);
    EXPECT_NE(copyright.find("\nLicense: OFL-1.1\n"), std::string::npos);
    const CommandResult changelog =
        runCommand({"gzip", "-dc", (root / "usr/share/doc/leximora/changelog.gz").string()});
    EXPECT_EQ(changelog.out.rfind("leximora (" + kVersion + ") unstable; urgency=medium\n", 0), 0u)
        << changelog.out;

    // Lintian, Debian's package checker, finds no error.
    const CommandResult lint = runCommand({"lintian", "--fail-on", "error", deb.string()});
    EXPECT_EQ(lint.status, 0) << lint.out << lint.err << "(lintian is in Debian's lintian)";
    EXPECT_EQ(lint.out.find("E: "), std::string::npos) << lint.out;
}

TEST(ManualPages, PassMandocsChecksAndNameThisVersion) {
    for (const char* page : {"leximora.1", "leximora-list.1"}) {
        SCOPED_TRACE(page);
        const fs::path source = fs::path(LEXIMORA_SOURCE_DIR) / "docs" / "man" / page;
        const CommandResult lint =
            runCommand({"mandoc", "-T", "lint", "-W", "warning", source.string()});
        EXPECT_EQ(lint.status, 0) << lint.out << lint.err << "(mandoc is in Debian's mandoc)";
        EXPECT_EQ(lint.out + lint.err, "");
        const std::string text = readText(source);
        EXPECT_NE(text.find(" \"LEXIMORA " + kVersion + "\" \"User Commands\"\n"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace lex::test
