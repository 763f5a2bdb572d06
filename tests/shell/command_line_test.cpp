// The program's command line: what each set of arguments asks for.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lex {
namespace {

TEST(CommandLine, EachSetOfArguments) {
    using A = CommandLine::Action;
    // The expected language is "en" even where speech is off or the line is refused, so the
    // default has to be set regardless of --speak.
    struct Case {
        std::vector<std::string_view> args;
        A action;
        bool fullScreen;
        bool speak;
        std::string language;
    };
    // Refused rows expect both switches off even when a valid --speak came first: a refusal keeps
    // nothing of what was read before it. The last row has 33 characters, all of them letters, so
    // it is its length that gets it refused.
    const std::vector<Case> cases = {
        {{}, A::kRun, false, false, "en"},
        {{"--help"}, A::kHelp, false, false, "en"},
        {{"--version"}, A::kVersion, false, false, "en"},
        {{"--full-screen"}, A::kRun, true, false, "en"},
        {{"--speak"}, A::kRun, false, true, "en"},
        {{"--speak=de"}, A::kRun, false, true, "de"},
        {{"--speak=pt-br"}, A::kRun, false, true, "pt-br"},
        {{"--speak=en-GB-x-rp"}, A::kRun, false, true, "en-GB-x-rp"},
        {{"--full-screen", "--speak=fr"}, A::kRun, true, true, "fr"},
        {{"--speak", "--full-screen"}, A::kRun, true, true, "en"},
        // The last one counts.
        {{"--speak=fr", "--speak"}, A::kRun, false, true, "en"},
        {{"--speak", "--speak=fr"}, A::kRun, false, true, "fr"},
        // --help and --version only alone, as before.
        {{"--speak", "--help"}, A::kRefuse, false, false, "en"},
        {{"--help", "--speak"}, A::kRefuse, false, false, "en"},
        {{"--help", "--version"}, A::kRefuse, false, false, "en"},
        {{"list.dta"}, A::kRefuse, false, false, "en"},
        {{"--speakers"}, A::kRefuse, false, false, "en"},
        {{"--speak="}, A::kRefuse, false, false, "en"},
        {{"--speak", "de"}, A::kRefuse, false, false, "en"},
        // Not names: a path or other characters never reach the library.
        {{"--speak=../../tmp/x"}, A::kRefuse, false, false, "en"},
        {{"--speak=/etc/passwd"}, A::kRefuse, false, false, "en"},
        {{"--speak=de fr"}, A::kRefuse, false, false, "en"},
        {{"--speak=-de"}, A::kRefuse, false, false, "en"},
        {{"--speak=de-"}, A::kRefuse, false, false, "en"},
        {{"--speak=en_us"}, A::kRefuse, false, false, "en"},
        {{"--speak=abcdefghijklmnopqrstuvwxyzabcdefg"}, A::kRefuse, false, false, "en"},
    };
    for (const Case& c : cases) {
        // Joins the arguments for the trace, so that a failure says which row it belongs to.
        std::string shown;
        for (const auto arg : c.args) shown += std::string(arg) + " ";
        SCOPED_TRACE(shown);
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.fullScreen, c.fullScreen);
        EXPECT_EQ(line.speak, c.speak);
        EXPECT_EQ(line.speechLanguage, c.language);
        // A problem is reported exactly when the action is a refusal; help and version leave it
        // empty as well.
        EXPECT_EQ(line.problem.empty(), c.action != A::kRefuse);
    }
}

TEST(CommandLine, ResultsAndThePupilsName) {
    // run is false for a row that must not start the program. The remaining fields of such a row
    // are fillers, because the loop skips them.
    struct Case {
        std::vector<std::string_view> args;
        bool run;
        bool keep;
        std::string file;
        std::string pupil;
    };
    // An empty file name together with keep set means --results was given without a name, so
    // keepResults is what tells whether results are wanted. A later plain --results also clears a
    // name given earlier. The long digit string is a name of 65 characters, which is refused, as
    // are an empty name and one with a line break.
    const std::vector<Case> cases = {
        {{"--results"}, true, true, "", ""},
        {{"--results=class/3b.csv"}, true, true, "class/3b.csv", ""},
        {{"--results", "--pupil", "Zoë Smith"}, true, true, "", "Zoë Smith"},
        {{"--pupil=Ann", "--results", "--speak", "--full-screen"}, true, true, "", "Ann"},
        {{"--results=a.csv", "--results"}, true, true, "", ""},
        {{"--results="}, false, false, "", ""},
        {{"--results", "--pupil"}, false, false, "", ""},
        {{"--results", "--pupil", ""}, false, false, "", ""},
        {{"--results", "--pupil", "Ann\nBob"}, false, false, "", ""},
        {{"--results", "--pupil",
          std::string_view("0123456789012345678901234567890123456789"
                           "0123456789012345678901234")},
         false,
         false,
         "",
         ""},
        // A name kept nowhere would look kept.
        {{"--pupil", "Ann"}, false, false, "", ""},
        {{"--resultsx"}, false, false, "", ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto arg : c.args) shown += std::string(arg) + " ";
        SCOPED_TRACE(shown);
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.action == CommandLine::Action::kRun, c.run);
        if (!c.run) continue;
        EXPECT_EQ(line.keepResults, c.keep);
        EXPECT_EQ(line.resultsFile, c.file);
        EXPECT_EQ(line.pupil, c.pupil);
    }
}

// The argument named is the one at which reading failed, not simply the first: --help followed by
// --version blames --version, while --help after another option is itself to blame. For a bad
// language only the value is quoted, without --speak=.
TEST(CommandLine, ARefusalNamesTheArgumentRefused) {
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
        {{"--speak", "extra"}, "unexpected argument 'extra'"},
        {{"--help", "--version"}, "unexpected argument '--version'"},
        {{"--full-screen", "--help"}, "unexpected argument '--help'"},
        {{"--speak=../x"}, "not a language name: '../x' (for example --speak=de)"},
    };
    // Compares the full text, so any change of wording in the parser has to be made here too.
    for (const auto& [args, problem] : cases) EXPECT_EQ(parseCommandLine(args).problem, problem);
}

}  // namespace
}  // namespace lex
