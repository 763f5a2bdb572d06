/*
 * Turns the text of a results file into a ranked list of missed words. The text passes through
 * libcsv into records, the heading row tells where each column stands, and the rows that pass the
 * filter are tallied by word in a map. The tallies are then sorted, cut to the limit and turned
 * into entries. A failure in reading or in the heading ends the work early, with the reason in
 * errors and no entries.
 */
#include "lists/review.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

namespace lex {

namespace {

constexpr size_t kMostWords = 20;
// The order must match enum Column: findColumns uses one index for both the heading text and its
// slot.
constexpr std::string_view kColumns[] = {"time", "pupil", "list", "word", "definition", "result"};
enum Column : size_t { kTime, kPupil, kList, kWord, kDefinition, kResult, kColumnCount };

struct Reader {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
};

// The bytes are in libcsv's own buffer, which the next field reuses, so the field is copied here.
void onField(void* data, size_t length, void* out) {
    auto* reader = static_cast<Reader*>(out);
    reader->record.emplace_back(static_cast<const char*>(data), length);
}

void onRecord(int, void* out) {
    auto* reader = static_cast<Reader*>(out);
    reader->records.push_back(std::move(reader->record));
    // A moved-from vector has no promised contents; clearing it lets the next record start empty.
    reader->record.clear();
}

// By default libcsv strips blanks around unquoted fields; calling no byte a blank keeps them.
int noBlanks(unsigned char) {
    return 0;
}

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects digits only, and few of them: nothing here checks for overflow.
int64_t number(std::string_view s) {
    int64_t n = 0;
    for (const char c : s) n = n * 10 + (c - '0');
    return n;
}

// Days from 1970-01-01 in the Gregorian calendar. Years are counted from March, so that a leap day
// falls at the end. For 2027-01-02 the year becomes 2026, era 5, yearOfEra 26, dayOfYear 307 and
// dayOfEra 9803, which gives 20820.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2 ? 1 : 0;
    // Division rounds towards zero, so negative years are shifted first to land in the era below.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Seconds since 1970 (UTC) of a time such as 2027-01-02T14:05:09+01:00;
// nullopt for any other form.
std::optional<int64_t> instantOf(std::string_view t) {
    constexpr size_t kLength = 25;
    if (t.size() != kLength || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' ||
        t[16] != ':' || (t[19] != '+' && t[19] != '-') || t[22] != ':') {
        return std::nullopt;
    }
    for (const size_t at : {0, 5, 8, 11, 14, 17, 20, 23}) {
        if (!allDigits(t.substr(at, at == 0 ? 4 : 2))) return std::nullopt;
    }
    const int64_t days =
        daysFromCivil(number(t.substr(0, 4)), number(t.substr(5, 2)), number(t.substr(8, 2)));
    const int64_t local = days * 86400 + number(t.substr(11, 2)) * 3600 +
                          number(t.substr(14, 2)) * 60 + number(t.substr(17, 2));
    const int64_t offset = (number(t.substr(20, 2)) * 60 + number(t.substr(23, 2))) * 60;
    // A zone ahead of UTC reads later than UTC, so its offset is taken away: 14:05:09+01:00 is
    // 13:05:09 UTC.
    return t[19] == '+' ? local - offset : local + offset;
}

struct Missed {
    int count = 0;
    int64_t latest = 0;    // when it was last missed
    size_t latestRow = 0;  // and in which row, for times alike
    std::string definition;
};

}  // namespace

// The fixed width with leading zeros matters: the since filter compares dates as text, which gives
// calendar order only in this form.
bool isReviewDate(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    if (!allDigits(date.substr(0, 4)) || !allDigits(date.substr(5, 2)) ||
        !allDigits(date.substr(8, 2))) {
        return false;
    }
    const int64_t month = number(date.substr(5, 2));
    const int64_t day = number(date.substr(8, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

namespace {

// The records of the text; false, with the reason in review, when it is not
// CSV.
bool readRecords(std::string_view text, Reader& reader, Review& review) {
    csv_parser parser;
    // Strict parsing rejects a stray quote, and CSV_STRICT_FINI also rejects a quoted field still
    // open at the end.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        review.errors.emplace_back("cannot start the CSV reader");
        return false;
    }
    csv_set_space_func(&parser, noBlanks);
    // csv_parse returns the bytes it consumed, so a smaller count means an error. csv_fini then
    // delivers a last record that has no line break after it.
    const bool parsed =
        csv_parse(&parser, text.data(), text.size(), onField, onRecord, &reader) == text.size() &&
        csv_fini(&parser, onField, onRecord, &reader) == 0;
    csv_free(&parser);
    if (!parsed) {
        review.errors.emplace_back("is not CSV as LEXIMORA writes it (a broken quoted field)");
        return false;
    }
    if (reader.records.empty()) {
        review.errors.emplace_back("is empty; it has no heading row");
        return false;
    }
    return true;
}

// Where each column stands, by its heading, so that a spreadsheet may add
// or move columns; false, with the reason in review, when one is missing.
bool findColumns(const std::vector<std::string>& heading, std::array<size_t, kColumnCount>& at,
                 Review& review) {
    for (size_t c = 0; c < kColumnCount; ++c) {
        const auto found = std::find(heading.begin(), heading.end(), kColumns[c]);
        if (found == heading.end()) {
            review.errors.push_back("has no column \"" + std::string(kColumns[c]) +
                                    "\"; the heading row is not that of a results file");
            return false;
        }
        at[c] = static_cast<size_t>(found - heading.begin());
    }
    return true;
}

// Most often missed first; then the most recently missed.
std::vector<listtool::SourceEntry> mostMissed(const std::map<std::string, Missed>& missed) {
    std::vector<std::pair<std::string, Missed>> order(missed.begin(), missed.end());
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.second.count != b.second.count) return a.second.count > b.second.count;
        if (a.second.latest != b.second.latest) return a.second.latest > b.second.latest;
        // Each row holds one word, so two words never share a row and this settles every remaining
        // tie.
        return a.second.latestRow > b.second.latestRow;
    });
    if (order.size() > kMostWords) order.resize(kMostWords);
    std::vector<listtool::SourceEntry> entries;
    for (const auto& [word, m] : order) {
        listtool::SourceEntry entry;
        entry.word.text = word;
        for (const std::string_view line : listtool::splitLines(m.definition)) {
            entry.definition.push_back({std::string(line), 0});
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

Review reviewMissedWords(std::string_view resultsCsv, const ReviewFilter& filter) {
    Review review;
    Reader reader;
    std::array<size_t, kColumnCount> at{};
    if (!readRecords(listtool::withoutByteOrderMark(resultsCsv), reader, review) ||
        !findColumns(reader.records.front(), at, review)) {
        return review;
    }
    const std::string wantedList = filter.list ? listtool::lowerCase(*filter.list) : "";
    std::map<std::string, Missed> missed;
    for (size_t row = 1; row < reader.records.size(); ++row) {
        const std::vector<std::string>& r = reader.records[row];
        const auto field = [&](Column c) -> std::string_view {
            // A record too short for a column reads as empty there, so a row without a result is
            // passed over.
            return at[c] < r.size() ? std::string_view(r[at[c]]) : std::string_view();
        };
        if (field(kResult) != "missed" || field(kWord).empty()) continue;
        if (filter.pupil && field(kPupil) != *filter.pupil) continue;
        if (filter.list && listtool::lowerCase(field(kList)) != wantedList) continue;
        // The row's own day: its time is local, so its date is the pupil's.
        if (filter.since && field(kTime).substr(0, 10) < *filter.since) continue;
        // Words are told apart by their exact text, so "Apple" and "apple" are tallied separately.
        Missed& m = missed[std::string(field(kWord))];
        ++m.count;
        // A time in another form counts as 0: the miss is still tallied, but ranks as very old.
        const int64_t when = instantOf(field(kTime)).value_or(0);
        // The first miss is taken whatever its time; after that, an equal time lets the later row
        // supply the definition.
        if (m.count == 1 || when >= m.latest) {
            m.latest = when;
            m.latestRow = row;
            m.definition = field(kDefinition);
        }
    }
    // Counted before the cut: 35 different words give 35 here but 20 entries.
    review.missedWords = static_cast<int>(missed.size());
    review.entries = mostMissed(missed);
    return review;
}

}  // namespace lex
