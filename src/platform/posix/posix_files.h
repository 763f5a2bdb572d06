// Files on a POSIX system: the current directory is an open directory
// descriptor, and every name is resolved against it with the *at calls.
#pragma once

#include <time.h>

#include <string>

#include "platform/files.h"

namespace lex {

class PosixFiles : public Files {
public:
    // Starts in the process's working directory, as it is now.
    PosixFiles();
    // Starts in directory (when it cannot be entered, in no directory at all:
    // every operation then fails with ENOENT).
    explicit PosixFiles(const std::string& directory);
    ~PosixFiles() override;
    PosixFiles(const PosixFiles&) = delete;
    PosixFiles& operator=(const PosixFiles&) = delete;

    int currentDirectory(std::string& path) override;
    int changeDirectory(const std::string& path) override;
    std::string homeDirectory() override;
    int listNames(std::vector<std::string>& names) override;
    FileStatus status(const std::string& name) override;
    int checkOpen(const std::string& name, OpenCheck how) override;
    FileRead readFile(const std::string& name, size_t limit) override;
    WriteOutcome writeFileSafely(const std::string& name, std::span<const uint8_t> bytes,
                                 uint32_t mode, bool replace) override;
    int removeStaleTemporaries(const std::function<bool(std::string_view target)>& isOurs) override;
    int removeFile(const std::string& name) override;
    std::unique_ptr<FileLock> lockFile(const std::string& name, int& error) override;
    uint32_t newFileMode() override;

private:
    // 0 while the current directory exists, ENOENT once it has been removed.
    int checkPresent() const;
    int dirFd_ = -1;
    // The path it was entered by, for systems that cannot name an open
    // directory.
    std::string path_;
    // Temporary files older than this object were left by writers before it.
    struct timespec madeAt_ {};
};

}  // namespace lex
