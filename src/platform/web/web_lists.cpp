/*
 * Stores a file, given as a name and its bytes, as one of the program's lists. addListFile settles
 * the target name first and then goes by the extension: a .DTA image is checked and copied, while
 * text, CSV and TSV are parsed into entries, built into a list and turned into an image. Both ways
 * meet at the check for an existing list and the write. Each failure returns early with a message,
 * and the write comes only after all the checks.
 */
#include "platform/web/web_lists.h"

#include <algorithm>
#include <cctype>

#include "leximora-list/list_text.h"
#include "lists/list_files.h"
#include "lists/word_list.h"

namespace lex {

namespace {

using listtool::Built;
using listtool::Source;
using listtool::SourceEntry;
using listtool::SourceError;

// Text files as large as the list tool takes.
constexpr size_t kTextLimit = 1 << 20;

// Takes what follows the last dot, so "Birds.v2.CSV" gives "csv". A name without a dot, or ending
// in one, gives an empty string.
std::string lowerExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return "";
    std::string ext(name.substr(dot + 1));
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can have.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// TSV: one entry a line, the word, a tab, the definition; an optional first
// line "word<tab>definition" is a heading.
Source parseTsv(std::string_view text) {
    Source source;
    int line = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view row = text.substr(at, end - at);
        // For a last line without a newline this lands one past the end of the text, which ends
        // the loop.
        at = end + 1;
        // Counted before blank lines are skipped, so that reported numbers match the file.
        ++line;
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        if (row.empty()) continue;
        // Only the first tab splits the row; later ones stay in the definition. Without a tab,
        // substr takes the whole row as the word.
        const size_t tab = row.find('\t');
        const std::string_view word = row.substr(0, tab);
        const std::string_view definition =
            tab == std::string_view::npos ? "" : row.substr(tab + 1);
        if (line == 1 && word == "word" && (definition == "definition" || definition.empty()))
            continue;
        SourceEntry entry;
        entry.word = {std::string(word), line};
        if (!definition.empty()) entry.definition.push_back({std::string(definition), line});
        source.entries.push_back(std::move(entry));
    }
    return source;
}

// Gives one line per error, such as "birds.csv:3: " and the message. An error whose line is 0
// concerns the whole file and gets no number.
std::string describe(std::string_view fileName, const std::vector<SourceError>& errors) {
    std::string text;
    for (const SourceError& e : errors) {
        text += std::string(fileName) + (e.line > 0 ? ":" + std::to_string(e.line) : "") + ": " +
                e.message + "\n";
    }
    return text;
}

}  // namespace

// Cuts the path at either kind of slash, then the last extension: for "lists/birds.csv"
// listFileBase is asked about "birds.DTA". An empty result means that no list name can be made.
std::string listFileNameFor(std::string_view fileName) {
    const size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    const size_t dot = fileName.rfind('.');
    const std::string_view base = fileName.substr(0, dot);
    const std::optional<std::string> name = listfs::listFileBase(std::string(base) + ".DTA");
    return name ? *name + ".DTA" : "";
}

AddedList addListFile(std::string_view fileName, const std::vector<uint8_t>& bytes, bool replace) {
    AddedList added;
    const std::string target = listFileNameFor(fileName);
    if (target.empty()) {
        added.message = std::string(fileName) + ": a list name has 1 to 8 letters or digits\n";
        return added;
    }
    const std::string ext = lowerExtension(fileName);
    ListImage image{};
    if (ext == "dta") {
        // The checks Load makes before it takes a file.
        const ListProblems problems = checkListImage(bytes);
        if (!problems.refusals.empty()) {
            for (const std::string& why : problems.refusals)
                added.message += std::string(fileName) + ": " + why + "\n";
            return added;
        }
        // std::copy has no bound of its own, so this relies on the checks above having refused
        // bytes that don't fit the image.
        std::copy(bytes.begin(), bytes.end(), image.begin());
    } else if (ext == "txt" || ext == "csv" || ext == "tsv") {
        // Exactly 1048576 bytes still pass.
        if (bytes.size() > kTextLimit) {
            added.message = std::string(fileName) + ": too large for a word list\n";
            return added;
        }
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const Source source = ext == "csv"   ? listtool::parseCsv(text)
                              : ext == "tsv" ? parseTsv(text)
                                             : listtool::parseText(text);
        // The build runs even after parse errors, but then only the parser's errors are reported.
        const Built built = listtool::buildWordList(source.entries);
        const std::vector<SourceError>& errors =
            source.errors.empty() ? built.errors : source.errors;
        if (!errors.empty()) {
            added.message = describe(fileName, errors);
            return added;
        }
        image = toImage(built.list);
        const std::vector<uint8_t> out(image.begin(), image.end());
        // The finished image must pass the loading test before it can replace anything on disk.
        if (!isLoadable(out)) {
            added.message = std::string(fileName) + ": the list came out unsound\n";
            return added;
        }
    } else {
        added.message =
            std::string(fileName) + ": not a list file (.DTA) nor a text, CSV or TSV list\n";
        return added;
    }

    // The target ends in ".DTA" here, so cutting four characters leaves the base name, which is
    // then padded with blanks to the fixed width.
    std::string listName = target.substr(0, target.size() - 4);
    listName.resize(listfs::kNameBytes, ' ');
    const int probe = listfs::probeListFile(listName);
    // A probe of 0 means the file exists. Any other result goes on to the write, which reports its
    // own error.
    if (probe == 0 && !replace) {
        added.message = std::string(fileName) + ": " + target + " is already there\n";
        return added;
    }
    if (const int error = listfs::writeListFile(listName, image); error != 0) {
        added.message = std::string(fileName) + ": cannot write " + target + " (error " +
                        std::to_string(error) + ")\n";
        return added;
    }
    // Set only once the write has succeeded, so stored names a list that was written.
    added.ok = true;
    added.stored = target;
    return added;
}

}  // namespace lex
