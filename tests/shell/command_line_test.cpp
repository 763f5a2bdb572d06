// The program's command line: what each set of arguments asks for.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lex {
namespace {

TEST(CommandLine, EachSetOfArguments) {
    using A = CommandLine::Action;
    struct Case {
        std::vector<std::string_view> args;
        A action;
        bool speak;
        std::string language;
    };
    const std::vector<Case> cases = {
        {{}, A::kRun, false, "en"},
        {{"--help"}, A::kHelp, false, "en"},
        {{"--version"}, A::kVersion, false, "en"},
        {{"--speak"}, A::kRun, true, "en"},
        {{"--speak=de"}, A::kRun, true, "de"},
        {{"--speak=pt-br"}, A::kRun, true, "pt-br"},
        {{"--speak=en-GB-x-rp"}, A::kRun, true, "en-GB-x-rp"},
        // The last one counts.
        {{"--speak=fr", "--speak"}, A::kRun, true, "en"},
        {{"--speak", "--speak=fr"}, A::kRun, true, "fr"},
        // --help and --version only alone, as before.
        {{"--speak", "--help"}, A::kRefuse, false, "en"},
        {{"--help", "--version"}, A::kRefuse, false, "en"},
        {{"list.dta"}, A::kRefuse, false, "en"},
        {{"--speakers"}, A::kRefuse, false, "en"},
        {{"--speak="}, A::kRefuse, false, "en"},
        {{"--speak", "de"}, A::kRefuse, false, "en"},
        // Not names: a path or other characters never reach the library.
        {{"--speak=../../tmp/x"}, A::kRefuse, false, "en"},
        {{"--speak=/etc/passwd"}, A::kRefuse, false, "en"},
        {{"--speak=de fr"}, A::kRefuse, false, "en"},
        {{"--speak=-de"}, A::kRefuse, false, "en"},
        {{"--speak=de-"}, A::kRefuse, false, "en"},
        {{"--speak=en_us"}, A::kRefuse, false, "en"},
        {{"--speak=abcdefghijklmnopqrstuvwxyzabcdefg"}, A::kRefuse, false, "en"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto arg : c.args) shown += std::string(arg) + " ";
        SCOPED_TRACE(shown);
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.speak, c.speak);
        EXPECT_EQ(line.speechLanguage, c.language);
        EXPECT_EQ(line.problem.empty(), c.action != A::kRefuse);
    }
}

TEST(CommandLine, ARefusalNamesWhatIsWrong) {
    const std::vector<std::string_view> stray = {"--speak", "extra"};
    EXPECT_EQ(parseCommandLine(stray).problem, "unexpected argument 'extra'");
    const std::vector<std::string_view> path = {"--speak=../x"};
    EXPECT_EQ(parseCommandLine(path).problem,
              "not a language name: '../x' (for example --speak=de)");
}

}  // namespace
}  // namespace lex
