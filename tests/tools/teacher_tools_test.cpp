// The list tool's commands for teachers, through its command line on real
// files: review makes a list of the words missed most often, which the
// program then loads; print writes a PDF whose pages poppler reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "lists/list_test_support.h"
#include "lists/word_list.h"
#include "support/harness.h"
#include "tools/command.h"

namespace lex::test {
namespace {

const std::string kHeading = "time,pupil,list,word,definition,result\r\n";

// One results row; definitions with a comma or a line break are quoted.
std::string row(const std::string& time, const std::string& pupil, const std::string& list,
                const std::string& word, const std::string& definition, bool right) {
    const bool quote = definition.find_first_of(",\n\"") != std::string::npos;
    return time + "," + pupil + "," + list + "," + word + "," +
           (quote ? "\"" + definition + "\"" : definition) + "," + (right ? "right" : "missed") +
           "\r\n";
}

// The day of the month as a time on 2027-01-DD at noon in UTC+01:00.
std::string day(int d) {
    return "2027-01-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + "T12:00:00+01:00";
}

WordList listIn(const fs::path& file) {
    const std::vector<uint8_t> bytes = readBytes(file);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(kListFileBytes));
    ListImage image{};
    std::copy(bytes.begin(), bytes.end(), image.begin());
    return fromImage(image);
}

std::vector<std::string> wordsOf(const WordList& list) {
    std::vector<std::string> words;
    for (int i = 0; i < list.wordCount; ++i) {
        words.emplace_back(list.words[i].begin(), list.words[i].begin() + list.wordLengths[i]);
    }
    return words;
}

class Teacher : public ::testing::Test {
protected:
    fs::path at(const std::string& name) const { return dir.path() / name; }
    CommandResult tool(const std::vector<std::string>& args) {
        return runListTool(args, {dir.path(), "", {}});
    }
    TempDir dir;
};

TEST_F(Teacher, ReviewPutsTheWordsMissedMostOftenFirst) {
    // Ann missed "often" three times, "twice" twice and "recent" and "old"
    // once each ("recent" later); "right" she always spelled. Bob missed
    // "bob" on another list, and "late" came after the tenth.
    std::string csv = kHeading;
    csv += row(day(1), "Ann", "ANIMALS", "often", "Seen many times.", false);
    csv += row(day(1), "Ann", "ANIMALS", "old", "Not new", false);
    csv += row(day(1), "Ann", "ANIMALS", "right", "Correct.", true);
    csv += row(day(2), "Ann", "ANIMALS", "twice", "Two times", false);
    csv += row(day(3), "Ann", "ANIMALS", "often", "Seen many times.", false);
    csv += row(day(4), "Ann", "ANIMALS", "recent", "Lately,\nnot long ago.", false);
    csv += row(day(5), "Ann", "ANIMALS", "twice", "Two times", false);
    csv += row(day(6), "Bob", "PLANTS", "bob", "A float", false);
    csv += row(day(7), "Ann", "ANIMALS", "often", "Seen many, many times.", false);
    csv += row(day(11), "Ann", "ANIMALS", "late", "After the time", false);
    writeText(at("results.csv"), csv);

    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {{}, {"often", "twice", "late", "bob", "recent", "old"}},
        {{"--pupil", "Ann"}, {"often", "twice", "late", "recent", "old"}},
        {{"--list", "plants"}, {"bob"}},
        {{"--since", "2027-01-05"}, {"late", "often", "bob", "twice"}},
        {{"--pupil", "Ann", "--since", "2027-01-04"}, {"late", "often", "twice", "recent"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        fs::remove(at("REVIEW.DTA"));
        std::vector<std::string> args = {"review", "results.csv"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CommandResult r = tool(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(wordsOf(listIn(at("REVIEW.DTA"))), c.words);
    }
    // Each word with its latest definition, laid out as the editor stores it.
    const WordList list = listIn(at("REVIEW.DTA"));
    const auto definition = [&](int i) {
        return std::string(list.definitions[i].begin(), list.definitions[i].end());
    };
    EXPECT_EQ(list.definitionLengths[1], kDefinitionFieldBytes);
    EXPECT_EQ(definition(1).substr(0, 22), "Seen many, many times.");
    EXPECT_EQ(definition(3).substr(0, 8), "Lately, ");
    EXPECT_EQ(definition(3).substr(62, 14), "not long ago. ");
}

TEST_F(Teacher, ReviewKeepsTwentyWordsAndTheProgramLoadsThem) {
    // w1 missed once ... w25 missed 25 times.
    std::string csv = kHeading;
    for (int k = 1; k <= 25; ++k) {
        for (int n = 0; n < k; ++n) {
            csv += row(day(1 + n % 28), "", "W", "w" + std::to_string(k),
                       "Word number " + std::to_string(k), false);
        }
    }
    // Made in the folder a program runs in.
    ProgramRun run;
    writeText(run.dir() / "results.csv", csv);
    const CommandResult made =
        runListTool({"review", "results.csv", "-o", "MISSED.DTA"}, {run.dir(), "", {}});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("20 words missed most often (of 25 missed)"), std::string::npos)
        << made.out;
    std::vector<std::string> expected;
    for (int k = 25; k > 5; --k) expected.push_back("w" + std::to_string(k));
    EXPECT_EQ(wordsOf(listIn(run.dir() / "MISSED.DTA")), expected);

    // Load takes it as the one list of the folder.
    run.run(atMenu(kLoad) + "{Enter}{Enter}");
    EXPECT_EQ(wordsOf(run.program().wordList), expected);
    EXPECT_EQ(
        std::string(run.program().lists.listName().begin(), run.program().lists.listName().end()),
        "MISSED  ");

    // Made again, it is not written over without --force.
    EXPECT_EQ(
        runListTool({"review", "results.csv", "-o", "MISSED.DTA"}, {run.dir(), "", {}}).status, 1);
    EXPECT_EQ(
        runListTool({"review", "results.csv", "-o", "MISSED.DTA", "--force"}, {run.dir(), "", {}})
            .status,
        0);
}

TEST_F(Teacher, ReviewWithNothingMissedSaysSoAndWritesNothing) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {kHeading + row(day(1), "Ann", "A", "cat", "A pet", true), "no missed word"},
        {kHeading, "no missed word"},
        {"word,definition\r\ncat,A pet\r\n", "has no column \"time\""},
        {kHeading + "\"broken,\r\n", "is not CSV"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(message);
        writeText(at("results.csv"), text);
        const CommandResult r = tool({"review", "results.csv"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(at("REVIEW.DTA")));
    }
}

// Text of one page of a PDF with its line breaks and runs of blanks as one
// blank, so that wrapped definitions read as written.
std::string pageText(const fs::path& pdf, int page) {
    const CommandResult r = runCommand(
        {"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), pdf.string(), "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    return std::regex_replace(r.out, std::regex("\\s+"), " ");
}

TEST_F(Teacher, PrintWritesTheWordsTheTestSheetAndTheAnswerKey) {
    writeText(at("fruit.txt"),
              "apple\nA round fruit that grows on trees, red or green.\n\n"
              "banana\nA long yellow fruit with a soft inside.\n\n"
              "cherry\nA small dark red fruit\nwith a stone inside.\n");
    ASSERT_EQ(tool({"import", "fruit.txt", "FRUIT.DTA"}).status, 0);
    const std::vector<std::string> words = {"apple", "banana", "cherry"};
    const std::vector<std::string> definitions = {
        "A round fruit that grows on trees, red or green.",
        "A long yellow fruit with a soft inside.", "A small dark red fruit with a stone inside."};

    const CommandResult r = tool({"print", "FRUIT.DTA", "-o", "fruit.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    const CommandResult info = runCommand({"pdfinfo", at("fruit.pdf").string()});
    EXPECT_NE(info.out.find("Pages:           3"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("(A4)"), std::string::npos) << info.out;
    const std::string list = pageText(at("fruit.pdf"), 1);
    const std::string test = pageText(at("fruit.pdf"), 2);
    const std::string key = pageText(at("fruit.pdf"), 3);
    EXPECT_NE(list.find("Word list: FRUIT"), std::string::npos) << list;
    EXPECT_NE(test.find("Spelling test: FRUIT"), std::string::npos) << test;
    EXPECT_NE(key.find("Answer key: FRUIT"), std::string::npos) << key;
    for (size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i]);
        EXPECT_NE(list.find(words[i]), std::string::npos);
        EXPECT_NE(list.find(definitions[i]), std::string::npos) << list;
        EXPECT_NE(key.find(words[i]), std::string::npos);
        EXPECT_NE(key.find(definitions[i]), std::string::npos) << key;
        EXPECT_NE(test.find(std::to_string(i + 1) + ". " + definitions[i]), std::string::npos)
            << test;
        EXPECT_EQ(test.find(words[i]), std::string::npos) << test;
    }

    // Letter paper, and a font for readers with dyslexia, embedded.
    ASSERT_EQ(tool({"print", "FRUIT.DTA", "FRUIT.DTA", "-o", "letter.pdf", "--paper", "letter",
                    "--font", "OpenDyslexic"})
                  .status,
              0);
    const CommandResult letter = runCommand({"pdfinfo", at("letter.pdf").string()});
    EXPECT_NE(letter.out.find("Pages:           6"), std::string::npos) << letter.out;
    EXPECT_NE(letter.out.find("612 x 792 pts (letter)"), std::string::npos) << letter.out;
    const CommandResult fonts = runCommand({"pdffonts", at("letter.pdf").string()});
    EXPECT_NE(fonts.out.find("OpenDyslexic"), std::string::npos) << fonts.out;
    EXPECT_EQ(fonts.out.find("DejaVu"), std::string::npos) << fonts.out;

    // A font that is not there is refused, and nothing is written.
    const CommandResult missing =
        tool({"print", "FRUIT.DTA", "-o", "none.pdf", "--font", "No Such Font Anywhere"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no font named \"No Such Font Anywhere\""), std::string::npos);
    EXPECT_FALSE(fs::exists(at("none.pdf")));
}

}  // namespace
}  // namespace lex::test
