// The page's files: the lists folder is the browser's storage, one record
// per list file (page/list-store.js), read afresh at every look and written
// one file at a time; every other directory is the runtime's in-memory file
// system, which the page makes read-only, so that nothing is saved where it
// would not be kept.
#pragma once

#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/posix/posix_files.h"

namespace lex {

class WebFiles : public Files {
public:
    // listsDir is an absolute path that exists in the in-memory file system
    // (empty there) and is the first current directory.
    explicit WebFiles(const std::string& listsDir);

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
    // Whether the current directory is the lists folder.
    bool inListsFolder();
    // The record name of name when it lies in the lists folder.
    std::optional<std::string> recordName(const std::string& name);

    std::string listsDir_;
    PosixFiles others_;
};

}  // namespace lex
