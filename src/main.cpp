// leximora: the spelling tutor in a window.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/startup_problem.h"
#include "screen/graphics/program_icon.h"
#include "shell/command_line.h"
#include "shell/program.h"

namespace {

constexpr const char* kUsage =
    "usage: leximora [--full-screen] [--speak[=LANG]] | --help | --version";

void printHelp() {
    std::printf(
        "%s\n\n"
        "LEXIMORA is a full-screen spelling tutor. Type word lists of one to twenty\n"
        "words with definitions, study them, and be tested on their spelling.\n"
        "It works on the list files (*.DTA) of the current directory.\n\n"
        "Keys: the arrow keys and Enter at the main menu; Esc goes back; Ctrl-X ends\n"
        "the program from anywhere; F11 toggles full screen.\n\n"
        "  --full-screen  start full screen\n"
        "  --speak        say each word aloud in Spell and Study (English)\n"
        "  --speak=LANG   the same in another language, e.g. --speak=de or --speak=fr\n"
        "  --help         show this help and exit\n"
        "  --version      show the version and exit\n",
        kUsage);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const lex::CommandLine line = lex::parseCommandLine(args);
    switch (line.action) {
        case lex::CommandLine::Action::kHelp:
            printHelp();
            return 0;
        case lex::CommandLine::Action::kVersion:
            std::printf("leximora %s\n", LEXIMORA_VERSION);
            return 0;
        case lex::CommandLine::Action::kRefuse:
            std::fprintf(stderr, "leximora: %s\n%s\n", line.problem.c_str(), kUsage);
            return 2;
        case lex::CommandLine::Action::kRun:
            break;
    }
    // The launcher found the lists folder unusable (tools/run-leximora.sh).
    if (const char* reason = std::getenv("LEXIMORA_CANNOT_START"); reason && *reason) {
        return lex::reportCannotStart(reason);
    }
    std::string error;
    lex::SdlOptions options;
    options.icon = lex::drawProgramIcon();
    options.fullScreen = line.fullScreen;
    options.applicationId = LEXIMORA_APP_ID;
    if (line.speak) options.speechLanguage = line.speechLanguage;
    std::unique_ptr<lex::Platform> platform = lex::makeSdlPlatform(&error, options);
    if (!platform) {
        std::fprintf(stderr, "leximora: %s\n", error.c_str());
        return 1;
    }
    return lex::runLeximora(*platform);
}
