/*
 * Turns the arguments into one CommandLine in a single pass from left to right. Each option sets
 * its fields in line, and a repeated option replaces the earlier value. The first argument that
 * fails ends the pass through refuse, whose result carries none of the options read so far. Names
 * are checked before they are stored.
 */
#include "shell/command_line.h"

namespace lex {

namespace {

constexpr std::string_view kSpeak = "--speak";
constexpr size_t kMaxLanguageName = 32;
constexpr std::string_view kResults = "--results";
constexpr std::string_view kPupil = "--pupil";
constexpr size_t kMaxPupilName = 64;
constexpr unsigned char kDelete = 0x7F;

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

// "pt-br" passes; "-de", "de-" and a path such as "../de" do not, since a dot or slash is neither
// letter, digit nor hyphen.
bool isSpeechLanguageName(std::string_view name) {
    if (name.empty() || name.size() > kMaxLanguageName) return false;
    if (name.front() == '-' || name.back() == '-') return false;
    for (const char c : name) {
        if (!isLetterOrDigit(c) && c != '-') return false;
    }
    return true;
}

bool isPupilName(std::string_view name) {
    if (name.empty() || name.size() > kMaxPupilName) return false;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test below as
        // control characters; the cast lets UTF-8 names through.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || byte == kDelete) return false;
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
            // Catches an option that came before; the check at the top of the loop catches
            // whatever follows.
            if (i > 0) return refuse("unexpected argument '" + std::string(arg) + "'");
            line.action =
                arg == "--help" ? CommandLine::Action::kHelp : CommandLine::Action::kVersion;
        } else if (arg == "--full-screen") {
            line.fullScreen = true;
        } else if (arg == kSpeak) {
            line.speak = true;
            // Set again rather than left alone, so that --speak after --speak=de goes back to
            // "en".
            line.speechLanguage = kDefaultSpeechLanguage;
        } else if (arg.starts_with(kSpeak) && arg.size() > kSpeak.size() &&
                   arg[kSpeak.size()] == '=') {
            const std::string_view language = arg.substr(kSpeak.size() + 1);
            if (!isSpeechLanguageName(language)) {
                return refuse("not a language name: '" + std::string(language) +
                              "' (for example --speak=de)");
            }
            line.speak = true;
            line.speechLanguage = language;
        } else if (arg == kResults) {
            line.keepResults = true;
            line.resultsFile.clear();
        } else if (arg.starts_with(kResults) && arg.size() > kResults.size() &&
                   arg[kResults.size()] == '=') {
            line.keepResults = true;
            line.resultsFile = arg.substr(kResults.size() + 1);
            // An empty resultsFile stands for the default place, so without this --results= would
            // pass for plain --results.
            if (line.resultsFile.empty()) return refuse("--results= needs a file name");
        } else if (arg == kPupil || (arg.starts_with(kPupil) && arg.size() > kPupil.size() &&
                                     arg[kPupil.size()] == '=')) {
            std::string_view name;
            if (arg == kPupil) {
                if (i + 1 >= args.size()) return refuse("--pupil needs a name");
                // Takes the next argument whatever it looks like, and moves i past it so that the
                // loop does not read it as an option.
                name = args[++i];
            } else {
                name = arg.substr(kPupil.size() + 1);
            }
            if (!isPupilName(name)) {
                return refuse("not a pupil's name: '" + std::string(name) +
                              "' (1 to 64 characters)");
            }
            line.pupil = name;
        } else {
            return refuse("unexpected argument '" + std::string(arg) + "'");
        }
    }
    // A name with nowhere to keep it would make the user think it is kept.
    if (!line.pupil.empty() && !line.keepResults && line.action == CommandLine::Action::kRun) {
        // Tested after the loop, so --pupil may stand before or after --results.
        return refuse("--pupil names the results kept with --results; give --results too");
    }
    return line;
}

}  // namespace lex
