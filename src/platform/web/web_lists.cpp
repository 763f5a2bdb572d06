#include "platform/web/web_lists.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "lists/characters.h"
#include "lists/list_import.h"
#include "lists/list_store.h"
#include "lists/list_text.h"
#include "lists/separated.h"
#include "lists/word_list.h"
#include "platform/pc_keys/cp437.h"

namespace lex {

namespace {

using listtool::Built;
using listtool::Source;
using listtool::SourceError;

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

// The toolbar's message area is narrow and a batch may hold many files: a
// few of a file's lines, then how many more the list tool would print.
constexpr size_t kLinesPerFile = 3;

std::string describe(std::string_view fileName, const std::vector<SourceError>& errors,
                     const std::vector<SourceError>& notes) {
    std::string text;
    // Safe to show as the tool prints it, whatever bytes the file quotes.
    for (const std::string& line : listtool::readingLines(fileName, errors, notes, kLinesPerFile))
        text += listtool::safeToPrint(line) + "\n";
    return text;
}

// A text, CSV or TSV list made into image as the list tool's import makes
// it; false, with why in refusal, when it cannot be. notes: what the reading
// changed or left out.
bool readTextList(std::string_view fileName, const std::vector<uint8_t>& bytes, ListImage& image,
                  std::string& refusal, std::string& notes) {
    if (bytes.size() > listtool::kTextReadLimit) {
        refusal = std::string(fileName) + ": too large for a word list\n";
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const size_t bad = listtool::firstNonUtf8(text); bad != std::string_view::npos) {
        const auto line =
            1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bad), '\n');
        refusal = std::string(fileName) + ":" + std::to_string(line) +
                  ": is not UTF-8 text; save it as UTF-8 (Unicode) and add it again\n";
        return false;
    }
    const Source source = listtool::readSource(text, fileName, {});
    const Built built = listtool::buildWordList(source.entries);
    const std::vector<SourceError>& errors = source.errors.empty() ? built.errors : source.errors;
    if (!errors.empty()) {
        refusal =
            describe(fileName, errors, source.notes) + std::string(fileName) + ": not added\n";
        return false;
    }
    image = toImage(built.list);
    const std::vector<uint8_t> out(image.begin(), image.end());
    if (!isLoadable(out) || !checkListImage(out).layout.empty()) {
        refusal = std::string(fileName) + ": the list came out unsound\n";
        return false;
    }
    notes = describe(fileName, {}, source.notes);
    return true;
}

}  // namespace

namespace {

std::string_view baseOf(std::string_view fileName) {
    const size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    return fileName.substr(0, fileName.rfind('.'));
}

std::optional<std::string> listNameOf(std::string_view base) {
    return listfs::listFileBase(cp437NameFromUtf8(std::string(base) + ".DTA"));
}

}  // namespace

std::string listFileNameFor(std::string_view fileName) {
    const std::string_view base = baseOf(fileName);
    if (const std::optional<std::string> name = listNameOf(base)) return *name + ".DTA";
    std::string made;
    for (const char c : base) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && std::isalnum(byte) &&
            made.size() < static_cast<size_t>(listfs::kNameBytes))
            made += static_cast<char>(std::toupper(byte));
    }
    return made.empty() ? "" : made + ".DTA";
}

bool listFileNameMadeFor(std::string_view fileName) {
    return !listNameOf(baseOf(fileName)) && !listFileNameFor(fileName).empty();
}

PreparedList prepareListFile(std::string_view fileName, const std::vector<uint8_t>& bytes) {
    PreparedList added;
    const std::string target = listFileNameFor(fileName);
    if (target.empty()) {
        added.message = std::string(fileName) + ": a list name needs a letter or a digit\n";
        return added;
    }
    const std::string ext = lowerExtension(fileName);
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const std::optional<std::string> spreadsheet = listtool::spreadsheetProblem(content)) {
        added.message = std::string(fileName) + ": " + *spreadsheet + "\n";
        return added;
    }
    ListImage& image = added.image;
    // What the reading of a text changed or left out, told after the name.
    std::string notes;
    if (ext == "dta") {
        // The checks Load makes before it takes a file.
        const ListProblems problems = checkListImage(bytes);
        if (!problems.refusals.empty()) {
            for (const std::string& why : problems.refusals)
                added.message += std::string(fileName) + ": " + why + "\n";
            return added;
        }
        std::copy(bytes.begin(), bytes.end(), image.begin());
    } else if (ext == "txt" || ext == "csv" || ext == "tsv" || ext == "tab") {
        if (!readTextList(fileName, bytes, image, added.message, notes)) return added;
    } else {
        added.message =
            std::string(fileName) + ": not a list file (.DTA) nor a text, CSV or TSV list\n";
        return added;
    }

    // The page stores it under the name the file system would give it.
    added.target = utf8NameFromCp437(target);
    added.ok = true;
    if (listFileNameMadeFor(fileName)) {
        added.message = std::string(fileName) + ": added as " + added.target +
                        ", as a list name has at most 8 letters and digits\n";
    }
    added.message += notes;
    return added;
}

}  // namespace lex
