// leximora-snap: runs LEXIMORA on the headless backend with a key script and
// writes the shown page as a PNG when the script runs out (or the program
// ends). Lets anyone look at any screen without a display.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/headless/png_writer.h"
#include "shell/program.h"

namespace {

void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: leximora-snap [--dir DIR] [--keys SCRIPT | --keys-file FILE] "
                 "[--page shown|0|1] [--scale N] [--aspect] --out FILE.png\n"
                 "Keys are written readably, e.g. '{Down}{Enter}abc{F1}{Ctrl-X}'.\n");
}

}  // namespace

// NOLINTNEXTLINE(readability-function-size): one list of steps, to be split
int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string dir = ".";
    std::string script;
    std::string out;
    std::string pageChoice = "shown";
    lex::PngOptions png;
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
            dir = value();
        } else if (arg == "--keys") {
            script += value();
        } else if (arg == "--keys-file") {
            std::ifstream in(value());
            std::stringstream text;
            text << in.rdbuf();
            script += text.str();
        } else if (arg == "--out") {
            out = value();
        } else if (arg == "--page") {
            pageChoice = value();
        } else if (arg == "--scale") {
            png.scale = std::atoi(value().c_str());
        } else if (arg == "--aspect") {
            png.aspect43 = true;
        } else if (arg == "--help") {
            usage(stdout);
            return 0;
        } else {
            usage(stderr);
            return 2;
        }
    }
    if (out.empty()) {
        usage(stderr);
        return 2;
    }
    const fs::path outPath = fs::absolute(out);
    lex::HeadlessPlatform platform;
    try {
        platform.addScript(script);
    } catch (const lex::KeyScriptError& e) {
        std::fprintf(stderr, "leximora-snap: %s\n", e.what());
        return 2;
    }
    if (platform.files().changeDirectory(dir) != 0) {
        std::fprintf(stderr, "leximora-snap: cannot enter %s\n", dir.c_str());
        return 1;
    }
    int status = -1;
    {
        auto program = std::make_unique<lex::Program>(platform);
        try {
            program->run();
        } catch (const lex::ProgramExit& exit) {
            status = exit.status;
        } catch (const lex::ScriptExhausted&) {
        }
    }
    const int page = pageChoice == "shown" ? platform.shownPage() : (pageChoice == "1" ? 1 : 0);
    std::string message;
    if (!lex::writePagePng(platform.frame().pages[page], outPath.string(), png, &message)) {
        std::fprintf(stderr, "leximora-snap: %s\n", message.c_str());
        return 1;
    }
    if (status >= 0) std::fprintf(stderr, "leximora-snap: program ended with status %d\n", status);
    return 0;
}
