// leximora-list review: the words a pupil missed most often, as a list file.
#include "lists/review.h"

#include <filesystem>
#include <string>
#include <vector>

#include "files.h"
#include "lists/list_store.h"
#include "lists/list_text.h"
#include "lists/word_list.h"
#include "teacher_commands.h"

namespace lex::listtool {

namespace {

namespace fs = std::filesystem;

// A results file grows by a few kilobytes a test.
constexpr size_t kResultsReadLimit = size_t{64} << 20;

// parseReview fills this and reviewCommand reads it. A filter field left unset was not asked for
// on the command line, while output already holds a usable file name before any argument is read.
struct ReviewOptions {
    std::string results;
    ReviewFilter filter;
    std::string output = std::string(kReviewListName) + ".DTA";
    bool force = false;
};

// nullopt when the arguments are sound; else the usage error's status.
std::optional<int> parseReview(const std::vector<std::string>& args, ReviewOptions& options) {
    bool haveResults = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read the
        // value again as an option or a file. The value is taken whatever it looks like: "--pupil
        // --force" asks for a pupil named "--force". Only the separate form is known here;
        // "--pupil=Ann" matches no branch and ends as an unknown option.
        const auto value = [&](std::optional<std::string>& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (arg == "--pupil") {
            if (!value(options.filter.pupil)) return teacherUsageError("--pupil needs a name");
        } else if (arg == "--list") {
            if (!value(options.filter.list)) return teacherUsageError("--list needs a list name");
        } else if (arg == "--since") {
            // The value must be fetched first: the || stops when it is missing, so the date check
            // never dereferences an empty optional.
            if (!value(options.filter.since) || !isReviewDate(*options.filter.since)) {
                return teacherUsageError("--since needs a date such as 2027-01-31");
            }
        } else if (arg == "-o" || arg == "--output") {
            std::optional<std::string> out;
            if (!value(out)) return teacherUsageError(arg + " needs a list file name");
            options.output = *out;
        } else if (arg == "--force" || arg == "-f") {
            options.force = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" or an empty argument is too short for this test and counts as the results
            // file.
            return teacherUsageError("unknown option '" + arg + "' for review");
        } else if (!haveResults) {
            options.results = arg;
            haveResults = true;
        } else {
            return teacherUsageError("review takes one results file");
        }
    }
    // The flag, not an empty name, tells whether a file was given, so an empty argument is still
    // counted as one.
    if (!haveResults) return teacherUsageError("review needs the results file (results.csv)");
    return std::nullopt;
}

}  // namespace

int reviewCommand(const std::vector<std::string>& args) {
    ReviewOptions options;
    if (const std::optional<int> status = parseReview(args, options)) return *status;
    std::vector<uint8_t> bytes;
    std::string why;
    if (!readWholeFile(options.results, kResultsReadLimit, bytes, why)) {
        teacherError(options.results + ": " + why);
        return 1;
    }
    // The view borrows the buffer without copying it, so bytes must stay alive and unchanged
    // during the call.
    const Review review = reviewMissedWords(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        options.filter);
    for (const std::string& e : review.errors) teacherError(options.results + ": " + e);
    if (!review.errors.empty()) return 1;
    // This has to come before the list is built: the error message below quotes the first entry,
    // which needs at least one.
    if (review.entries.empty()) {
        teacherError(options.results + ": no missed word in the results asked for; " +
                     options.output + " not written");
        return 1;
    }
    const Built built = buildWordList(review.entries);
    // All build errors are printed before giving up, and the output file is not touched until the
    // list has built without any.
    for (const SourceError& e : built.errors) {
        teacherError(options.results + ": \"" + review.entries.front().word.text +
                     "\"...: " + e.message);
    }
    if (!built.errors.empty()) {
        teacherError(options.output + ": not written");
        return 1;
    }
    const ListImage image = toImage(built.list);
    if (!writeFileSafely(options.output, std::vector<uint8_t>(image.begin(), image.end()),
                         options.force, why)) {
        teacherError(options.output + ": " + why +
                     (options.force ? "" : " (--force replaces an older review list)"));
        return 1;
    }
    const int kept = static_cast<int>(review.entries.size());
    // With 20 entries out of 57 missed words this prints "20 words missed most often (of 57
    // missed)"; when every missed word was kept, the bracket is left out.
    std::printf("%s: %d %s missed most often", options.output.c_str(), kept,
                kept == 1 ? "word" : "words");
    if (review.missedWords > kept) std::printf(" (of %d missed)", review.missedWords);
    std::printf("\n");
    // The list is already written by now, so an unsuitable name brings only a warning and the
    // status stays 0.
    if (!listfs::listFileBase(fs::path(options.output).filename().string())) {
        teacherError(
            "warning: LEXIMORA lists only files named with 1 to 8 characters and "
            ".DTA; " +
            options.output + " will not appear in its catalogue");
    }
    return 0;
}

}  // namespace lex::listtool
