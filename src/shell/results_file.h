// The results file of `leximora --results`: one CSV row for every word a
// Spell test asked, appended once the test's score is shown. The file is
// rewritten whole through a temporary file and a rename, so that a crash or
// a full disk leaves either the old rows or the old rows and the new ones,
// never half a row; writers hold the file while they change it, so two
// programs keeping results in one file lose none of each other's rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "learning/spell_results.h"
#include "platform/wall_clock.h"

namespace lex {

class Files;

// ISO 8601 local time with its offset: 2027-01-02T14:05:09+01:00.
std::string isoTime(WallTime time);

// The heading row and the rows of one test (RFC 4180: every line ends with
// CR LF; a field with a comma, a quote or a line break is quoted). Words
// and definitions are turned from the program's code page into UTF-8; the
// lines of a definition are joined with LF, their trailing blanks left out.
inline constexpr std::string_view kResultsHeading = "time,pupil,list,word,definition,result\r\n";
std::string resultRows(const SpellTestResult& result, std::string_view time,
                       std::string_view pupil);

// The results file name in files' current directory.
class ResultsFile : public SpellResults {
public:
    // The file grows by a few kilobytes a test; past this it is no results
    // file this program wrote, and it is left alone.
    static constexpr size_t kReadLimit = size_t{64} << 20;

    ResultsFile(Files& files, std::string name, std::string pupil, std::function<WallTime()> clock);

    void keepSpellTest(const SpellTestResult& result) override;

    // 0, or the errno of the last test that could not be kept; the file is
    // then as it was before that test.
    int lastError() const { return lastError_; }
    // Told the errno of each test that could not be kept.
    std::function<void(int error)> onFailure;

private:
    // Appends rows to the file, held by this writer; 0 or the errno.
    int appendUnderLock(const std::string& rows);

    Files& files_;
    std::string name_;
    std::string pupil_;
    std::function<WallTime()> clock_;
    int lastError_ = 0;
};

}  // namespace lex
