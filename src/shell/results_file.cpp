/*
 * Turns a finished spelling test into CSV rows and adds them to the results file. resultRows
 * formats the rows, taking its timestamp from isoTime and its cleaned-up definitions from
 * definitionText. keepSpellTest builds those rows before it takes any lock, then either creates
 * the file with the heading in front or hands the rows to appendUnderLock. Errors travel back as
 * errno values and end in lastError_ and onFailure.
 */
#include "shell/results_file.h"

#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/pc_keys/cp437.h"

namespace lex {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerHour = 60;
// Results hold a pupil's name: nobody else on the machine reads a new file.
constexpr uint32_t kPrivateMode = 0600;

struct Civil {
    int64_t year;
    int month;
    int day;
};

// The calendar date of a day counted from 1970-01-01 (proleptic Gregorian).
Civil civilFromDays(int64_t days) {
    // Moves day 0 to 1 March of year 0, so a leap day falls at the end of a counted year. Day 0
    // becomes 719468: era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306, monthIndex 10, which
    // gives 1970-01-01.
    days += 719468;
    // Division truncates toward zero, so negative days are shifted first to round down; dayOfEra
    // then stays within 0..146096.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February close the March-based year, so they belong to the next calendar year.
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Keeps only the last two digits and expects n not to be negative: 7 gives 07.
void appendTwoDigits(std::string& out, int64_t n) {
    out += static_cast<char>('0' + n / 10 % 10);
    out += static_cast<char>('0' + n % 10);
}

// The definition as the program draws it: byte 10 starts a line, byte 13
// goes back to the line's start; trailing blanks and empty lines dropped.
std::string definitionText(std::string_view bytes) {
    // Starts with one line, so back() is valid before any line break is met.
    std::vector<std::string> lines(1);
    for (const char c : bytes) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back() += c;
        }
    }
    std::string out;
    size_t kept = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = utf8FromCp437(lines[i]);
        // For a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        lines[i] = std::move(line);
        // Empty lines between filled ones survive; only those after the last filled line are cut.
        if (!lines[i].empty()) kept = i + 1;
    }
    for (size_t i = 0; i < kept; ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

void appendField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        // A quote inside a quoted field is doubled: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string isoTime(WallTime time) {
    const int64_t local = time.unixSeconds + time.utcOffsetSeconds;
    int64_t days = local / kSecondsPerDay;
    int64_t seconds = local % kSecondsPerDay;
    // The remainder of a negative time is negative: local -1 becomes second 86399 of day -1,
    // 1969-12-31T23:59:59.
    if (seconds < 0) {
        seconds += kSecondsPerDay;
        --days;
    }
    const Civil date = civilFromDays(days);
    std::string out = std::to_string(date.year) + "-";
    appendTwoDigits(out, date.month);
    out += '-';
    appendTwoDigits(out, date.day);
    out += 'T';
    appendTwoDigits(out, seconds / 3600);
    out += ':';
    appendTwoDigits(out, seconds / kSecondsPerMinute % kSecondsPerMinute);
    out += ':';
    appendTwoDigits(out, seconds % kSecondsPerMinute);
    const int32_t offset = time.utcOffsetSeconds;
    // The sign is written apart from the size, so -12600 seconds gives -03:30; leftover seconds
    // are dropped.
    const int32_t minutes = (offset < 0 ? -offset : offset) / kSecondsPerMinute;
    out += offset < 0 ? '-' : '+';
    appendTwoDigits(out, minutes / kMinutesPerHour);
    out += ':';
    appendTwoDigits(out, minutes % kMinutesPerHour);
    return out;
}

std::string resultRows(const SpellTestResult& result, std::string_view time,
                       std::string_view pupil) {
    std::string out;
    // Only the list name, words and definitions are converted; time and pupil go in as given.
    const std::string list = utf8FromCp437(result.listName);
    for (const AskedWord& asked : result.words) {
        appendField(out, time);
        out += ',';
        appendField(out, pupil);
        out += ',';
        appendField(out, list);
        out += ',';
        appendField(out, utf8FromCp437(asked.word));
        out += ',';
        appendField(out, definitionText(asked.definition));
        out += ',';
        out += asked.right ? "right" : "missed";
        out += "\r\n";
    }
    return out;
}

ResultsFile::ResultsFile(Files& files, std::string name, std::string pupil,
                         std::function<WallTime()> clock)
    : files_(files), name_(std::move(name)), pupil_(std::move(pupil)), clock_(std::move(clock)) {}

void ResultsFile::keepSpellTest(const SpellTestResult& result) {
    const std::string rows = resultRows(result, isoTime(clock_()), pupil_);
    // A run killed while it wrote left its temporary file beside the results.
    files_.removeStaleTemporaries([&](std::string_view target) { return target == name_; });
    int error = 0;
    // Another program keeping its results in the same file meanwhile: the
    // first one to make the file wins, the other appends under the lock.
    for (int tries = 0; tries < 2; ++tries) {
        error = 0;
        const std::unique_ptr<FileLock> lock = files_.lockFile(name_, error);
        if (!lock && error == ENOENT) {
            std::vector<uint8_t> bytes(kResultsHeading.begin(), kResultsHeading.end());
            bytes.insert(bytes.end(), rows.begin(), rows.end());
            error = files_.writeFileSafely(name_, bytes, files_.newFileMode() & kPrivateMode, false)
                        .error;
            // The file appeared after the lock attempt, so the second try locks it and appends. A
            // second EEXIST ends the loop and is reported as the error.
            if (error == EEXIST) continue;
        } else if (lock) {
            error = appendUnderLock(rows);
        }
        break;
    }
    if (error != 0 && onFailure) onFailure(error);
    // Set after onFailure has run, so a callback reading lastError() still sees the previous
    // result; a success resets it to 0.
    lastError_ = error;
}

// The caller must hold the lock from the read to the write, or rows added in between would be
// overwritten.
int ResultsFile::appendUnderLock(const std::string& rows) {
    const FileStatus status = files_.status(name_);
    if (status.error != 0) return status.error;
    // The old rows are read back whole, or the file is not touched.
    FileRead read = files_.readFile(name_, kReadLimit + 1);
    int error = read.openError != 0 ? read.openError : read.readError;
    if (error == 0 && !read.regular) error = EINVAL;
    // The read asks for one byte beyond the limit, so a file of exactly kReadLimit bytes passes
    // and a longer one is refused.
    if (error == 0 && read.bytes.size() > kReadLimit) error = EFBIG;
    if (error != 0) return error;
    std::vector<uint8_t>& bytes = read.bytes;
    // An existing but empty file gets its heading here, which also makes the back() below valid.
    if (bytes.empty()) bytes.assign(kResultsHeading.begin(), kResultsHeading.end());
    // A file ended by hand without a line break gets one first.
    if (bytes.back() != '\n') bytes.push_back('\n');
    bytes.insert(bytes.end(), rows.begin(), rows.end());
    // Passes on the mode the file already had; kPrivateMode applies only to a file created by
    // keepSpellTest.
    return files_.writeFileSafely(name_, bytes, status.mode, true).error;
}

}  // namespace lex
