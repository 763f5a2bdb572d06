// The Debian package made from the build tree (what `make deb` makes) holds
// the installation under /usr, passes lintian, and its launcher and desktop
// entry name the installed files; the package dpkg-buildpackage makes from
// debian/ holds the same files and passes lintian too; the manual pages pass
// mandoc's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lists/list_test_support.h"
#include "tools/command.h"

namespace lex::test {
namespace {

const std::string kVersion = LEXIMORA_VERSION_TEXT;
// Both packages are VERSION-REVISION, the revision of debian/changelog.
const std::string kPackageVersion = kVersion + "-" + LEXIMORA_DEBIAN_REVISION;
const std::string kId = LEXIMORA_APP_ID;

// Tools end their output with a newline, which would otherwise get into the package's file name
// and the comparisons of fields: "amd64\n" becomes "amd64". Empty output stays empty.
std::string withoutNewline(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The files (not folders) that dpkg-deb --contents lists.
std::set<std::string> filesIn(const std::string& listing) {
    // A set, so that the order in which the package stores its files has no effect on the
    // comparison.
    std::set<std::string> files;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        // Each line opens with the file's mode as ls prints it, so a leading d marks a folder.
        if (line.empty() || line[0] == 'd') continue;
        // The path is what follows the last blank of the line, which relies on installed names
        // that hold no blank themselves.
        files.insert(line.substr(line.rfind(' ') + 1));
    }
    return files;
}

// CPack builds the release tree before it packs it; two tests packing it at
// once would run two builds in one tree, so each takes the tree's lock.
std::vector<std::string> cpackCommand(const fs::path& out) {
    return {"flock",
            std::string(LEXIMORA_BUILD_DIR) + "/.package-lock",
            LEXIMORA_CPACK,
            "-G",
            "DEB",
            "--config",
            std::string(LEXIMORA_BUILD_DIR) + "/CPackConfig.cmake",
            "-B",
            out.string()};
}

// What both packages hold.
std::set<std::string> packageFiles() {
    std::set<std::string> files = {
        "./usr/bin/leximora",
        "./usr/bin/leximora-list",
        "./usr/libexec/leximora/leximora-launcher",
        "./usr/share/applications/" + kId + ".desktop",
        "./usr/share/bash-completion/completions/leximora",
        "./usr/share/bash-completion/completions/leximora-list",
        "./usr/share/metainfo/" + kId + ".metainfo.xml",
        "./usr/share/doc/leximora/FONT-ORIGIN.md.gz",
        "./usr/share/doc/leximora/LICENSE.gz",
        "./usr/share/doc/leximora/changelog.Debian.gz",
        "./usr/share/doc/leximora/changelog.gz",
        "./usr/share/doc/leximora/copyright",
        "./usr/share/doc/leximora/lists.md.gz",
        "./usr/share/doc/leximora/origins.md.gz",
        "./usr/share/leximora/examples/COMPUTER.DTA",
        "./usr/share/leximora/examples/SOLAR.DTA",
        "./usr/share/lintian/overrides/leximora",
        "./usr/share/man/man1/leximora-list.1.gz",
        "./usr/share/man/man1/leximora.1.gz",
    };
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string square = std::to_string(size) + "x" + std::to_string(size);
        files.insert("./usr/share/icons/hicolor/" + square + "/apps/" + kId + ".png");
    }
    return files;
}

// The field of a package's control file.
std::string fieldOf(const fs::path& deb, const char* name) {
    return withoutNewline(runCommand({"dpkg-deb", "--field", deb.string(), name}).out);
}

// The libraries the programs load, as dpkg-shlibdeps finds them.
void expectLibraryDependencies(const fs::path& deb) {
    const std::string depends = fieldOf(deb, "Depends");
    for (const char* library : {"libc6", "libsdl2-2.0-0", "libcsv3", "libstdc++6", "libespeak-ng1",
                                "libpng16-16", "libqrencode4", "libcairo2", "libpango-1.0-0"}) {
        EXPECT_NE(depends.find(library), std::string::npos) << depends;
    }
}

// Lintian, Debian's package checker, finds no error and no warning.
void expectLintianClean(const fs::path& file) {
    const CommandResult lint = runCommand({"lintian", "--fail-on", "error,warning", file.string()});
    EXPECT_EQ(lint.status, 0) << lint.out << lint.err << "(lintian is in Debian's lintian)";
    EXPECT_EQ(lint.out.find("E: "), std::string::npos) << lint.out;
    EXPECT_EQ(lint.out.find("W: "), std::string::npos) << lint.out;
}

TEST(DebianPackage, HoldsTheInstallationAndPassesLintian) {
    if (LEXIMORA_SANITIZED) GTEST_SKIP() << "the package is made from the release build";
    if (!LEXIMORA_INSTALLS_PROGRAM) GTEST_SKIP() << "built without the windowed program";
    TempDir out;
    const CommandResult made = runCommand(cpackCommand(out.path()));
    // CPack's own log says why its build of the tree failed.
    const std::vector<uint8_t> log =
        readBytes(out.path() / "_CPack_Packages" / "Linux" / "DEB" / "PreinstallOutput.log");
    ASSERT_EQ(made.status, 0) << made.out << made.err << std::string(log.begin(), log.end());
    const std::string arch = withoutNewline(runCommand({"dpkg", "--print-architecture"}).out);
    const fs::path deb = out.path() / ("leximora_" + kPackageVersion + "_" + arch + ".deb");
    ASSERT_TRUE(fs::is_regular_file(deb)) << made.out;

    const CommandResult contents = runCommand({"dpkg-deb", "--contents", deb.string()});
    ASSERT_EQ(contents.status, 0) << contents.err;
    EXPECT_EQ(filesIn(contents.out), packageFiles()) << contents.out;
    EXPECT_EQ(fieldOf(deb, "Package"), "leximora");
    EXPECT_EQ(fieldOf(deb, "Version"), kPackageVersion);
    EXPECT_EQ(fieldOf(deb, "Section"), "education");
    expectLibraryDependencies(deb);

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

    expectLintianClean(deb);
}

// The packages tools/install-deps.sh installs for every build.
std::vector<std::string> buildPackages() {
    const fs::path script = fs::path(LEXIMORA_SOURCE_DIR) / "tools" / "install-deps.sh";
    const CommandResult r = runCommand(
        {"bash", "-c",
         "eval \"$(sed -n '/^packages=(/,/)/p' \"$1\")\"; printf '%s\\n' \"${packages[@]}\"",
         "deps", script.string()});
    std::vector<std::string> packages;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) packages.push_back(line);
    return packages;
}

bool installed(const std::string& package) {
    return runCommand({"dpkg-query", "-W", "-f=${Status}", package}).out == "install ok installed";
}

// The source tree as a clean clone has it: the files git knows and those
// not yet added that it does not ignore.
bool copySourceTree(const fs::path& to) {
    const CommandResult listed =
        runCommand({"git", "-C", LEXIMORA_SOURCE_DIR, "ls-files", "-co", "--exclude-standard"});
    if (listed.status != 0) return false;
    std::istringstream lines(listed.out);
    for (std::string name; std::getline(lines, name);) {
        const fs::path from = fs::path(LEXIMORA_SOURCE_DIR) / name;
        if (!fs::exists(fs::symlink_status(from))) continue;  // deleted, not yet committed
        fs::create_directories((to / name).parent_path());
        if (fs::is_symlink(fs::symlink_status(from))) {
            fs::copy_symlink(from, to / name);
        } else {
            fs::copy_file(from, to / name);
        }
    }
    return true;
}

TEST(DebianSourcePackage, BuildsWhatMakeDebMakesAndPassesLintian) {
    if (LEXIMORA_SANITIZED) GTEST_SKIP() << "the package is built once, with the release tests";
    if (!LEXIMORA_INSTALLS_PROGRAM) GTEST_SKIP() << "built without the windowed program";
    // Every package a build needs is a build dependency.
    const std::string control = readText(fs::path(LEXIMORA_SOURCE_DIR) / "debian" / "control");
    const std::vector<std::string> needed = buildPackages();
    ASSERT_FALSE(needed.empty());
    for (const std::string& package : needed) {
        // The compilers come with every package build; the voices are the
        // library's own dependency.
        if (package == "build-essential" || package == "espeak-ng-data") continue;
        EXPECT_NE(control.find("\n " + package + ",\n"), std::string::npos)
            << package << " is missing from debian/control's Build-Depends";
    }
    if (!installed("debhelper")) {
        GTEST_SKIP() << "debhelper is not installed, so dpkg-buildpackage cannot build "
                        "debian/ (tools/install-deps.sh test installs it)";
    }
    TempDir dir;
    const fs::path tree = dir.path() / ("leximora-" + kVersion);
    if (!copySourceTree(tree)) GTEST_SKIP() << "not a git checkout: no list of the source files";
    const unsigned cores = std::max(1u, std::min(6u, std::thread::hardware_concurrency()));
    const CommandResult built =
        runCommand({"dpkg-buildpackage", "-us", "-uc", "-b"},
                   {tree, "", {{"DEB_BUILD_OPTIONS", "parallel=" + std::to_string(cores)}}});
    ASSERT_EQ(built.status, 0) << built.out.substr(built.out.size() > 4000 ? built.out.size() - 4000
                                                                           : 0)
                               << built.err;
    const std::string arch = withoutNewline(runCommand({"dpkg", "--print-architecture"}).out);
    const std::string suffix = "_" + kPackageVersion + "_" + arch;
    const fs::path deb = dir.path() / ("leximora" + suffix + ".deb");
    const fs::path dbgsym = dir.path() / ("leximora-dbgsym" + suffix + ".deb");
    const fs::path changes = dir.path() / ("leximora" + suffix + ".changes");

    // The same files as make deb's package, the same libraries, and but for
    // the programs (built with other flags) the same bytes.
    const CommandResult contents = runCommand({"dpkg-deb", "--contents", deb.string()});
    ASSERT_EQ(contents.status, 0) << contents.err;
    EXPECT_EQ(filesIn(contents.out), packageFiles()) << contents.out;
    const fs::path cpack = dir.path() / "cpack";
    ASSERT_EQ(runCommand(cpackCommand(cpack)).status, 0);
    const fs::path ours = dir.path() / "from-debian", theirs = dir.path() / "from-cpack";
    ASSERT_EQ(runCommand({"dpkg-deb", "--extract", deb.string(), ours.string()}).status, 0);
    ASSERT_EQ(runCommand({"dpkg-deb", "--extract",
                          (cpack / ("leximora" + suffix + ".deb")).string(), theirs.string()})
                  .status,
              0);
    for (const std::string& file : packageFiles()) {
        if (file.rfind("./usr/bin/", 0) == 0) continue;
        EXPECT_TRUE(readBytes(ours / file) == readBytes(theirs / file)) << file;
    }
    EXPECT_EQ(fieldOf(deb, "Version"), kPackageVersion);
    expectLibraryDependencies(deb);
    // The debugging symbols of both programs, split off the stripped ones.
    const std::set<std::string> symbols =
        filesIn(runCommand({"dpkg-deb", "--contents", dbgsym.string()}).out);
    EXPECT_EQ(std::count_if(symbols.begin(), symbols.end(),
                            [](const std::string& f) {
                                return f.rfind("./usr/lib/debug/.build-id/", 0) == 0 &&
                                       f.ends_with(".debug");
                            }),
              2)
        << fieldOf(dbgsym, "Package");
    // What went into the changes: both packages, and the fonts made from
    // Debian's Terminus font.
    const std::string listed = readText(changes);
    EXPECT_NE(listed.find(deb.filename().string()), std::string::npos);
    EXPECT_NE(listed.find(dbgsym.filename().string()), std::string::npos);
    EXPECT_NE(built.out.find("Making the fonts from /usr/share/fonts/truetype/terminus/"),
              std::string::npos);

    expectLintianClean(changes);
}

TEST(ManualPages, PassMandocsChecksAndNameThisVersion) {
    for (const char* page : {"leximora.1", "leximora-list.1"}) {
        // The checks inside the loop do not name the page, so the trace adds it to a failure.
        SCOPED_TRACE(page);
        const fs::path source = fs::path(LEXIMORA_SOURCE_DIR) / "docs" / "man" / page;
        const CommandResult lint =
            runCommand({"mandoc", "-T", "lint", "-W", "warning", source.string()});
        EXPECT_EQ(lint.status, 0) << lint.out << lint.err << "(mandoc is in Debian's mandoc)";
        // Any output fails the page, whichever stream it came on, even where mandoc exits with 0.
        EXPECT_EQ(lint.out + lint.err, "");
        const std::string text = readText(source);
        // Holds the header line of each page to the version of the build, so raising the version
        // without editing the pages fails here.
        EXPECT_NE(text.find(" \"LEXIMORA " + kVersion + "\" \"User Commands\"\n"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace lex::test
