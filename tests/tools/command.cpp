/*
 * Runs a child process with its standard streams tied to files in a temporary directory, then
 * returns its status and output. Files are used instead of pipes, so a child that prints a lot
 * cannot block on a full pipe. runListTool goes the same way after adding the tool's path and a
 * leak checker setting.
 */
#include "tools/command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "support/harness.h"

extern char** environ;

namespace lex::test {

namespace fs = std::filesystem;

std::string readText(const fs::path& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

CommandResult runCommand(const std::vector<std::string>& argv, const CommandOptions& options) {
    TempDir io;
    const fs::path in = io.path() / "in", out = io.path() / "out", err = io.path() / "err";
    writeText(in, options.input);

    // Everything the child needs is made before the fork.
    std::map<std::string, std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // Only the first '=' separates, so "A=b=c" gives A the value "b=c".
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) variables[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [name, value] : options.environment) {
        if (value.empty()) {
            variables.erase(name);
        } else {
            variables[name] = value;
        }
    }
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : variables) envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    // These pointers lead into envStrings, which must not grow or change from here until the exec.
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& s : args) argp.push_back(s.data());
    argp.push_back(nullptr);
    const std::string cwd = options.cwd.string();

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int inFd = open(in.c_str(), O_RDONLY);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // As in a shell, 126 means the set-up failed and 127 that the command could not be
        // executed. _exit keeps the child from running the parent's exit handlers or flushing its
        // copied buffers.
        if (inFd < 0 || outFd < 0 || errFd < 0) _exit(126);
        dup2(inFd, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        // The PATH searched is this process's own; one set in options.environment reaches only the
        // command started.
        execvpe(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        // A signal can interrupt the wait while the child still runs, so EINTR just waits again.
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    CommandResult result;
    // A child killed by signal 9 gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readText(out);
    result.err = readText(err);
    return result;
}

CommandResult runListTool(const std::vector<std::string>& args, const CommandOptions& options) {
    std::vector<std::string> argv{LEXIMORA_LIST_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    // Under the leak checker: fontconfig keeps its font caches to the end of
    // the process (the print command's), which is no leak of the tool's.
    CommandOptions withSuppressions = options;
    // Appended last, so it replaces an LSAN_OPTIONS given by the caller: runCommand lets later
    // entries win.
    withSuppressions.environment.emplace_back(
        "LSAN_OPTIONS", "suppressions=" LEXIMORA_SOURCE_DIR "/tests/tools/lsan.supp");
    return runCommand(argv, withSuppressions);
}

}  // namespace lex::test
