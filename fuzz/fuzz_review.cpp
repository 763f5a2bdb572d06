// Any bytes as a results file, with the filters review takes: reading must
// not fail, and what comes out is at most twenty missed words, each a word
// of the rows, that build into a list file the program loads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lists/list_text.h"
#include "lists/review.h"
#include "lists/word_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lex;
    if (size == 0) return 0;
    // The first byte picks the filters; the rest is the file.
    const uint8_t pick = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    ReviewFilter filter;
    if (pick & 1) filter.pupil = "Ann";
    if (pick & 2) filter.list = "solar";
    if (pick & 4) filter.since = "2027-01-02";
    const Review review = reviewMissedWords(text, filter);
    if (!review.errors.empty() && !review.entries.empty()) std::abort();
    if (review.entries.size() > 20 ||
        static_cast<int>(review.entries.size()) > review.missedWords) {
        std::abort();
    }
    for (const listtool::SourceEntry& entry : review.entries) {
        // A quoted field holds its quotes doubled.
        std::string quoted;
        for (const char c : entry.word.text)
            quoted += c == '"' ? std::string(2, c) : std::string(1, c);
        if (entry.word.text.empty() || (text.find(entry.word.text) == std::string_view::npos &&
                                        text.find(quoted) == std::string_view::npos)) {
            std::abort();
        }
    }
    // Words a hand-edited file holds may be refused by the list's rules;
    // what builds must be a sound list file.
    const listtool::Built built = listtool::buildWordList(review.entries);
    if (built.errors.empty() && !review.entries.empty()) {
        const ListImage image = toImage(built.list);
        if (!isLoadable(std::vector<uint8_t>(image.begin(), image.end()))) std::abort();
    }
    return 0;
}
