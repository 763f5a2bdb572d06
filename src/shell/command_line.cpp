/*
 * Reads the arguments from left to right into a CommandLine and neither prints nor exits: the
 * caller acts on the action it gets. The first argument that does not fit ends the reading. Its
 * refusal is a fresh CommandLine, so options read before it are dropped.
 */
#include "shell/command_line.h"

namespace lex {

namespace {

constexpr std::string_view kSpeak = "--speak";
constexpr size_t kMaxLanguageName = 32;

// ASCII ranges only, so the locale has no say and bytes above 127 fail.
bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

CommandLine refuse(std::string problem) {
    CommandLine line;
    line.action = CommandLine::Action::kRefuse;
    line.problem = std::move(problem);
    return line;
}

}  // namespace

bool isSpeechLanguageName(std::string_view name) {
    // Tested first because front() and back() need at least one character.
    if (name.empty() || name.size() > kMaxLanguageName) return false;
    if (name.front() == '-' || name.back() == '-') return false;
    for (const char c : name) {
        if (!isLetterOrDigit(c) && c != '-') return false;
    }
    return true;
}

CommandLine parseCommandLine(std::span<const std::string_view> args) {
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // --help and --version stand alone: whatever comes next is refused.
        if (line.action != CommandLine::Action::kRun) {
            return refuse("unexpected argument '" + std::string(arg) + "'");
        }
        if (arg == "--help" || arg == "--version") {
            // Refuses an option given before, as in --speak --help; the check above refuses what
            // comes after.
            if (i > 0) return refuse("unexpected argument '" + std::string(arg) + "'");
            line.action =
                arg == "--help" ? CommandLine::Action::kHelp : CommandLine::Action::kVersion;
        } else if (arg == "--full-screen") {
            line.fullScreen = true;
        } else if (arg == kSpeak) {
            line.speak = true;
            // The last one wins: --speak=de --speak ends with "en".
            line.speechLanguage = kDefaultSpeechLanguage;
        } else if (arg.starts_with(kSpeak) && arg.size() > kSpeak.size() &&
                   arg[kSpeak.size()] == '=') {
            // --speak= leaves an empty name, which is refused, not taken as the default.
            const std::string_view language = arg.substr(kSpeak.size() + 1);
            if (!isSpeechLanguageName(language)) {
                return refuse("not a language name: '" + std::string(language) +
                              "' (for example --speak=de)");
            }
            line.speak = true;
            line.speechLanguage = language;
        } else {
            return refuse("unexpected argument '" + std::string(arg) + "'");
        }
    }
    return line;
}

}  // namespace lex
