// One version everywhere: what `leximora --version` prints is what the
// opening screen shows.
#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"
#include "tools/command.h"

namespace lex::test {
namespace {

TEST(Version, TheProgramAndItsOpeningScreenAgree) {
    // Used as it stands when no program is named at build time; otherwise the program's own answer
    // replaces it.
    std::string version = LEXIMORA_VERSION;
#ifdef LEXIMORA_PROGRAM
    {
        const CommandResult r = runCommand({LEXIMORA_PROGRAM, "--version"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string prefix = "leximora ";
        ASSERT_EQ(r.out.substr(0, prefix.size()), prefix) << r.out;
        // The last byte is cut off below: "leximora 1.2\n" has 13 bytes, and 13 - 9 - 1 leaves the
        // 3 of "1.2".
        ASSERT_EQ(r.out.back(), '\n');
        version = r.out.substr(prefix.size(), r.out.size() - prefix.size() - 1);
    }
#endif
    ProgramRun run;
    EXPECT_EQ(run.run(""), std::nullopt);
    const std::string shown = "V" + version;
    // Reads one cell more than the text, so "V1.2" does not pass for a screen showing "V1.23".
    EXPECT_EQ(textAt(run.page(1), 6, 64, static_cast<int>(shown.size()) + 1), shown + " ");
}

}  // namespace
}  // namespace lex::test
