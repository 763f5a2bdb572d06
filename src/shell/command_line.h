// The program's command line: --help or --version alone, or any of
// --full-screen, --speak[=LANG] (the words of Spell and Study said aloud)
// and --results[=FILE] with --pupil NAME (the Spell tests' results kept).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace lex {

inline constexpr std::string_view kDefaultSpeechLanguage = "en";

struct CommandLine {
    enum class Action { kRun, kHelp, kVersion, kRefuse };
    Action action = Action::kRun;
    bool fullScreen = false;
    bool speak = false;
    // The voice's language, a name such as "en", "de" or "pt-br".
    std::string speechLanguage{kDefaultSpeechLanguage};
    // Keep a row for every word a Spell test asks, in resultsFile (empty:
    // the default place), with pupil in each row.
    bool keepResults = false;
    std::string resultsFile;
    std::string pupil;
    // For kRefuse: what is wrong, in one line, naming the argument refused.
    std::string problem;
};

// args are the arguments after the program name.
CommandLine parseCommandLine(std::span<const std::string_view> args);

// A language name the voice may be asked for: letters, digits and inner
// hyphens, at most 32 characters. Anything else (a path, say) is refused
// before it reaches the speech library, which reads files by that name.
bool isSpeechLanguageName(std::string_view name);

// A pupil's name as the results may hold it: 1 to 64 bytes, no control
// characters.
bool isPupilName(std::string_view name);

}  // namespace lex
