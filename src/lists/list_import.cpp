#include "lists/list_import.h"

#include "lists/separated.h"

namespace lex::listtool {

namespace {

bool endsWith(std::string_view name, std::string_view end) {
    return name.size() >= end.size() && lowerCase(name.substr(name.size() - end.size())) == end;
}

}  // namespace

std::optional<std::string> spreadsheetProblem(std::string_view bytes) {
    // The first bytes of every ZIP file and of every OLE compound file.
    constexpr std::string_view kZip = "PK\x03\x04";
    constexpr std::string_view kOle = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    std::string kind;
    if (bytes.substr(0, kZip.size()) == kZip) kind = "a spreadsheet (.xlsx or .ods)";
    if (bytes.substr(0, kOle.size()) == kOle) kind = "a spreadsheet (.xls)";
    if (kind.empty()) return std::nullopt;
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
    if (choice.separator) {
        if (!format) format = SeparatedFormat{};
        format->separator = *choice.separator;
    } else if (!format) {
        // Tab-separated notes are often saved as .txt: a tab in the first
        // entry's line says so.
        const bool named = choice.csv || endsWith(fileName, ".csv");
        std::optional<char> separator;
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
    source.errors.insert(source.errors.begin(), settingErrors.begin(), settingErrors.end());
    return source;
}

}  // namespace lex::listtool
