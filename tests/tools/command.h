// Runs a command line in a child process, as a user at a shell would, and
// collects what it printed: for the tests of the list tool, the launcher and
// the installation.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lex::test {

struct CommandResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

struct CommandOptions {
    std::filesystem::path cwd;  // empty: the test's own
    std::string input;          // standard input
    // Variables to set ("" as the value unsets one).
    std::vector<std::pair<std::string, std::string>> environment;
};

// argv[0] is looked up in PATH when it holds no slash.
CommandResult runCommand(const std::vector<std::string>& argv, const CommandOptions& options = {});

// The built list tool with args.
CommandResult runListTool(const std::vector<std::string>& args, const CommandOptions& options = {});

std::string readText(const std::filesystem::path& file);
void writeText(const std::filesystem::path& file, const std::string& text);

}  // namespace lex::test
