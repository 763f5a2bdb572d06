// The results a Spell test leaves with --results: the rows written once the
// score is shown, through the real program entry into a real file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "learning_support.h"
#include "platform/headless/script_run.h"
#include "platform/posix/posix_files.h"
#include "reliability/fault_run.h"
#include "shell/program.h"
#include "shell/results_file.h"

namespace lex::test {
namespace {

namespace fs = std::filesystem;

// 2027-01-02 13:04:05 in a zone an hour ahead of UTC.
constexpr WallTime kNoon{1798895045, 3600};
const std::string kTime = "2027-01-02T14:04:05+01:00";

WallTime fixedClock() {
    return kNoon;
}

// cat spelled right, dog missed, owl right; then the score, and Q.
const std::string kAnswerThree =
    "scat{Enter}n"
    "sdgo{Enter}n"
    "sowl{Enter}n"
    "q";
const std::string kSpellThree = kToSpell + kAnswerThree;

WordList threeWords() {
    return makeList({{"cat", {"A small furry pet that purrs.", "It chases mice."}},
                     {"dog", {"It barks, and says \"woof\"."}},
                     {"owl", {}}});
}

const std::string kThreeRows =
    kTime + ",Ann,ANIMALS,cat,\"A small furry pet that purrs.\nIt chases mice.\",right\r\n" +
    kTime + ",Ann,ANIMALS,dog,\"It barks, and says \"\"woof\"\".\",missed\r\n" + kTime +
    ",Ann,ANIMALS,owl,,right\r\n";

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A run with the three-word list current, its results kept in dir.
struct ResultsRun {
    explicit ResultsRun(const fs::path& dir, std::string pupil = "Ann")
        : folder(dir.string()),
          file(folder, "results.csv", std::move(pupil), fixedClock),
          run(&file) {}

    void useThreeWords() {
        useList(run, threeWords());
        run.program().lists.setListName("ANIMALS");
    }

    PosixFiles folder;
    ResultsFile file;
    ProgramRun run;
};

TEST(SpellResults, EachAskedWordIsKeptWithItsResultOnceTheScoreIsShown) {
    TempDir dir;
    const fs::path csv = dir.path() / "results.csv";
    ResultsRun r(dir.path());
    r.useThreeWords();
    r.run.run(kSpellThree);
    EXPECT_EQ(fileText(csv), std::string(kResultsHeading) + kThreeRows);
    EXPECT_EQ(r.file.lastError(), 0);
    EXPECT_EQ(fs::status(csv).permissions() & fs::perms::group_read, fs::perms::none);

    // A second test adds its rows under the first one's.
    r.run.run(kSpellThree);
    EXPECT_EQ(fileText(csv), std::string(kResultsHeading) + kThreeRows + kThreeRows);
}

TEST(SpellResults, NothingIsKeptWithoutTheScoreOrWithoutResults) {
    struct Case {
        const char* what;
        bool keep;
        std::string keys;
    };
    const Case cases[] = {
        {"left at the first question", true, kToSpell + "q"},
        {"left after two answers", true, kToSpell + "scat{Enter}n" + "sdog{Enter}q"},
        {"without --results", false, kSpellThree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ResultsRun r(dir.path());
        ProgramRun plain;
        ProgramRun& run = c.keep ? r.run : plain;
        useList(run, threeWords());
        run.run(c.keys);
        EXPECT_TRUE(fs::is_empty(dir.path()));
        EXPECT_TRUE(fs::is_empty(run.dir()));
    }
}

TEST(SpellResults, WordsInTheProgramsCodePageAreWrittenAsUtf8) {
    TempDir dir;
    ResultsRun r(dir.path(), "Zoë, 3b");
    // 0x82 is e acute, 0x81 u diaeresis, 0xE1 sharp s.
    useList(r.run, makeList({{"caf\x82",
                              {"A place for coffee \x81"
                               "ber alles.",
                               "",
                               "Stra\xE1"
                               "e"}}}));
    r.run.program().lists.setListName("CAF\x90");
    r.run.run(kToSpell + "scafe{Enter}n" + "q");
    EXPECT_EQ(fileText(dir.path() / "results.csv"),
              std::string(kResultsHeading) + kTime +
                  ",\"Zoë, 3b\",CAFÉ,café,\"A place for coffee über alles.\n\nStraße\",missed\r\n");
}

TEST(SpellResults, TimesAreLocalWithTheirOffset) {
    const std::pair<WallTime, std::string> cases[] = {
        {{0, 0}, "1970-01-01T00:00:00+00:00"},
        {{951782400, 0}, "2000-02-29T00:00:00+00:00"},
        {{1798895045, -5 * 3600}, "2027-01-02T08:04:05-05:00"},
        {{1798895045, 5 * 3600 + 45 * 60}, "2027-01-02T18:49:05+05:45"},
        {{1798848000, -3600}, "2027-01-01T23:00:00-01:00"},
    };
    for (const auto& [time, text] : cases) EXPECT_EQ(isoTime(time), text);
}

// A child process that runs body and ends with its status, never returning
// into the test framework.
template <typename Body>
pid_t runInChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    return pid;
}

int exitStatusOf(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> leftovers(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename() != "results.csv") names.push_back(entry.path().filename());
    }
    return names;
}

TEST(SpellResults, AFullDiskLosesNoEarlierRow) {
    TempDir dir;
    const fs::path csv = dir.path() / "results.csv";
    // The file may not grow past what the first test wrote: the second
    // test's rows meet a full disk, in a process of their own.
    const pid_t child = runInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        PosixFiles folder(dir.path().string());
        ResultsFile file(folder, "results.csv", "Ann", fixedClock);
        FaultRun run(&file);
        run.program().wordList = threeWords();
        run.program().lists.setListName("ANIMALS");
        int second = -1;
        run.run({{kSpellThree,
                  [&] {
                      const auto size = static_cast<rlim_t>(fs::file_size(csv));
                      const rlimit limit{size + 10, size + 10};
                      ::setrlimit(RLIMIT_FSIZE, &limit);
                  }},
                 // Spell is still highlighted at the menu.
                 {"{Enter}" + kAnswerThree, [&] { second = file.lastError(); }}});
        return second == EFBIG ? 0 : 1;
    });
    EXPECT_EQ(exitStatusOf(child), 0);
    EXPECT_EQ(fileText(csv), std::string(kResultsHeading) + kThreeRows);
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

TEST(SpellResults, ARunKilledAtAnyMomentLeavesOnlyWholeRows) {
    TempDir dir;
    const fs::path csv = dir.path() / "results.csv";
    const std::string earlier = std::string(kResultsHeading) + kThreeRows;
    std::ofstream(csv, std::ios::binary) << earlier;
    // Tests one after another until the process is killed: once it has
    // kept one, at moments spread over the writes that follow.
    size_t tests = 0;
    for (const int micros : {0, 700, 2000, 5000, 11000}) {
        SCOPED_TRACE(micros);
        const pid_t child = runInChild([&] {
            // No temporary directory of its own: the kill would leave it.
            PosixFiles folder(dir.path().string());
            ResultsFile file(folder, "results.csv", "Ann", fixedClock);
            HeadlessPlatform platform;
            platform.files().changeDirectory(dir.path().string());
            for (;;) {
                Program program(platform, &file);
                program.wordList = threeWords();
                program.lists.setListName("ANIMALS");
                platform.addScript(kSpellThree);
                runUntilScriptEnds([&] { program.run(); });
            }
            return 0;
        });
        const auto size = fs::file_size(csv);
        for (int wait = 0; wait < 5000 && fs::file_size(csv) == size; ++wait) ::usleep(1000);
        ::usleep(static_cast<useconds_t>(micros));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string text = fileText(csv);
        ASSERT_EQ(text.substr(0, earlier.size()), earlier);
        std::string rest = text.substr(earlier.size());
        while (rest.starts_with(kThreeRows)) {
            rest.erase(0, kThreeRows.size());
            ++tests;
        }
        EXPECT_EQ(rest, "");
    }
    EXPECT_GE(tests, 5U);

    // The next run clears what killed writers left (once it is clearly
    // older than that run), and keeps its rows all the same; another
    // file's temporary stays.
    std::ofstream(dir.path() / ".results.csv.k1Ll3d") << "half a r";
    std::ofstream(dir.path() / ".notes.txt.k1Ll3d") << "not ours";
    for (const std::string& name : leftovers(dir.path())) {
        fs::last_write_time(dir.path() / name,
                            fs::last_write_time(dir.path() / name) - std::chrono::seconds(10));
    }
    const std::string before = fileText(csv);
    ResultsRun next(dir.path());
    next.useThreeWords();
    next.run.run(kSpellThree);
    EXPECT_EQ(fileText(csv), before + kThreeRows);
    EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{".notes.txt.k1Ll3d"});
}

TEST(SpellResults, ProgramsKeepingResultsInOneFileAtOnceLoseNoRow) {
    TempDir dir;
    const fs::path csv = dir.path() / "results.csv";
    constexpr int kPrograms = 4;
    constexpr int kTestsEach = 12;
    // They start together on a file none of them has made yet.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kPrograms; ++p) {
        children.push_back(runInChild([&] {
            ::close(go[1]);
            char ready = 0;
            if (::read(go[0], &ready, 1) != 0) return 2;
            PosixFiles folder(dir.path().string());
            ResultsFile file(folder, "results.csv", "Ann", fixedClock);
            HeadlessPlatform platform;
            platform.files().changeDirectory(dir.path().string());
            for (int t = 0; t < kTestsEach; ++t) {
                Program program(platform, &file);
                program.wordList = threeWords();
                program.lists.setListName("ANIMALS");
                platform.addScript(kSpellThree);
                runUntilScriptEnds([&] { program.run(); });
                if (file.lastError() != 0) return 1;
            }
            return 0;
        }));
    }
    ::close(go[0]);
    ::close(go[1]);
    for (const pid_t child : children) EXPECT_EQ(exitStatusOf(child), 0);
    std::string expected(kResultsHeading);
    for (int t = 0; t < kPrograms * kTestsEach; ++t) expected += kThreeRows;
    EXPECT_EQ(fileText(csv), expected);
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

}  // namespace
}  // namespace lex::test
