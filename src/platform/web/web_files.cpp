/*
 * Each operation on a name goes either to the page's storage through leximoraLists or to the
 * ordinary file calls of others_, and recordName makes that choice. Operations without a name go
 * by the current directory instead. Listing, reading, writing and removing wait for the storage
 * inside what C++ sees as a plain call, while status and checkOpen answer at once from what the
 * page already knows. Results come back as small numbers or malloc'ed buffers, which the methods
 * turn into errno values and free.
 */
#include "platform/web/web_files.h"

#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// The bodies are JavaScript; names cross as bytes (Latin-1), as the program
// keeps them. A missing list is -1, a storage fault -2 or above 1.
// clang-format off
EM_ASYNC_JS(char*, webListNames, (), {
  let names;
  try {
    names = await leximoraLists.names();
  } catch (error) {
    // Arrives in C++ as a null pointer, which listNames reports as EIO. An empty folder gives an
    // allocated empty string instead, so the two stay distinct.
    return 0;
  }
  const text = names.map(name => name + '\n').join("");
  const pointer = _malloc(text.length + 1);
  for (let i = 0; i < text.length; i++) HEAPU8[pointer + i] = text.charCodeAt(i) & 255;
  HEAPU8[pointer + text.length] = 0;
  return pointer;
});
// Whether the folder held the name when it was last read.
EM_JS(int, webListKnown, (const char* namePointer), {
  let name = "";
  for (let p = namePointer; HEAPU8[p]; p++) name += String.fromCharCode(HEAPU8[p]);
  return leximoraLists.knows(name) ? 1 : 0;
});
// On success the caller owns the buffer stored through data, even for an empty record, which still
// gets one byte. On -1 or -2 data is left untouched and there is nothing to free.
EM_ASYNC_JS(int, webListRead, (const char* namePointer, uint8_t** data), {
  let name = "";
  for (let p = namePointer; HEAPU8[p]; p++) name += String.fromCharCode(HEAPU8[p]);
  let bytes;
  try {
    bytes = await leximoraLists.read(name);
  } catch (error) {
    return -2;
  }
  if (!bytes) return -1;
  const pointer = _malloc(Math.max(bytes.length, 1));
  HEAPU8.set(bytes, pointer);
  HEAPU32[data >> 2] = pointer;
  return bytes.length;
});
// 0 written, 1 left alone (there already), 2 the storage is full, 3 a fault.
EM_ASYNC_JS(int, webListWrite, (const char* namePointer, const uint8_t* data, int length, int replace), {
  let name = "";
  for (let p = namePointer; HEAPU8[p]; p++) name += String.fromCharCode(HEAPU8[p]);
  const bytes = HEAPU8.slice(data, data + length);
  try {
    // The slice above is a copy, so the wait does not depend on the program's memory staying as it
    // was.
    return await leximoraLists.write(name, bytes, {replace: replace !== 0}) === 'ok' ? 0 : 1;
  } catch (error) {
    return error && error.code === 'full' ? 2 : 3;
  }
});
// 0 removed, 1 there was none, 3 a fault.
EM_ASYNC_JS(int, webListRemove, (const char* namePointer), {
  let name = "";
  for (let p = namePointer; HEAPU8[p]; p++) name += String.fromCharCode(HEAPU8[p]);
  try {
    return await leximoraLists.remove(name) ? 0 : 1;
  } catch (error) {
    return 3;
  }
});
// clang-format on

namespace lex {

namespace {

// Nominal only: webListWrite is passed no mode, so a record has none of its own.
constexpr uint32_t kListFileMode = 0644;

// Accepts one to eight bytes and then exactly ".DTA". The first dot must start the extension:
// "SOLAR.DTA" has it at 5 and passes, "A.B.DTA" has it at 1 and fails.
bool isListRecordName(const std::string& name) {
    if (name.empty() || name.find_first_of("/\\") != std::string::npos) return false;
    const size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 8 || name.substr(dot) != ".DTA") return false;
    for (const char c : name) {
        // The cast keeps bytes from 0x80 up, the accented letters, from counting as negative and
        // so as control characters.
        if ((c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) < ' ') return false;
    }
    return name[dot - 1] != ' ';
}

}  // namespace

// listsDir is compared as exact text with paths cut before their last slash, so it must not end in
// one.
WebFiles::WebFiles(const std::string& listsDir) : listsDir_(listsDir), others_(listsDir) {}

int WebFiles::currentDirectory(std::string& path) {
    return others_.currentDirectory(path);
}

int WebFiles::changeDirectory(const std::string& path) {
    return others_.changeDirectory(path);
}

std::string WebFiles::homeDirectory() {
    return others_.homeDirectory();
}

bool WebFiles::inListsFolder() {
    std::string here;
    return others_.currentDirectory(here) == 0 && here == listsDir_;
}

// No value means the name belongs to others_. With "/lists" as the folder, "/lists/SOLAR.DTA"
// gives "SOLAR.DTA", while "/lists/old/A.DTA" leaves "/lists/old" and gives none.
std::optional<std::string> WebFiles::recordName(const std::string& name) {
    if (name.find('/') == std::string::npos) {
        if (!inListsFolder()) return std::nullopt;
        return name;
    }
    std::string full = name;
    if (full.front() != '/') {
        std::string here;
        if (others_.currentDirectory(here) != 0) return std::nullopt;
        full = here + "/" + name;
    }
    const size_t slash = full.rfind('/');
    if (full.substr(0, slash) != listsDir_) return std::nullopt;
    return full.substr(slash + 1);
}

int WebFiles::listNames(std::vector<std::string>& names) {
    if (!inListsFolder()) return others_.listNames(names);
    char* text = webListNames();
    if (text == nullptr) return EIO;
    names.clear();
    const char* at = text;
    // Every name ends in a line feed, so "A.DTA\nB.DTA\n" gives two names and an empty text gives
    // none.
    while (const char* end = std::strchr(at, '\n')) {
        names.emplace_back(at, end);
        at = end + 1;
    }
    std::free(text);
    return 0;
}

FileStatus WebFiles::status(const std::string& name) {
    const std::optional<std::string> record = recordName(name);
    if (!record) return others_.status(name);
    FileStatus status;
    // As the folder was last read: every caller looks the name up first.
    if (webListKnown(record->c_str()) == 0) {
        status.error = ENOENT;
        return status;
    }
    status.regular = true;
    status.mode = kListFileMode;
    return status;
}

// For a record how plays no part: being known is enough. A later read can still find it gone.
int WebFiles::checkOpen(const std::string& name, OpenCheck how) {
    const std::optional<std::string> record = recordName(name);
    if (!record) return others_.checkOpen(name, how);
    return webListKnown(record->c_str()) == 0 ? ENOENT : 0;
}

FileRead WebFiles::readFile(const std::string& name, size_t limit) {
    const std::optional<std::string> record = recordName(name);
    if (!record) return others_.readFile(name, limit);
    FileRead read;
    uint8_t* data = nullptr;
    const int length = webListRead(record->c_str(), &data);
    if (length == -1) {
        read.openError = ENOENT;
        return read;
    }
    // Must come before the length is cast to size_t, where a negative value would turn huge.
    if (length < 0) {
        read.openError = EIO;
        return read;
    }
    // The whole record has been fetched by now; limit only cuts what the caller gets.
    read.bytes.assign(data, data + std::min(static_cast<size_t>(length), limit));
    std::free(data);
    return read;
}

WriteOutcome WebFiles::writeFileSafely(const std::string& name, std::span<const uint8_t> bytes,
                                       uint32_t mode, bool replace) {
    const std::optional<std::string> record = recordName(name);
    if (!record) return others_.writeFileSafely(name, bytes, mode, replace);
    // The folder keeps list files, named as the program names new ones.
    if (!isListRecordName(*record)) return {EACCES, WriteStage::create};
    // An existing record counts as a failure to create, a full or failing storage as a later one.
    switch (webListWrite(record->c_str(), bytes.data(), static_cast<int>(bytes.size()),
                         replace ? 1 : 0)) {
        case 0:
            return {};
        case 1:
            return {EEXIST, WriteStage::create};
        case 2:
            return {ENOSPC, WriteStage::later};
        default:
            return {EIO, WriteStage::later};
    }
}

int WebFiles::removeStaleTemporaries(const std::function<bool(std::string_view target)>& isOurs) {
    // The storage writes each record whole: it leaves no temporary files.
    if (inListsFolder()) return 0;
    return others_.removeStaleTemporaries(isOurs);
}

int WebFiles::removeFile(const std::string& name) {
    const std::optional<std::string> record = recordName(name);
    if (!record) return others_.removeFile(name);
    switch (webListRemove(record->c_str())) {
        case 0:
            return 0;
        case 1:
            return ENOENT;
        default:
            return EIO;
    }
}

std::unique_ptr<FileLock> WebFiles::lockFile(const std::string& name, int& error) {
    // A list's record is written whole in a transaction of its own, under
    // the page's lock: there is no file here to hold.
    if (recordName(name)) {
        error = ENOTSUP;
        return nullptr;
    }
    return others_.lockFile(name, error);
}

// Goes by the current directory, as there is no name to judge by.
uint32_t WebFiles::newFileMode() {
    return inListsFolder() ? kListFileMode : others_.newFileMode();
}

}  // namespace lex
