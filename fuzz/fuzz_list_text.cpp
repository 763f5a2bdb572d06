// Any bytes as a list's text, read by the list tool's readers: the text
// format, the records of each separator and flash-card exports. Whatever they hold, reading
// must not fail, and a list built without errors must come back the same
// through the text and the separated forms the tool writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lists/characters.h"
#include "lists/list_import.h"
#include "lists/list_text.h"
#include "lists/separated.h"
#include "lists/word_list.h"

namespace {

using namespace lex;
using namespace lex::listtool;

void expectSameList(const WordList& list, const Source& again) {
    if (!again.errors.empty()) std::abort();
    const Built rebuilt = buildWordList(again.entries);
    if (!rebuilt.errors.empty() || toImage(rebuilt.list) != toImage(list)) std::abort();
}

void check(const Source& source) {
    const Built built = buildWordList(source.entries);
    if (!source.errors.empty() || !built.errors.empty()) return;
    std::vector<std::string> notes;
    expectSameList(built.list, parseText(writeText(built.list, "FUZZ.DTA", notes)));
    for (const char separator : {',', ';', '\t'}) {
        expectSameList(built.list,
                       parseSeparated(writeSeparated(built.list, separator, notes), separator));
    }
    if (!notes.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(parseText(text));
    for (const char separator : {',', ';', '\t'}) check(parseSeparated(text, separator));
    (void)detectSeparator(text);
    (void)looksSeparated(text);
    (void)looksTabSeparated(text);
    (void)spreadsheetProblem(text);
    (void)textFromHtml(text);
    std::vector<SourceError> settingErrors;
    if (const auto format = flashCardFormat(text, settingErrors)) {
        check(parseSeparated(text, *format));
    }
    check(readSource(text, "fuzz.txt", {}));
    if (firstNonUtf8(text) == std::string_view::npos) {
        Source source = parseText(text);
        for (SourceEntry& entry : source.entries) transliterateToAscii(entry.word.text);
        check(source);
    }
    return 0;
}
