// Files and directories as the program sees them, handed out by the
// platform. The current directory is the state of this object: the
// process's own working directory is never changed, so several programs
// can run side by side in one process, each in its own folder.
//
// Names are resolved against the current directory. Every outcome is 0 or
// an errno number (ENOENT, EACCES, ...), which the list-file layer turns
// into the error numbers its screens show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lex {

struct FileStatus {
    int error = 0;  // 0, or why the entry could not be examined
    bool regular = false;
    bool readOnly = false;  // nobody may write it
    uint32_t mode = 0;      // permission bits
};

// The access an open is tried with (and closed again at once).
enum class OpenCheck { write, readWrite };

struct FileRead {
    int openError = 0;
    bool regular = true;  // false: it opened, but is no regular file; nothing was read
    int readError = 0;
    int closeError = 0;
    std::vector<uint8_t> bytes;
};

// Where a safe write failed: its temporary file could not be made, or a
// later step (writing, flushing, closing, renaming) failed.
enum class WriteStage { none, create, later };
struct WriteOutcome {
    int error = 0;
    WriteStage stage = WriteStage::none;
    // Written over a file with this many other hard links: they keep the
    // old content.
    int otherLinks = 0;
};

// A file held for one writer's change while this lives (see lockFile).
class FileLock {
public:
    FileLock() = default;
    virtual ~FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
};

class Files {
public:
    virtual ~Files() = default;

    // The absolute path of the current directory; an error once it has
    // been removed.
    virtual int currentDirectory(std::string& path) = 0;
    // Makes path (absolute, or relative to the current directory) current;
    // on failure the current directory stays as it was.
    virtual int changeDirectory(const std::string& path) = 0;
    // The user's home directory; empty when there is none.
    virtual std::string homeDirectory() = 0;

    // The names in the current directory in the directory's own order,
    // "." and ".." left out.
    virtual int listNames(std::vector<std::string>& names) = 0;
    // What name is, following symbolic links.
    virtual FileStatus status(const std::string& name) = 0;
    // Whether name opens with that access; nothing is written.
    virtual int checkOpen(const std::string& name, OpenCheck how) = 0;
    // Up to limit bytes of a regular file; never opens a FIFO or a device
    // so as to block on it.
    virtual FileRead readFile(const std::string& name, size_t limit) = 0;
    // Writes name so that the old file is never lost: a temporary file in
    // the same directory, written, flushed to disk and renamed over name
    // (without replace, an existing name, even one that appears meanwhile,
    // is never touched: the write fails with EEXIST). On failure no
    // temporary file is left. A new file gets the read and write bits of
    // mode; a replaced one passes on its owner and group where the writer
    // may set them, and its read and write bits only. Other hard links of a
    // replaced file keep the old content; that is said on standard error.
    virtual WriteOutcome writeFileSafely(const std::string& name, std::span<const uint8_t> bytes,
                                         uint32_t mode, bool replace) = 0;
    // Removes the temporary files that writers killed in the middle of
    // writeFileSafely left in the current directory, for the targets isOurs
    // accepts: only those written before this object was made and held by
    // no one. Returns how many went.
    virtual int removeStaleTemporaries(
        const std::function<bool(std::string_view target)>& isOurs) = 0;
    virtual int removeFile(const std::string& name) = 0;
    // Holds name, a file in the current directory that writers change by
    // reading it and writing it safely, against every other writer that
    // asks for it the same way, in this process or another. Waits while
    // another holds it, for up to a few seconds (then EWOULDBLOCK). What is
    // held is the file that bears the name when the lock is granted, so a
    // writer that renames a new file over it lets the next one in on the
    // new file. nullptr, with the errno in error, when name cannot be
    // opened (ENOENT: there is no such file yet).
    virtual std::unique_ptr<FileLock> lockFile(const std::string& name, int& error) = 0;
    // The permission bits a new file gets.
    virtual uint32_t newFileMode() = 0;
};

}  // namespace lex
