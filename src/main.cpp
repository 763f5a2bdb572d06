// leximora: the spelling tutor in a window.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/sdl/sdl_platform.h"
#include "shell/program.h"

namespace {

constexpr const char* kUsage = "usage: leximora [--full-screen | --help | --version]";

void printHelp() {
    std::printf(
        "%s\n\n"
        "LEXIMORA is a full-screen spelling tutor. Type word lists of one to twenty\n"
        "words with definitions, study them, and be tested on their spelling.\n"
        "It works on the list files (*.DTA) of the current directory.\n\n"
        "Keys: the arrow keys and Enter at the main menu; Esc goes back; Ctrl-X ends\n"
        "the program from anywhere; F11 toggles full screen.\n\n"
        "  --full-screen  start full screen\n"
        "  --help         show this help and exit\n"
        "  --version      show the version and exit\n",
        kUsage);
}

}  // namespace

int main(int argc, char** argv) {
    // One option at most: any further argument is the one refused.
    bool fullScreen = false;
    if (argc > 2 ||
        (argc == 2 && std::strcmp(argv[1], "--help") != 0 &&
         std::strcmp(argv[1], "--version") != 0 && std::strcmp(argv[1], "--full-screen") != 0)) {
        std::fprintf(stderr, "leximora: unexpected argument '%s'\n%s\n", argv[argc > 2 ? 2 : 1],
                     kUsage);
        return 2;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        printHelp();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("leximora %s\n", LEXIMORA_VERSION);
        return 0;
    }
    if (argc == 2) fullScreen = true;
    std::string error;
    std::unique_ptr<lex::Platform> platform = lex::makeSdlPlatform(&error, fullScreen);
    if (!platform) {
        std::fprintf(stderr, "leximora: %s\n", error.c_str());
        return 1;
    }
    return lex::runLeximora(*platform);
}
