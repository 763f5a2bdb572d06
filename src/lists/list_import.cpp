/*
 * Picks the parser for a source text and words what the reading found. readSource settles on a
 * SeparatedFormat and hands the text to parseSeparated, or to parseText when nothing points to
 * separated records. The resulting problems and notes become display lines in readingLines, which
 * builds them with problemLine and noteLine so that single lines and summaries look alike. No
 * state is kept between calls.
 */
#include "lists/list_import.h"

#include <algorithm>

#include "lists/separated.h"

namespace lex::listtool {

namespace {

// Only the name is lowered, so end has to be given in small letters: "WORDS.CSV" matches ".csv",
// but nothing would match ".CSV".
bool endsWith(std::string_view name, std::string_view end) {
    return name.size() >= end.size() && lowerCase(name.substr(name.size() - end.size())) == end;
}

// A line of 0 or less stands for no line, and the file name is then left alone.
std::string placed(std::string_view file, int line) {
    std::string at(file);
    // Not ":" + std::to_string(...): GCC 12 at -O3 warns (-Wrestrict) of it.
    if (line > 0) at += ':' + std::to_string(line);
    return at;
}

std::string counted(size_t count, std::string_view what) {
    return std::to_string(count) + " more " + std::string(what) + (count == 1 ? "" : "s");
}

}  // namespace

std::optional<std::string> spreadsheetProblem(std::string_view bytes) {
    // The first bytes of every ZIP file and of every OLE compound file.
    constexpr std::string_view kZip = "PK\x03\x04";
    constexpr std::string_view kOle = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    std::string kind;
    // substr stops at the end of the text, so an empty or very short file compares unequal and is
    // no spreadsheet.
    if (bytes.substr(0, kZip.size()) == kZip) kind = "a spreadsheet (.xlsx or .ods)";
    if (bytes.substr(0, kOle.size()) == kOle) kind = "a spreadsheet (.xls)";
    if (kind.empty()) return std::nullopt;
    // The sentence starts with its verb and needs the file's name put in front.
    return "is " + kind +
           " in its program's own format, not text; save it as CSV UTF-8 and use that file: "
           "in Excel File > Save As > \"CSV UTF-8 (Comma delimited) (*.csv)\"; in "
           "LibreOffice Calc File > Save As > \"Text CSV (.csv)\" with the character set "
           "\"Unicode (UTF-8)\"; in Google Sheets File > Download > \"Comma Separated Values "
           "(.csv)\"";
}

Source readSource(std::string_view text, std::string_view fileName, const ImportChoice& choice) {
    std::vector<SourceError> settingErrors;
    std::optional<SeparatedFormat> format = flashCardFormat(text, settingErrors);
    // An explicit separator replaces only that field; whatever else the settings at the file's top
    // gave stays in force.
    if (choice.separator) {
        if (!format) format = SeparatedFormat{};
        format->separator = *choice.separator;
    } else if (!format) {
        // Tab-separated notes are often saved as .txt: a tab in the first
        // entry's line says so.
        const bool named = choice.csv || endsWith(fileName, ".csv");
        std::optional<char> separator;
        // The .tsv and .tab endings win even over choice.csv. The look for tabs is skipped once
        // CSV is named, so a .csv file holding tabs goes to detectSeparator instead.
        if (endsWith(fileName, ".tsv") || endsWith(fileName, ".tab") ||
            (!named && looksTabSeparated(text))) {
            separator = '\t';
        } else if (named || looksSeparated(text)) {
            separator = detectSeparator(text);
        }
        if (!separator) return parseText(text);
        format = SeparatedFormat{};
        format->separator = *separator;
    }
    Source source = parseSeparated(text, *format);
    // Put in front so that complaints about the settings are listed before those about the
    // entries.
    source.errors.insert(source.errors.begin(), settingErrors.begin(), settingErrors.end());
    return source;
}

std::string problemLine(std::string_view file, const SourceError& problem) {
    return placed(file, problem.line) + ": " + problem.message;
}

std::string noteLine(std::string_view file, const SourceError& note) {
    return placed(file, note.line) + ": note: " + note.message;
}

std::vector<std::string> readingLines(std::string_view file,
                                      const std::vector<SourceError>& problems,
                                      const std::vector<SourceError>& notes, size_t limit) {
    std::vector<std::string> lines;
    const size_t shownProblems = std::min(problems.size(), limit);
    // Notes get only the room the problems leave. shownProblems never exceeds limit, so the
    // subtraction cannot wrap. With limit 5, 3 problems and 4 notes, all 3 problems and 2 notes
    // are shown, and the closing line says "and 2 more notes".
    const size_t shownNotes = std::min(notes.size(), limit - shownProblems);
    for (size_t i = 0; i < shownProblems; ++i) lines.push_back(problemLine(file, problems[i]));
    for (size_t i = 0; i < shownNotes; ++i) lines.push_back(noteLine(file, notes[i]));
    const size_t moreProblems = problems.size() - shownProblems;
    const size_t moreNotes = notes.size() - shownNotes;
    // The closing line comes on top of limit, so the result can hold limit + 1 lines.
    if (moreProblems + moreNotes == 0) return lines;
    std::string rest = std::string(file) + ": and ";
    if (moreProblems > 0) rest += counted(moreProblems, "problem");
    if (moreProblems > 0 && moreNotes > 0) rest += " and ";
    if (moreNotes > 0) rest += counted(moreNotes, "note");
    lines.push_back(rest);
    return lines;
}

}  // namespace lex::listtool
