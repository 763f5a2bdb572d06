/*
 * Splits bytes into CSV fields and records with a small state machine, and quotes single fields
 * for writing. Input may come in chunks cut anywhere, because the state, the partial field and its
 * count of trailing blanks stay in the csv_parser between csv_parse calls. csv_fini then delivers
 * a last record that had no newline. csv_init resets the whole parser, so a delimiter or space
 * function has to be set after it.
 */
#include "csv.h"

#include <cstring>

namespace {

// The first two differ at a newline: a blank line against an empty last field. The last means a
// quote was seen inside a quoted field, and the next byte decides whether it closed the field.
enum State { kRowNotBegun, kFieldNotBegun, kFieldBegun, kFieldMightHaveEnded };

constexpr unsigned char kQuote = '"';

bool defaultSpace(unsigned char c) {
    return c == ' ' || c == '\t';
}

bool isSpace(const csv_parser* p, unsigned char c) {
    return p->isSpace ? p->isSpace(c) != 0 : defaultSpace(c);
}

// The callback gets a pointer into the parser's own buffer, which is cleared right after, so it
// must copy what it keeps.
void submitField(csv_parser* p, csv_field_callback onField, void* data) {
    // Blanks after an unquoted field are not part of it.
    if (!p->quoted) p->field.resize(p->field.size() - p->spaces);
    if (onField) onField(p->field.data(), p->field.size(), data);
    p->field.clear();
    p->spaces = 0;
    p->quoted = false;
    p->state = kFieldNotBegun;
}

// Runs after submitField at a row's end, since that leaves kFieldNotBegun and this must have the
// last say on the state.
void submitRecord(csv_parser* p, int c, csv_record_callback onRecord, void* data) {
    if (onRecord) onRecord(c, data);
    p->state = kRowNotBegun;
}

// Counts the run of blanks ending an unquoted field, for submitField to cut: "a b" plus two blanks
// ends with spaces at 2 and is delivered as "a b".
void append(csv_parser* p, unsigned char c, bool blank) {
    p->field.push_back(static_cast<char>(c));
    p->spaces = blank && !p->quoted ? p->spaces + 1 : 0;
}

}  // namespace

int csv_init(csv_parser* p, unsigned char options) {
    *p = csv_parser{};
    p->options = options;
    return 0;
}

void csv_free(csv_parser* p) {
    p->field = std::string();
}

void csv_set_delim(csv_parser* p, unsigned char c) {
    p->delim = c;
}

void csv_set_space_func(csv_parser* p, int (*f)(unsigned char)) {
    p->isSpace = f;
}

size_t csv_parse(csv_parser* p, const void* s, size_t len, csv_field_callback onField,
                 csv_record_callback onRecord, void* data) {
    const auto* bytes = static_cast<const unsigned char*>(s);
    const bool strict = (p->options & CSV_STRICT) != 0;
    for (size_t i = 0; i < len; ++i) {
        const unsigned char c = bytes[i];
        const bool newline = c == '\r' || c == '\n';
        switch (p->state) {
            case kRowNotBegun:
            case kFieldNotBegun:
                // A delimiter that is itself a blank, such as a tab, must still separate fields,
                // so it is not skipped here.
                if (isSpace(p, c) && c != p->delim) break;
                if (newline) {
                    // After "a," a newline ends an empty last field. At the start of a row it is
                    // dropped unless CSV_REPALL_NL is set, which also absorbs the LF of a CRLF
                    // pair.
                    if (p->state == kFieldNotBegun) {
                        submitField(p, onField, data);
                        submitRecord(p, c, onRecord, data);
                    } else if (p->options & CSV_REPALL_NL) {
                        submitRecord(p, c, onRecord, data);
                    }
                    break;
                }
                if (c == p->delim) {
                    submitField(p, onField, data);
                    break;
                }
                p->state = kFieldBegun;
                if (c == kQuote) {
                    p->quoted = true;
                } else {
                    append(p, c, false);
                }
                break;
            case kFieldBegun:
                if (c == kQuote) {
                    if (p->quoted) {
                        p->state = kFieldMightHaveEnded;
                    } else if (strict) {
                        p->status = CSV_EPARSE;
                        // The index of the offending byte, so a result below len tells the caller
                        // that parsing stopped.
                        return i;
                    } else {
                        append(p, c, false);
                    }
                } else if (!p->quoted && (c == p->delim || newline)) {
                    submitField(p, onField, data);
                    if (newline) submitRecord(p, c, onRecord, data);
                } else {
                    append(p, c, isSpace(p, c));
                }
                break;
            case kFieldMightHaveEnded:
                if (c == kQuote) {
                    append(p, c, false);  // a doubled quote
                    p->state = kFieldBegun;
                } else if (c == p->delim || newline) {
                    submitField(p, onField, data);
                    if (newline) submitRecord(p, c, onRecord, data);
                } else if (isSpace(p, c)) {
                    // Blanks after the closing quote are dropped.
                } else if (strict) {
                    p->status = CSV_EPARSE;
                    return i;
                } else {
                    // The closing quote is dropped and the field goes on unquoted: "ab"c is
                    // delivered as abc.
                    p->quoted = false;
                    append(p, c, false);
                    p->state = kFieldBegun;
                }
                break;
        }
    }
    return len;
}

int csv_fini(csv_parser* p, csv_field_callback onField, csv_record_callback onRecord, void* data) {
    if (p->state == kFieldBegun && p->quoted && (p->options & CSV_STRICT_FINI)) {
        p->status = CSV_EPARSE;
        return -1;
    }
    if (p->state != kRowNotBegun) {
        submitField(p, onField, data);
        submitRecord(p, -1, onRecord, data);
    }
    p->state = kRowNotBegun;
    return 0;
}

// Returns the full quoted size even when dest is null or too small, so a first call can measure:
// a"b needs 6 bytes. No terminating zero is added.
size_t csv_write(void* dest, size_t destSize, const void* src, size_t srcSize) {
    const auto* in = static_cast<const unsigned char*>(src);
    auto* out = static_cast<unsigned char*>(dest);
    size_t n = 0;
    const auto put = [&](unsigned char c) {
        if (out && n < destSize) out[n] = c;
        ++n;
    };
    put(kQuote);
    for (size_t i = 0; i < srcSize; ++i) {
        if (in[i] == kQuote) put(kQuote);
        put(in[i]);
    }
    put(kQuote);
    return n;
}
