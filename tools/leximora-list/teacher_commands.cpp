/*
 * Picks out the review and print commands from the tool's command line and hands each its own
 * arguments. It also holds their usage and help texts and the error printing they share.
 */
#include "teacher_commands.h"

#include <cstdio>
#include <string_view>

#include "lists/characters.h"

namespace lex::listtool {

const char* const kTeacherUsage =
    "       leximora-list review RESULTS.csv [--pupil NAME] [--list NAME] [--since DATE]\n"
    "                            [-o REVIEW.DTA] [--force]\n"
    "       leximora-list print LIST.DTA... -o FILE.pdf [--paper a4|letter] [--font NAME]\n";

const char* const kTeacherHelp =
    "  review RESULTS.csv   make a list of the words missed most often (at most\n"
    "                       20) from the results of leximora --results; REVIEW.DTA\n"
    "                       unless -o names another list file\n"
    "  print LIST.DTA...    write a PDF with, for each list, the words with their\n"
    "                       definitions, a test sheet and its answer key\n";

void teacherError(const std::string& message) {
    // Safe to print, whatever input bytes the message quotes.
    std::fprintf(stderr, "leximora-list: %s\n", safeToPrint(message).c_str());
}

// Returns the status so that a command can report and leave in one statement.
int teacherUsageError(const std::string& message) {
    teacherError(message);
    std::fprintf(stderr, "usage:\n%sTry 'leximora-list --help' for more.\n", kTeacherUsage);
    return 2;
}

std::optional<int> runTeacherCommand(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    const std::string_view command = argv[1];
    // nullopt, unlike a status, tells the caller that nothing was run or printed.
    if (command != "review" && command != "print") return std::nullopt;
    // Drops the program and command names; with argc 2 the range is empty and the command itself
    // reports what is missing.
    const std::vector<std::string> args(argv + 2, argv + argc);
    return command == "review" ? reviewCommand(args) : printCommand(args);
}

}  // namespace lex::listtool
