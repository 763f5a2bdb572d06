// Helpers for the list-file tests: list files built byte by byte from the
// file layout, the menu keys of the list processes, a program whose routines
// a test calls directly, and child processes for limits and permissions.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "shell/program.h"
#include "support/harness.h"
#include "support/menu_keys.h"
#include "support/startup_keys.h"

namespace lex::test {

namespace fs = std::filesystem;

// Keys from a fresh start to each process (the menu opens on Build).
std::string atMenu(std::string_view keys);
inline const std::string kLoad = chooseItem(MenuItem::Load);
inline const std::string kChangeDirectory = chooseItem(MenuItem::ChangeDirectory);
inline const std::string kDelete = chooseItem(MenuItem::Delete);
inline const std::string kQuitFromMenu = chooseItemFromAnywhere(MenuItem::Quit);
std::string repeat(std::string_view keys, int times);

// One entry of a list file: its word and, when not empty, a definition of up
// to three 60-character lines.
struct Entry {
    std::string word;
    std::vector<std::string> definition;
};

// The 4224 bytes of a list file, laid out field by field: count at 0,
// word lengths at 2, definition lengths at 22, 25-byte words from 42,
// 184-byte definitions from 542, "xx" at 4222. Unused bytes are `filler`.
std::vector<uint8_t> listFileBytes(const std::vector<Entry>& entries, uint8_t filler = ' ');
// A list of `count` words "NAME1", "NAME2"... with a definition on the first.
std::vector<Entry> sampleEntries(std::string_view name, int count);

void writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readBytes(const fs::path& file);
// The names in a directory (every kind of entry).
std::set<std::string> namesIn(const fs::path& dir);

// The headless platform's real files, with a moment a test can step into:
// just before the next safe write (after the save's own checks), as another
// program could.
class FilesWithHook : public Files {
public:
    explicit FilesWithHook(Files& real) : real_(real) {}
    // Runs once, then is cleared.
    std::function<void(const std::string& name)> beforeNextWrite;

    int currentDirectory(std::string& path) override { return real_.currentDirectory(path); }
    int changeDirectory(const std::string& path) override { return real_.changeDirectory(path); }
    std::string homeDirectory() override { return real_.homeDirectory(); }
    int listNames(std::vector<std::string>& names) override { return real_.listNames(names); }
    FileStatus status(const std::string& name) override { return real_.status(name); }
    int checkOpen(const std::string& name, OpenCheck how) override {
        return real_.checkOpen(name, how);
    }
    FileRead readFile(const std::string& name, size_t limit) override {
        return real_.readFile(name, limit);
    }
    WriteOutcome writeFileSafely(const std::string& name, std::span<const uint8_t> bytes,
                                 uint32_t mode, bool replace) override {
        if (const auto hook = std::exchange(beforeNextWrite, nullptr)) hook(name);
        return real_.writeFileSafely(name, bytes, mode, replace);
    }
    int removeStaleTemporaries(
        const std::function<bool(std::string_view target)>& isOurs) override {
        return real_.removeStaleTemporaries(isOurs);
    }
    int removeFile(const std::string& name) override { return real_.removeFile(name); }
    std::unique_ptr<FileLock> lockFile(const std::string& name, int& error) override {
        return real_.lockFile(name, error);
    }
    uint32_t newFileMode() override { return real_.newFileMode(); }

private:
    Files& real_;
};

class HookedPlatform : public HeadlessPlatform {
public:
    Files& files() override { return hooked; }
    FilesWithHook hooked{HeadlessPlatform::files()};
};

// A program whose current directory starts in a fresh temporary directory;
// tests call its routines directly.
class DirectRun {
public:
    DirectRun();
    ~DirectRun();
    DirectRun(const DirectRun&) = delete;
    DirectRun& operator=(const DirectRun&) = delete;

    const fs::path& dir() const { return dir_.path(); }
    Program& program() { return program_; }
    HeadlessPlatform& platform() { return platform_; }
    // Runs action (once) just before the next safe write of a file.
    void beforeNextWrite(std::function<void(const std::string& name)> action);
    const Page& shownPage() { return platform_.frame().pages[platform_.shownPage()]; }
    // Makes path the program's current directory, as if it had changed there.
    void enter(const fs::path& path) { platform_.files().changeDirectory(path); }
    fs::path currentDirectory() { return currentDirectoryOf(platform_); }

    // Sets listName (padded to 8 with blanks).
    void setListName(std::string_view name);
    std::string listName();
    // Runs body with keys added to the script. Returns "done" when body
    // returned, "waiting" when it asked for a key the script did not have,
    // or "exit N" when the program ended.
    std::string call(std::string_view keys, const std::function<void()>& body);
    // Saves the current list as a Build would: escReturns armed, a white
    // bottom line.
    std::string save(std::string_view keys);

private:
    TempDir dir_;
    HookedPlatform platform_;
    Program program_;
};

// Runs body in a child process, as the unprivileged user nobody when asked.
// Returns the child's exit status (body's result), or -1 when it died.
int runInChild(const std::function<int()>& body, bool asNobody);
bool runningAsRoot();

// The text of the bottom line (row 24, columns 1-79).
std::string bottomLine(const Page& page);
// The three status-panel fields of the main menu.
struct MenuStatus {
    std::string directory;
    std::string listName;
    std::string wordCount;
};
MenuStatus menuStatus(const Page& page);

}  // namespace lex::test
