#include "lists/separated.h"

#include <csv.h>

#include <algorithm>

namespace lex::listtool {

namespace {

constexpr char kTab = '\t';
constexpr std::string_view kSeparators = ",;\t";

struct Field {
    std::string value;
    size_t start = 0;  // offset of its first byte
    bool quoted = false;
};

struct Record {
    std::vector<Field> fields;
};

// What libcsv's callbacks build. The parser is fed one byte at a time, so
// that each callback knows the offset it comes at: libcsv itself keeps no
// positions, and messages need lines and whether a field was quoted.
struct Reader {
    std::string_view text;
    size_t position = 0;    // the byte being fed
    size_t fieldStart = 0;  // where the next field begins
    Record record;
    std::vector<Record> records;
};

void onField(void* data, size_t length, void* self) {
    Reader& r = *static_cast<Reader*>(self);
    Field field;
    if (data) field.value.assign(static_cast<const char*>(data), length);
    field.start = r.fieldStart;
    field.quoted = r.fieldStart < r.text.size() && r.text[r.fieldStart] == '"';
    r.record.fields.push_back(std::move(field));
    r.fieldStart = r.position + 1;
}

void onRecord(int, void* self) {
    Reader& r = *static_cast<Reader*>(self);
    r.records.push_back(std::move(r.record));
    r.record = Record{};
    r.fieldStart = r.position + 1;
}

// Only quoting marks a field's edges: blanks around a word are kept.
int noBlanks(unsigned char) {
    return 0;
}

// Line numbers (from 1) of offsets into a text.
class Lines {
public:
    explicit Lines(std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') breaks_.push_back(i);
        }
    }
    int at(size_t offset) const {
        return 1 + static_cast<int>(std::lower_bound(breaks_.begin(), breaks_.end(), offset) -
                                    breaks_.begin());
    }

private:
    std::vector<size_t> breaks_;
};

// The separators that occur outside quotes in each record, in order, until
// a record holds one; calls back with that record's separators.
template <typename Found>
void firstRecordWithSeparators(std::string_view text, Found found) {
    bool inQuotes = false;
    std::string seen;
    for (const char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && c == '\n') {
            if (!seen.empty()) break;
        } else if (!inQuotes && kSeparators.find(c) != std::string_view::npos) {
            seen += c;
        }
    }
    found(seen);
}

std::string quotedField(std::string_view value) {
    std::string out(csv_write(nullptr, 0, value.data(), value.size()), '\0');
    out.resize(csv_write(out.data(), out.size(), value.data(), value.size()));
    return out;
}

}  // namespace

std::optional<char> separatorFromName(std::string_view name) {
    if (name == ",") return ',';
    if (name == ";") return ';';
    if (name == "tab" || name == "\t") return kTab;
    return std::nullopt;
}

std::string separatorName(char separator) {
    if (separator == kTab) return "a tab";
    return std::string("'") + separator + "'";
}

char detectSeparator(std::string_view text) {
    char separator = ',';
    firstRecordWithSeparators(withoutByteOrderMark(text), [&](const std::string& seen) {
        if (seen.empty()) return;
        separator = seen.find(kTab) != std::string::npos ? kTab : seen.front();
    });
    return separator;
}

bool looksTabSeparated(std::string_view text) {
    for (const std::string_view line : splitLines(withoutByteOrderMark(text))) {
        const std::string_view content = trimmed(line);
        if (content.empty() || content.front() == '#') continue;
        bool inQuotes = false;
        for (const char c : content) {
            if (c == '"') inQuotes = !inQuotes;
            if (c == kTab && !inQuotes) return true;
        }
        return false;
    }
    return false;
}

bool looksSeparated(std::string_view text) {
    text = withoutByteOrderMark(text);
    char separator = 0;
    int records = 0;
    int holding = 0;     // records that hold the separator
    bool ended = false;  // an empty line came after a record
    bool inQuotes = false;
    bool holds = false;  // the record so far holds the separator
    bool empty = true;   // the record so far is empty
    const auto endRecord = [&]() {
        if (empty) {
            ended = records > 0;
            return true;
        }
        if (ended || separator == 0) return false;
        ++records;
        holding += holds ? 1 : 0;
        holds = false;
        empty = true;
        return true;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') inQuotes = !inQuotes;
        if (inQuotes) {
            empty = false;
            continue;
        }
        if (c == '\n') {
            if (!endRecord()) return false;
            continue;
        }
        if (c == '\r' || (empty && (c == ' ' || c == '\t'))) continue;
        if (empty && c == '#') return false;  // a comment: the text format
        empty = false;
        if (separator == 0 && kSeparators.find(c) != std::string_view::npos) separator = c;
        if (c == separator) holds = true;
    }
    // Records of only a word hold no separator; most records hold one.
    return !inQuotes && endRecord() && records >= 2 && 2 * holding > records;
}

namespace {

// Reads the records of text into reader with libcsv; false, with the
// reason in source, when the text is not records.
bool readRecords(std::string_view text, char separator, const Lines& lines, Reader& reader,
                 Source& source) {
    reader.text = text;
    csv_parser parser;
    // Strict: a quote in the middle of a field is an error, not text, so a
    // broken field is never read as part of its neighbour. Every line break
    // is reported, so that empty lines keep their place in the count.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0) {
        source.errors.push_back({0, "cannot start the CSV reader"});
        return false;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    csv_set_space_func(&parser, noBlanks);
    bool failed = false;
    for (size_t i = 0; i < text.size() && !failed; ++i) {
        reader.position = i;
        if (csv_parse(&parser, text.data() + i, 1, onField, onRecord, &reader) != 1) {
            failed = true;
            const bool quote = text[i] == '"';
            source.errors.push_back(
                {lines.at(i), quote ? "a double quote inside a field that does not start with "
                                      "one; write the whole field in double quotes and the "
                                      "quote twice, as \"5\"\" ruler\""
                                    : "text after the closing double quote of a field"});
        }
    }
    if (!failed) {
        reader.position = text.size();
        if (csv_fini(&parser, onField, onRecord, &reader) != 0) {
            failed = true;
            source.errors.push_back({lines.at(reader.fieldStart), "a quoted field is not closed"});
        }
    }
    csv_free(&parser);
    return !failed;
}

// A line such as #separator:tab that flash-card programs write before the
// first record.
bool isSetting(const Record& r) {
    const std::string& head = r.fields[0].value;
    return r.fields.size() == 1 && !r.fields[0].quoted && head.front() == '#' &&
           head.find(':') != std::string::npos;
}

// A first record such as word;definition.
bool isHeading(const Record& r) {
    const std::string first = lowerCase(trimmed(r.fields[0].value));
    const std::string second = r.fields.size() > 1 ? lowerCase(trimmed(r.fields[1].value)) : "";
    return first == "word" && (second == "definition" || second.empty());
}

// Adds the entry of a record, or says why it cannot be one. first: no
// record has been taken yet (settings and a heading may come).
void addRecord(const Record& r, char separator, const Lines& lines, bool& first, Source& source) {
    const bool empty = std::all_of(r.fields.begin(), r.fields.end(),
                                   [](const Field& f) { return f.value.empty(); });
    if (empty) return;
    if (first && isSetting(r)) return;
    const int line = lines.at(r.fields[0].start);
    if (first) {
        first = false;
        if (isHeading(r)) return;
    }
    const bool extra =
        std::any_of(r.fields.begin() + std::min<size_t>(2, r.fields.size()), r.fields.end(),
                    [](const Field& f) { return !trimmed(f.value).empty(); });
    if (extra) {
        source.errors.push_back({line, "a record with more than two fields (word, definition)"});
        return;
    }
    const Field& word = r.fields[0];
    const size_t other = word.value.find_first_of(kSeparators);
    if (!word.quoted && other != std::string::npos) {
        source.errors.push_back(
            {line, shownWord(word.value) + " holds " + separatorName(word.value[other]) +
                       ", but the fields of this file are separated by " +
                       separatorName(separator) +
                       "; write the word in double quotes to keep it, or choose the "
                       "separator with --separator"});
        return;
    }
    SourceEntry entry{{word.value, line}, {}};
    if (r.fields.size() > 1 && !r.fields[1].value.empty()) {
        const Field& definition = r.fields[1];
        int number = lines.at(definition.start);
        const std::string withEnd = definition.value + "\n";
        for (const std::string_view piece : splitLines(withEnd)) {
            entry.definition.push_back({std::string(piece), number++});
        }
    }
    source.entries.push_back(std::move(entry));
}

}  // namespace

Source parseSeparated(std::string_view text, char separator) {
    Source source;
    text = withoutByteOrderMark(text);
    const Lines lines(text);
    Reader reader;
    if (!readRecords(text, separator, lines, reader, source)) return source;
    bool first = true;
    for (const Record& r : reader.records) addRecord(r, separator, lines, first, source);
    return source;
}

std::string writeSeparated(const WordList& list, char separator, std::vector<std::string>& notes) {
    std::string out = std::string("word") + separator + "definition\n";
    for (int i = 0; i < listCount(list); ++i) {
        const std::vector<std::string> rows = definitionRows(list, i);
        std::string definition;
        for (size_t r = 0; r < rows.size(); ++r) {
            if (r > 0) definition += '\n';
            definition += rows[r];
        }
        out +=
            quotedField(printableWord(list, i, notes)) + separator + quotedField(definition) + "\n";
    }
    return out;
}

}  // namespace lex::listtool
