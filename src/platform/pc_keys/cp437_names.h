// The files with their names in the program's characters. The program
// types, shows and compares names in code page 437; the file system names
// files in UTF-8. This layer stands between them: every name handed in is
// made UTF-8, every name handed out is made code page 437, so that a folder
// typed as "../Müller" is entered and a list saved as "É" is named so on
// disk. ASCII names pass byte for byte.
//
// A character the code page lacks is shown as '?'. Such a name cannot be
// turned back, so the layer remembers the real name behind each one it has
// handed out: the entries of the current directory as last listed, and the
// paths of the current and home directory. A name handed back in is the
// real one it stood for; a name that also exists exactly as it reads wins.
#pragma once

#include <map>
#include <string>

#include "platform/files.h"

namespace lex {

class Cp437Names final : public Files {
public:
    explicit Cp437Names(Files& disk) : disk_(disk) {}

    int currentDirectory(std::string& path) override;
    int changeDirectory(const std::string& path) override;
    std::string homeDirectory() override;
    int listNames(std::vector<std::string>& names) override;
    FileStatus status(const std::string& name) override;
    int checkOpen(const std::string& name, OpenCheck how) override;
    FileRead readFile(const std::string& name, size_t limit) override;
    WriteOutcome writeFileSafely(const std::string& name, std::span<const uint8_t> bytes,
                                 uint32_t mode, bool replace) override;
    // The targets are judged by their names in the program's characters.
    int removeStaleTemporaries(const std::function<bool(std::string_view target)>& isOurs) override;
    int removeFile(const std::string& name) override;
    std::unique_ptr<FileLock> lockFile(const std::string& name, int& error) override {
        return disk_.lockFile(diskName(name), error);
    }
    uint32_t newFileMode() override { return disk_.newFileMode(); }

private:
    // The name on disk for a name in the current directory.
    std::string diskName(const std::string& name) const;
    // The path on disk that a path handed out stood for, when it (or the
    // directory it starts with) was one that could not be turned back.
    std::string rememberedPath(const std::string& path) const;
    // The shown form of a path, remembered when it cannot be turned back.
    std::string shownPath(const std::string& path);

    Files& disk_;
    // Shown name -> real name, for the names of the current directory that
    // do not turn back into themselves.
    std::map<std::string, std::string> entries_;
    std::map<std::string, std::string> paths_;
};

}  // namespace lex
