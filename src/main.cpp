// leximora: the spelling tutor in a window.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix/posix_files.h"
#include "platform/posix/user_data.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/startup_problem.h"
#include "screen/graphics/program_icon.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "shell/results_file.h"

namespace {

// Ends without a newline, because both users, the help text and the refusal in main, put their own
// after it.
constexpr const char* kUsage =
    "usage: leximora [--full-screen] [--speak[=LANG]] [--results[=FILE] [--pupil NAME]]\n"
    "       leximora --help | --version";

// The whole text is one printf format whose single %s takes the usage lines, so a percent sign
// added to it has to be doubled.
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
        "  --results      keep a row for every word of each Spell test in\n"
        "                 $XDG_DATA_HOME/leximora/results.csv (~/.local/share/...)\n"
        "  --results=FILE the same in FILE\n"
        "  --pupil NAME   the name written in each row (with --results)\n"
        "  --help         show this help and exit\n"
        "  --version      show the version and exit\n",
        kUsage);
}

// The folder and the name of the results file; false, with the problem,
// when it cannot be kept there.
bool resultsPlace(const lex::CommandLine& line, std::string& folder, std::string& name,
                  std::string& problem) {
    // An empty resultsFile selects the default place. Only this branch creates folders; one named
    // in the option is passed on as it is.
    if (line.resultsFile.empty()) {
        const std::string data = lex::posix::userDataDirectory();
        if (data.empty()) {
            problem = "no home folder to keep the results in; give --results=FILE";
            return false;
        }
        folder = data + "/leximora";
        name = "results.csv";
        if (const int error = lex::posix::makeDirectories(folder); error != 0) {
            problem = folder + ": " + std::strerror(error);
            return false;
        }
        return true;
    }
    const std::string& file = line.resultsFile;
    const size_t slash = file.rfind('/');
    // Splits at the last slash: "a/b.csv" gives "a" and "b.csv", a bare "b.csv" gives "." and the
    // name. A slash at position 0 needs its own case, since for "/b.csv" substr(0, 0) would leave
    // an empty folder.
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
    name = slash == std::string::npos ? file : file.substr(slash + 1);
    // A path that ends in a slash, such as "out/", leaves an empty name, and "." and ".." are
    // directories.
    if (name.empty() || name == "." || name == "..") {
        problem = "--results=" + file + ": not a file name";
        return false;
    }
    return true;
}

}  // namespace

// Exits with 0 after help or version, 2 for a refused command line and 1 when no platform can be
// made; otherwise the code comes from reportCannotStart or runLeximora. The results file is set up
// before the platform, so a bad place for it ends the run first.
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
    // The results file's folder, open from the start so that a later change
    // of the program's directory does not move it.
    std::optional<lex::PosixFiles> resultsFolder;
    // Declared after the folder it is built on, so it is destroyed first; both stand outside the
    // block below to last until runLeximora returns.
    std::optional<lex::ResultsFile> results;
    if (line.keepResults) {
        std::string folder;
        std::string name;
        std::string problem;
        if (!resultsPlace(line, folder, name, problem)) return lex::reportCannotStart(problem);
        resultsFolder.emplace(folder);
        std::string entered;
        // Fills entered with the folder's path, which the failure message uses because folder
        // itself may be just ".".
        if (const int error = resultsFolder->currentDirectory(entered); error != 0) {
            return lex::reportCannotStart(folder + ": " + std::strerror(error));
        }
        results.emplace(*resultsFolder, name, line.pupil, lex::posix::wallClockNow);
        // The path is built now and held by the callback, since folder, name and entered end with
        // this block. A failure is only reported on stderr; the callback does not stop the
        // program.
        results->onFailure = [path = entered + "/" + name](int error) {
            std::fprintf(stderr, "leximora: %s: the results of this test were not kept: %s\n",
                         path.c_str(), std::strerror(error));
        };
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
    // Without kept results the optional is empty, and a null pointer goes in its place.
    return lex::runLeximora(*platform, results ? &*results : nullptr);
}
