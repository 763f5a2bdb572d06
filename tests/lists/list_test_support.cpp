/*
 * Builds list files in memory and on disk, runs program routines against scripted keys, and reads
 * parts of the screen back as text. Entries from sampleEntries go through listFileBytes to
 * writeBytes, which leaves a file the program can find. DirectRun ties a temporary directory, a
 * hooked platform and a program together; its call method turns the exceptions that end a run into
 * strings a test can compare. Work that needs other user rights goes through runInChild, which
 * leaves the test process unchanged.
 */
#include "lists/list_test_support.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lex::test {

std::string atMenu(std::string_view keys) {
    return std::string(kPassStartup) + std::string(keys);
}

std::string repeat(std::string_view keys, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += keys;
    return out;
}

std::vector<uint8_t> listFileBytes(const std::vector<Entry>& entries, uint8_t filler) {
    // The parts add up to the size: 2 + 20 + 20 + 20 * 25 + 20 * 184 + 2 = 4224. There is room for
    // 20 entries and nothing here checks the limit, so callers must keep to it.
    std::vector<uint8_t> bytes(4224, filler);
    bytes[0] = static_cast<uint8_t>(entries.size() & 0xFF);
    bytes[1] = static_cast<uint8_t>(entries.size() >> 8);
    // Unused slots get length 0 whatever the filler, so leftover bytes do not count as words.
    for (size_t i = 0; i < 20; ++i) {
        bytes[2 + i] = 0;
        bytes[22 + i] = 0;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        bytes[2 + i] = static_cast<uint8_t>(e.word.size());
        std::copy(e.word.begin(), e.word.end(), bytes.begin() + 42 + 25 * i);
        if (e.definition.empty()) continue;
        // Three lines of 60 and two line ends of 2 bytes make 184. Lines start at 0, 62 and 124,
        // and the third has no line end.
        bytes[22 + i] = 184;
        uint8_t* d = bytes.data() + 542 + 184 * i;
        std::fill(d, d + 184, ' ');
        for (size_t line = 0; line < 3; ++line) {
            if (line < e.definition.size()) {
                std::copy(e.definition[line].begin(), e.definition[line].end(), d + 62 * line);
            }
            if (line < 2) {
                d[62 * line + 60] = 13;
                d[62 * line + 61] = 10;
            }
        }
    }
    bytes[4222] = 'x';
    bytes[4223] = 'x';
    return bytes;
}

std::vector<Entry> sampleEntries(std::string_view name, int count) {
    std::vector<Entry> entries;
    for (int i = 1; i <= count; ++i) {
        Entry e{std::string(name) + std::to_string(i), {}};
        if (i == 1) e.definition = {"The first word of " + std::string(name) + ".", "", "end"};
        entries.push_back(e);
    }
    return entries;
}

void writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::vector<uint8_t> readBytes(const fs::path& file) {
    // A file that cannot be opened gives an empty result, not an error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
    return names;
}

// Members are built in the order dir_, platform_, program_ and destroyed in reverse, so the
// directory outlives the program using it.
DirectRun::DirectRun() : program_(platform_) {
    platform_.files().changeDirectory(dir_.path());
}

DirectRun::~DirectRun() = default;

void DirectRun::beforeNextWrite(std::function<void(const std::string& name)> action) {
    platform_.hooked.beforeNextWrite = std::move(action);
}

void DirectRun::setListName(std::string_view name) {
    program_.lists.setListName(name);
}

std::string DirectRun::listName() {
    return std::string(reinterpret_cast<const char*>(program_.screen.messages.field(13)), 8);
}

// Keys an earlier call left unread come before the new ones. Exceptions other than these two pass
// through to the test.
std::string DirectRun::call(std::string_view keys, const std::function<void()>& body) {
    platform_.addScript(keys);
    try {
        body();
    } catch (const ScriptExhausted&) {
        return "waiting";
    } catch (const ProgramExit& exit) {
        return "exit " + std::to_string(exit.status);
    }
    return "done";
}

std::string DirectRun::save(std::string_view keys) {
    return call(keys, [this] {
        program_.keyboard.escReturns = 1;
        program_.screen.fillColour = kWhite;
        program_.lists.saveWordList();
    });
}

int runInChild(const std::function<int()>& body, bool asNobody) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int status = 100;
        try {
            if (asNobody) {
                const gid_t group = 65534;
                // The user id goes last, because giving it up first would take away the right to
                // change the groups.
                if (::setgroups(1, &group) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
                    ::_exit(101);
                }
            }
            status = body();
        } catch (...) {
            status = 102;
        }
        ::_exit(status);
    }
    int status = 0;
    // A child ended by a signal has no exit status and gives -1; 101 means the change of user
    // failed and 102 that body threw.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

bool runningAsRoot() {
    return ::geteuid() == 0;
}

std::string bottomLine(const Page& page) {
    return textAt(page, 24, 1, 79);
}

MenuStatus menuStatus(const Page& page) {
    return {textAt(page, 2, 13, 16), textAt(page, 3, 21, 8), textAt(page, 4, 19, 2)};
}

}  // namespace lex::test
