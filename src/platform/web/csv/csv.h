// The part of libcsv's interface that the list tool's separated-file code
// uses, for the browser build, which has no libcsv: the same calls with the
// same meaning (strict quoting, every line break reported, one delimiter),
// written for this program. The desktop build uses the real library.
#pragma once

#include <cstddef>
#include <string>

inline constexpr unsigned char CSV_STRICT = 1;
inline constexpr unsigned char CSV_REPALL_NL = 2;
inline constexpr unsigned char CSV_STRICT_FINI = 4;
inline constexpr int CSV_EPARSE = 1;

struct csv_parser {
    int state = 0;
    bool quoted = false;
    int status = 0;
    unsigned char options = 0;
    unsigned char delim = ',';
    int (*isSpace)(unsigned char) = nullptr;
    std::string field;
    size_t spaces = 0;  // blanks at the end of an unquoted field so far
};

using csv_field_callback = void (*)(void*, size_t, void*);
using csv_record_callback = void (*)(int, void*);

int csv_init(csv_parser* p, unsigned char options);
void csv_free(csv_parser* p);
void csv_set_delim(csv_parser* p, unsigned char c);
void csv_set_space_func(csv_parser* p, int (*f)(unsigned char));
// Reads len bytes; returns how many were taken, fewer when one breaks the
// strict quoting (status is then CSV_EPARSE).
size_t csv_parse(csv_parser* p, const void* s, size_t len, csv_field_callback onField,
                 csv_record_callback onRecord, void* data);
// Ends the text: the last field and record; -1 for a quoted field left open.
int csv_fini(csv_parser* p, csv_field_callback onField, csv_record_callback onRecord, void* data);
// src as a quoted field into dest (up to destSize bytes); returns the length
// the whole field needs.
size_t csv_write(void* dest, size_t destSize, const void* src, size_t srcSize);
