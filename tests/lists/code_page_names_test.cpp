// Names beyond ASCII: the program's characters are code page 437, the file
// system's names UTF-8. Typed names become UTF-8 names on disk, names on
// disk are shown in the code page ('?' for a character it lacks), and every
// name shown opens the file it stands for.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "list_test_support.h"
#include "platform/pc_keys/cp437.h"
#include "reliability/fault_run.h"
#include "screen/graphics/fonts.h"
#include "support/harness.h"

namespace lex::test {
namespace {

// é É ü in code page 437, and the same letters in UTF-8.
constexpr std::string_view kCpSmallE = "\x82";
constexpr std::string_view kCpCapitalE = "\x90";
constexpr std::string_view kUtf8SmallE = "\xC3\xA9";
constexpr std::string_view kUtf8CapitalE = "\xC3\x89";
constexpr std::string_view kUtf8SmallU = "\xC3\xBC";

std::string cp(std::string_view utf8) {
    return cp437NameFromUtf8(utf8);
}

// The codes printed in len cells of the shown page from (row, column).
std::string printed(FaultRun& run, int row, int column, int len) {
    const int page = run.platform().shownPage();
    return run.program().screen.text.row(page, row).substr(static_cast<size_t>(column),
                                                           static_cast<size_t>(len));
}

TEST(CodePageNames, NamesTurnIntoTheCodePageAndBack) {
    struct Case {
        std::string disk;
        std::string shown;
        bool turnsBack;
    };
    const Case cases[] = {
        {"SOLAR.DTA", "SOLAR.DTA", true},
        {"a b~!\x01.DTA", "a b~!\x01.DTA", true},  // ASCII byte for byte, control bytes too
        {std::string(kUtf8SmallE) + ".DTA", std::string(kCpSmallE) + ".DTA", true},
        {"M" + std::string(kUtf8SmallU) + "ller", "M\x81ller", true},
        {"\xE2\x98\x83snow.DTA", "?snow.DTA", false},  // a snowman: not in the code page
        {"\xE9t\xE9.DTA", "?t?.DTA", false},           // Latin-1 bytes, no UTF-8
        {"\xC3", "?", false},                          // cut short
        {"\xC0\xAF", "??", false},                     // an overlong '/'
        {"\xCE\xB2", "\xE1", false},                   // Greek beta, shown as the code page's
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437NameFromUtf8(c.disk), c.shown) << c.disk;
        EXPECT_EQ(utf8NameFromCp437(c.shown) == c.disk, c.turnsBack) << c.disk;
    }
}

// Change Directory into a folder named in UTF-8, typed in the code page;
// its lists show in the code page and load.
TEST(CodePageNames, AFolderTypedWithAnUmlautIsEnteredAndItsListsLoad) {
    FaultRun run;
    const fs::path folder = run.dir() / ("M" + std::string(kUtf8SmallU) + "ller");
    fs::create_directory(folder);
    fs::create_directory(run.dir() / "start");
    const std::string summer = std::string(kCpCapitalE) + "T" + std::string(kCpCapitalE);
    const std::string ete = std::string(kCpSmallE) + "T" + std::string(kCpSmallE);
    writeBytes(folder / (std::string(kUtf8CapitalE) + "T" + std::string(kUtf8CapitalE) + ".DTA"),
               listFileBytes(sampleEntries("summer", 3)));
    writeBytes(folder / (std::string(kUtf8SmallE) + "t" + std::string(kUtf8SmallE) + ".dta"),
               listFileBytes(sampleEntries("ete", 2)));
    const std::string shownFolder = cp(fs::canonical(folder).string());
    const auto status = run.run({
        {atMenu(kChangeDirectory) + "start{Enter}{Enter}../M{129}ller{Enter}",
         [&] {
             EXPECT_EQ(run.program().lists.directory(Lists::newDirectory).path, shownFolder);
             // The main menu's label ends in the folder's name in the code page.
             const std::string label = printed(run, 2, 13, 16);
             EXPECT_NE(label.find("/M\x81ller "), std::string::npos) << label;
         }},
        // The catalogue: é stays small (only a..z fold); bytes compare signed.
        {"{Up}{Up}{Up}{Up}{Enter}",
         [&] {
             EXPECT_EQ(printed(run, 9, 6, 3), ete);
             EXPECT_EQ(printed(run, 10, 6, 3), summer);
         }},
        {"{Enter}",
         [&] {
             EXPECT_EQ(run.program().wordList.wordCount, 2);
             EXPECT_EQ(printed(run, 2, 31, 13), ete + "      Word");
             savePng(run.shownPage(), "code-page-names-load");
         }},
    });
    EXPECT_EQ(status, std::nullopt);
}

TEST(CodePageNames, ATypedNameIsSavedAsUtf8AndShownBack) {
    FaultRun run;
    const auto status = run.run({
        // Build one word and save it as É.
        {atMenu("{Enter}") + "word{Enter}{F1}{F2}y{144}{Enter}n" + std::string(kLoad),
         [&] {
             EXPECT_EQ(namesIn(run.dir()),
                       (std::set<std::string>{std::string(kUtf8CapitalE) + ".DTA"}));
             EXPECT_EQ(printed(run, 9, 6, 1), kCpCapitalE);
         }},
        // Loaded, and the main menu's status panel shows its name.
        {"{Enter}{Enter}",
         [&] {
             EXPECT_EQ(run.program().wordList.wordCount, 1);
             EXPECT_EQ(printed(run, 3, 21, 2), std::string(kCpCapitalE) + " ");
         }},
    });
    EXPECT_EQ(status, std::nullopt);
}

// The cell (row, column) of page holds exactly the glyph of code, in one
// colour over another.
testing::AssertionResult cellShowsGlyph(const Page& page, int row, int column, int code) {
    const uint8_t* glyph = normalFont.data() + code * kNormalGlyphBytes;
    std::optional<int> ink;
    for (int y = 0; y < kNormalGlyphBytes && !ink; ++y) {
        for (int x = 0; x < 8 && !ink; ++x) {
            if (glyph[y] & (0x80 >> x)) ink = pixelAt(page, column * 8 + x, row * 14 + y);
        }
    }
    if (!ink) return testing::AssertionFailure() << "code " << code << " has no set pixel";
    for (int y = 0; y < kNormalGlyphBytes; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool set = (glyph[y] & (0x80 >> x)) != 0;
            if ((pixelAt(page, column * 8 + x, row * 14 + y) == *ink) != set) {
                return testing::AssertionFailure()
                       << "cell " << row << "," << column << " differs from glyph " << code
                       << " at x " << x << " y " << y;
            }
        }
    }
    return testing::AssertionSuccess();
}

// A list named CAFÉ on disk (UTF-8) is drawn with the code page's É, in the
// Load catalogue and in the main menu's status panel after loading.
TEST(CodePageNames, AnAccentedNameIsDrawnWithItsOwnGlyph) {
    FaultRun run;
    writeBytes(run.dir() / ("CAF" + std::string(kUtf8CapitalE) + ".DTA"),
               listFileBytes(sampleEntries("cafe", 3)));
    const int capitalE = static_cast<uint8_t>(kCpCapitalE[0]);
    const auto status = run.run({
        {atMenu(kLoad),
         [&] {
             EXPECT_EQ(textAt(run.shownPage(), 9, 6, 3), "CAF");
             EXPECT_TRUE(cellShowsGlyph(run.shownPage(), 9, 9, capitalE));
             savePng(run.shownPage(), "code-page-names-catalogue");
         }},
        {"{Enter}{Enter}",
         [&] {
             EXPECT_EQ(run.program().wordList.wordCount, 3);
             EXPECT_EQ(textAt(run.shownPage(), 3, 21, 3), "CAF");
             EXPECT_TRUE(cellShowsGlyph(run.shownPage(), 3, 24, capitalE));
             savePng(run.shownPage(), "code-page-names-menu");
         }},
    });
    EXPECT_EQ(status, std::nullopt);
}

// A name with a character the code page lacks is shown with '?', loads,
// and Replace writes back into that same file.
TEST(CodePageNames, ANameShownWithAQuestionMarkStillLoadsAndIsReplacedInPlace) {
    FaultRun run;
    const std::string snowman = "SNOW\xE2\x98\x83.DTA";
    const std::string latin = "OK\xE9.DTA";
    writeBytes(run.dir() / snowman, listFileBytes(sampleEntries("flake", 4)));
    writeBytes(run.dir() / latin, listFileBytes(sampleEntries("latin", 5)));
    const auto status = run.run({
        {atMenu(kLoad),
         [&] {
             EXPECT_EQ(printed(run, 9, 6, 3), "OK?");
             EXPECT_EQ(printed(run, 10, 6, 5), "SNOW?");
         }},
        {"{Down}{Enter}", [&] { EXPECT_EQ(run.program().wordList.wordCount, 4); }},
        // Edit: delete the last word, then Replace.
        {"{Enter}{Down}{Enter}{Down}{Down}{Down}{Enter}dqr",
         [&] {
             const std::vector<uint8_t> replaced = readBytes(run.dir() / snowman);
             ASSERT_EQ(replaced.size(), 4224u);
             EXPECT_EQ(replaced[0], 3);
             EXPECT_EQ(namesIn(run.dir()), (std::set<std::string>{snowman, latin}));
         }},
    });
    EXPECT_EQ(status, std::nullopt);
}

// Started in a folder whose name the code page cannot show: the screens
// show '?', and quitting still returns to it.
TEST(CodePageNames, AStartupFolderShownWithAQuestionMarkIsReturnedTo) {
    TempDir dir;
    const fs::path start = fs::canonical(dir.path()) / "snow\xE2\x98\x83";
    fs::create_directory(start);
    fs::create_directory(start / "other");
    HeadlessPlatform platform;
    ASSERT_EQ(platform.diskFiles().changeDirectory(start.string()), 0);
    Program program(platform);
    platform.addScript(atMenu(kChangeDirectory) + "other{Enter}" + std::string(kQuitFromMenu));
    std::optional<int> status;
    try {
        program.run();
    } catch (const ProgramExit& exit) {
        status = exit.status;
    }
    EXPECT_EQ(status, 3);
    std::string back;
    ASSERT_EQ(platform.diskFiles().currentDirectory(back), 0);
    EXPECT_EQ(back, start.string());
    EXPECT_EQ(program.lists.directory(Lists::startupDirectory).path, cp(start.string()));
    EXPECT_EQ(cp(start.string()).back(), '?');
}

}  // namespace
}  // namespace lex::test
