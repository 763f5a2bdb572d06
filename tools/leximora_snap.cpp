// leximora-snap: runs LEXIMORA on the headless backend with a key script and
// writes the shown page as a PNG when the script runs out (or the program
// ends). Lets anyone look at any screen without a display.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/headless/png_writer.h"
#include "platform/headless/script_run.h"
#include "shell/program.h"

namespace {

void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: leximora-snap [--dir DIR] [--keys SCRIPT | --keys-file FILE] "
                 "[--page shown|0|1] [--scale N] [--aspect] --out FILE.png\n"
                 "Keys are written readably, e.g. '{Down}{Enter}abc{F1}{Ctrl-X}'.\n");
}

struct SnapOptions {
    std::string dir = ".";
    std::string script;
    std::string out;
    std::string pageChoice = "shown";
    lex::PngOptions png;
};

// Reads the command line into options; an exit status when the run ends here
// (help, or a usage error already reported).
std::optional<int> parseArguments(int argc, char** argv, SnapOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage(stderr);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--dir") {
            options.dir = value();
        } else if (arg == "--keys") {
            options.script += value();
        } else if (arg == "--keys-file") {
            std::ifstream in(value());
            std::stringstream text;
            text << in.rdbuf();
            options.script += text.str();
        } else if (arg == "--out") {
            options.out = value();
        } else if (arg == "--page") {
            options.pageChoice = value();
        } else if (arg == "--scale") {
            options.png.scale = std::atoi(value().c_str());
        } else if (arg == "--aspect") {
            options.png.aspect43 = true;
        } else if (arg == "--help") {
            usage(stdout);
            return 0;
        } else {
            usage(stderr);
            return 2;
        }
    }
    if (options.out.empty()) {
        usage(stderr);
        return 2;
    }
    return std::nullopt;
}

// Runs the program until it ends or the script runs out; the status it
// ended with, or -1 when the script ran out first.
int runProgram(lex::HeadlessPlatform& platform) {
    auto program = std::make_unique<lex::Program>(platform);
    return lex::runUntilScriptEnds([&] { program->run(); }).value_or(-1);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    SnapOptions options;
    if (const std::optional<int> status = parseArguments(argc, argv, options)) return *status;
    const fs::path outPath = fs::absolute(options.out);
    lex::HeadlessPlatform platform;
    try {
        platform.addScript(options.script);
    } catch (const lex::KeyScriptError& e) {
        std::fprintf(stderr, "leximora-snap: %s\n", e.what());
        return 2;
    }
    if (platform.diskFiles().changeDirectory(options.dir) != 0) {
        std::fprintf(stderr, "leximora-snap: cannot enter %s\n", options.dir.c_str());
        return 1;
    }
    const int status = runProgram(platform);
    const std::string& choice = options.pageChoice;
    const int page = choice == "shown" ? platform.shownPage() : (choice == "1" ? 1 : 0);
    std::string message;
    if (!lex::writePagePng(platform.frame().pages[page], outPath.string(), options.png, &message)) {
        std::fprintf(stderr, "leximora-snap: %s\n", message.c_str());
        return 1;
    }
    if (status >= 0) std::fprintf(stderr, "leximora-snap: program ended with status %d\n", status);
    return 0;
}
