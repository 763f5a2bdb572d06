// The list tool's commands for teachers: review (a list of the words most
// often missed, from the results file of `leximora --results`) and print (a
// PDF of word lists, test sheets and answer keys).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lex::listtool {

// Usage lines of the two commands, for the tool's own usage text.
extern const char* const kTeacherUsage;
extern const char* const kTeacherHelp;

// The exit status when argv[1] names one of these commands; nullopt for
// any other command.
std::optional<int> runTeacherCommand(int argc, char** argv);

// The commands, with the arguments after the command's name.
int reviewCommand(const std::vector<std::string>& args);
int printCommand(const std::vector<std::string>& args);

// Shared by both: a message on standard error, and a usage error (status 2).
void teacherError(const std::string& message);
int teacherUsageError(const std::string& message);

}  // namespace lex::listtool
