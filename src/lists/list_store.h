// The list files on the platform's files, on a system with one tree of
// directories and case-sensitive names. Every operation works in the files'
// current directory and reports its outcome as the DOS error number the file-error
// line shows (0 for success), so the screens keep their numbers.
//
// Names: the list file of the 8-byte list name 'SOLAR   ' is SOLAR.DTA. It
// is found whatever the letter case on disk (the exact capitals win when
// several spellings exist) and a new one is created in capitals. A list name
// holding a character DOS names did not allow fails with 2, one holding a
// path separator with 3, so no name can reach outside the directory. Only
// regular files are list files: anything else is refused with 5 and never
// opened for reading.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/word_list.h"
#include "platform/files.h"

namespace lex::listfs {

inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidFormat = 11;
inline constexpr int kWriteFault = 29;
inline constexpr int kReadFault = 30;
inline constexpr int kGeneralFailure = 31;
inline constexpr int kDiskFull = 39;
// A save that was to make a new file found the name taken meanwhile; never
// shown as an error line (the overwrite question is asked instead).
inline constexpr int kFileExists = 80;

inline constexpr int kNameBytes = 8;

enum class Transfer { read, write };

// The DOS error number for an errno value.
int dosErrorFor(int errnoValue, Transfer transfer = Transfer::read);

// The capital of a..z; any other byte as it is.
uint8_t capital(uint8_t c);

// True for a byte DOS allowed in a file name (the blank included).
bool isDosNameByte(uint8_t byte);

// The base name (before the dot) that an 8-byte list name stands for, with
// its trailing blanks dropped; or the error the file operations fail with.
// A '?' (how the files show a character the code page lacks) finds a list
// file on disk, but makes no new one.
struct BaseName {
    std::string base;
    int error = 0;
};
BaseName baseNameFor(std::string_view listName);

// The base name in capitals when a directory entry's name is that of a list
// file (*.DTA in any case, a base of 1..8 DOS characters); nullopt otherwise.
std::optional<std::string> listFileBase(std::string_view entryName);
bool isListFileName(std::string_view entryName);

// The existence test of a save: 0 when the list file exists and may be
// written, 2 when there is none, otherwise the refusal (5 for a read-only
// file or something that is not a regular file).
int probeListFile(Files& files, std::string_view listName);

// Reads a whole list file. The three errors are those of the open, the read
// and the close; bytes holds what was read (up to one byte more than a list
// file, so that a long file shows).
struct ReadOutcome {
    int openError = 0;
    int readError = 0;
    int closeError = 0;
    std::vector<uint8_t> bytes;
};
ReadOutcome readListFile(Files& files, std::string_view listName);

// Writes the list file so that the old one is never lost: a temporary file in
// the same directory, written, flushed to disk and renamed over the list file.
// On any failure the old file is untouched and no temporary file is left.
// Without replace (the existence test found no file) a list file that has
// appeared since is left alone and 80 (kFileExists) returned, so that the
// caller can ask before overwriting it. A replaced file keeps its name, its
// owner and group where the saver may set them, and its read and write bits.
int writeListFile(Files& files, std::string_view listName, const ListImage& image, bool replace);

// Deletes the list file; a read-only file is refused with 5, as on DOS.
int deleteListFile(Files& files, std::string_view listName);

// The directory search for "*.DTA": calls found with each list file's name in
// capitals ("SOLAR.DTA"), in the order the directory returns them, each name
// once. Returns 0 when something was found, 2 when nothing, 3 when the
// directory cannot be searched. Temporary files that killed saves left
// behind are removed first.
int searchListFiles(Files& files, const std::function<void(std::string_view)>& found);

}  // namespace lex::listfs
