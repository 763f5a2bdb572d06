#include "lists/separated.h"

#include <csv.h>

#include <algorithm>
#include <cstdint>
#include <utility>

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

namespace {

// A setting line of a flash-card export: "#key:value".
struct Setting {
    std::string key;  // in small letters
    std::string value;
};

std::optional<Setting> settingOf(std::string_view line) {
    if (line.empty() || line.front() != '#') return std::nullopt;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return Setting{lowerCase(trimmed(line.substr(1, colon - 1))),
                   std::string(trimmed(line.substr(colon + 1)))};
}

bool isFlashCardKey(const std::string& key) {
    static constexpr std::string_view kKeys[] = {
        "separator",   "html",    "tags column", "guid column", "notetype column",
        "deck column", "columns", "deck",        "notetype",    "tags"};
    return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

// A line of settings before the records: a flash-card program's, or any
// "#key:value" that holds no separator (a record of one field would not
// be a word with a colon).
bool isSettingLine(std::string_view line) {
    const std::optional<Setting> setting = settingOf(line);
    return setting &&
           (isFlashCardKey(setting->key) || line.find_first_of(kSeparators) == std::string::npos);
}

// The text with the setting lines at its top made empty, so that they are
// no records and the lines after them keep their numbers.
std::string withoutSettings(std::string_view text) {
    std::string out;
    bool top = true;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (top && !isSettingLine(line)) top = false;
        if (!top) out.append(text.substr(start, end - start));
        if (end < text.size()) out += '\n';
        start = end + 1;
    }
    return out;
}

std::optional<char> flashCardSeparator(std::string_view value) {
    const std::string name = lowerCase(value);
    if (name == "comma" || name == ",") return ',';
    if (name == "semicolon" || name == ";") return ';';
    if (name == "tab" || name == "\\t") return kTab;
    if (name == "space") return ' ';
    if (name == "pipe" || name == "|") return '|';
    if (name == "colon" || name == ":") return ':';
    return std::nullopt;
}

// The column of a "#... column:N" setting, from 0; -1 when N is no number.
int columnOf(const std::string& value) {
    if (value.empty() || value.size() > 3 ||
        !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    return std::stoi(value) - 1;
}

void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The character an entity such as "amp", "#233" or "#xE9" stands for, or
// nullopt for one this reader does not know.
std::optional<uint32_t> entityCode(std::string_view name) {
    static constexpr std::pair<std::string_view, uint32_t> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '},
    };
    for (const auto& [entity, code] : kNamed) {
        if (name == entity) return code;
    }
    if (name.size() < 2 || name.front() != '#') return std::nullopt;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    uint32_t code = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
    }
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return code == 0xA0 ? ' ' : code;
}

}  // namespace

std::optional<SeparatedFormat> flashCardFormat(std::string_view text,
                                               std::vector<SourceError>& errors) {
    text = withoutByteOrderMark(text);
    SeparatedFormat format;
    format.declared = true;
    bool known = false;
    bool separatorGiven = false;
    int number = 0;
    for (const std::string_view line : splitLines(text)) {
        ++number;
        if (!isSettingLine(line)) break;
        const std::optional<Setting> setting = settingOf(line);
        const std::string& key = setting->key;
        const std::string& value = setting->value;
        if (key == "separator") {
            known = true;
            if (const std::optional<char> separator = flashCardSeparator(value)) {
                format.separator = *separator;
                separatorGiven = true;
            } else {
                errors.push_back({number, "#separator:" + value +
                                              " names no separator this reader knows (Comma, "
                                              "Semicolon, Tab, Space, Pipe or Colon)"});
            }
        } else if (key == "html") {
            known = true;
            format.html = lowerCase(value) == "true";
        } else if (key == "tags column" || key == "guid column" || key == "notetype column" ||
                   key == "deck column") {
            known = true;
            static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
                {"tags column", "tags"},
                {"guid column", "note id"},
                {"notetype column", "note type"},
                {"deck column", "deck"}};
            for (const auto& [settingKey, name] : kNames) {
                if (key == settingKey && columnOf(value) >= 0) {
                    format.otherColumns.emplace_back(columnOf(value), name);
                }
            }
        } else if (isFlashCardKey(key)) {
            known = true;
        }
    }
    if (!known) return std::nullopt;
    if (!separatorGiven) {
        const std::string records = withoutSettings(text);
        format.separator = looksTabSeparated(records) ? kTab : detectSeparator(records);
    }
    return format;
}

std::string textFromHtml(std::string_view html) {
    std::string out;
    for (size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') {
            const size_t end = html.find('>', i);
            if (end == std::string_view::npos) {
                out.append(html.substr(i));
                break;
            }
            const std::string tag = lowerCase(html.substr(i + 1, end - i - 1));
            const auto named = [&](std::string_view name) {
                return tag.rfind(name, 0) == 0 &&
                       (tag.size() == name.size() || tag[name.size()] == ' ' ||
                        tag[name.size()] == '/' || tag[name.size()] == '>');
            };
            // A line break; a block inside the field starts a new line.
            const bool block = named("div") || named("p") || named("li");
            if (named("br") || (block && !out.empty() && out.back() != '\n')) out += '\n';
            i = end + 1;
            continue;
        }
        if (c == '&') {
            const size_t end = html.find(';', i);
            if (end != std::string_view::npos && end - i <= 10) {
                if (const std::optional<uint32_t> code =
                        entityCode(html.substr(i + 1, end - i - 1))) {
                    appendUtf8(out, *code);
                    i = end + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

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

// What a file's records have told once already.
struct Noted {
    std::vector<int> columns;  // ignored named columns, from 0
    bool extra = false;        // columns after the word and the definition
};

// Notes once per file that a column is not read.
void noteIgnored(int column, const std::string& what, int line, Noted& noted, Source& source) {
    if (std::find(noted.columns.begin(), noted.columns.end(), column) != noted.columns.end()) {
        return;
    }
    noted.columns.push_back(column);
    source.notes.push_back({line, "column " + std::to_string(column + 1) + " (" + what +
                                      ") is ignored: a list keeps a word and its definition"});
}

// The fields that can be the word and the definition: all but the columns
// a flash-card file names as something else, which are noted; read from
// HTML where the file says so.
std::vector<Field> contentFields(const Record& r, const SeparatedFormat& format, int line,
                                 Noted& noted, Source& source) {
    std::vector<Field> fields;
    for (size_t i = 0; i < r.fields.size(); ++i) {
        const auto other =
            std::find_if(format.otherColumns.begin(), format.otherColumns.end(),
                         [&](const auto& column) { return column.first == static_cast<int>(i); });
        if (other == format.otherColumns.end()) {
            fields.push_back(r.fields[i]);
        } else if (!trimmed(r.fields[i].value).empty()) {
            noteIgnored(static_cast<int>(i), "the " + other->second, line, noted, source);
        }
    }
    if (format.html) {
        for (Field& f : fields) f.value = textFromHtml(f.value);
    }
    return fields;
}

// Adds the entry of a record, or says why it cannot be one. first: no
// record has been taken yet (settings and a heading may come).
void addRecord(const Record& r, const SeparatedFormat& format, const Lines& lines, bool& first,
               Noted& noted, Source& source) {
    const bool empty = std::all_of(r.fields.begin(), r.fields.end(),
                                   [](const Field& f) { return f.value.empty(); });
    if (empty) return;
    if (first && isSetting(r)) return;
    const int line = lines.at(r.fields[0].start);
    const std::vector<Field> fields = contentFields(r, format, line, noted, source);
    if (fields.empty()) return;
    if (first) {
        first = false;
        Record kept;
        kept.fields = fields;
        if (isHeading(kept)) return;
    }
    const bool extra =
        std::any_of(fields.begin() + std::min<size_t>(2, fields.size()), fields.end(),
                    [](const Field& f) { return !trimmed(f.value).empty(); });
    if (extra && !format.declared) {
        source.errors.push_back({line, "a record with more than two fields (word, definition)"});
        return;
    }
    if (extra && !noted.extra) {
        noted.extra = true;
        source.notes.push_back({line,
                                "the columns after the word and the definition are ignored: a "
                                "list keeps a word and its definition"});
    }
    const Field& word = fields[0];
    const size_t other = word.value.find_first_of(kSeparators);
    if (!format.declared && !word.quoted && other != std::string::npos) {
        source.errors.push_back(
            {line, shownWord(word.value) + " holds " + separatorName(word.value[other]) +
                       ", but the fields of this file are separated by " +
                       separatorName(format.separator) +
                       "; write the word in double quotes to keep it, or choose the "
                       "separator with --separator"});
        return;
    }
    // A cell "apple " would never match the "apple" a pupil types. Quotes
    // keep the blanks where a file was written so on purpose (export does).
    std::string text = word.value;
    if ((!word.quoted || format.declared) && trimmed(text).size() != text.size()) {
        source.notes.push_back({line, trimmedWordNote(text)});
        text = std::string(trimmed(text));
    }
    SourceEntry entry{{text, line}, {}};
    if (fields.size() > 1 && !fields[1].value.empty()) {
        const Field& definition = fields[1];
        int number = lines.at(definition.start);
        const std::string withEnd = definition.value + "\n";
        for (const std::string_view piece : splitLines(withEnd)) {
            entry.definition.push_back({std::string(piece), number});
            // A line break of HTML is no line of the file.
            if (!format.html) ++number;
        }
    }
    source.entries.push_back(std::move(entry));
}

}  // namespace

Source parseSeparated(std::string_view text, char separator) {
    SeparatedFormat format;
    format.separator = separator;
    return parseSeparated(text, format);
}

Source parseSeparated(std::string_view text, const SeparatedFormat& format) {
    Source source;
    const std::string records = withoutSettings(withoutByteOrderMark(text));
    const Lines lines(records);
    Reader reader;
    if (!readRecords(records, format.separator, lines, reader, source)) return source;
    bool first = true;
    Noted noted;
    for (const Record& r : reader.records) addRecord(r, format, lines, first, noted, source);
    std::stable_sort(source.notes.begin(), source.notes.end(),
                     [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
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
