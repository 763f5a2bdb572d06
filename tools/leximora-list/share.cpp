/*
 * Turns list files into what a class can open: one link on standard output, with a QR picture if
 * asked for, or a folder of lists with a JSON index. runShareCommand parses the command line into
 * a ShareOptions, which then goes to link or publish. Both load their input through readNamedList,
 * and the helpers that fail have already printed the reason, so callers only pass on a status.
 * publish reads and checks all its lists before it writes the first one.
 */
#include "share.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files.h"
#include "lists/characters.h"
#include "lists/digest.h"
#include "lists/list_link.h"
#include "lists/list_store.h"
#include "lists/list_text.h"
#include "lists/word_list.h"
#include "qr_code.h"

namespace lex::listtool {

namespace {

namespace fs = std::filesystem;

constexpr int kOk = 0;
// Also the status when an output cannot be written, not just when a list is refused.
constexpr int kBadInput = 1;
constexpr int kUsage = 2;
// 1 << 20 is 1,048,576 bytes, the limit handed to readWholeFile for one list.
constexpr size_t kListReadLimit = 1 << 20;
constexpr const char* kIndexName = "index.json";

void error(const std::string& message) {
    // Safe to print, whatever input bytes the message quotes.
    std::fprintf(stderr, "leximora-list: %s\n", safeToPrint(message).c_str());
}

// Returns the status so that a caller can report and leave in one statement; in
// parseShareArguments the int becomes a filled optional, which means stop.
int usageError(const std::string& message) {
    error(message);
    std::fprintf(stderr, "usage:\n%sTry 'leximora-list --help' for more.\n", kShareUsage);
    return kUsage;
}

// The optionals keep "not given" apart from "given but empty": link tests whether qr is set, not
// whether it has text, to decide if a picture is wanted.
struct ShareOptions {
    std::string command;
    std::vector<std::string> operands;
    std::optional<std::string> base;
    std::optional<std::string> qr;
    std::optional<std::string> output;
    bool force = false;
};

// Reads "--name VALUE" or "--name=VALUE" at argv[i]; false after a usage
// error (reported) when the value is missing.
bool optionValue(int argc, char** argv, int& i, std::string_view name,
                 std::optional<std::string>& value) {
    // For "--base=URL" the name has 6 characters, so '=' is at index 6 and the value starts at 7.
    // "--base=" therefore gives an empty value, not a missing one. In the separate form i is moved
    // on through the reference, so the caller's loop skips the value.
    const std::string arg = argv[i];
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
        arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        return true;
    }
    if (i + 1 >= argc) return false;
    value = argv[++i];
    return true;
}

// Needs argv[1] to exist. nullopt means the command can run; a number is the exit status of an
// error already reported. An option is tied to its command, so "--qr" with publish is refused as
// unknown instead of being ignored.
std::optional<int> parseShareArguments(int argc, char** argv, ShareOptions& options) {
    options.command = argv[1];
    bool optionsEnd = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto is = [&](std::string_view name) {
            // rfind from position 0 can match only at the start, so this is a prefix test. The
            // added "=" keeps "--basement" from passing for "--base".
            return arg == name || arg.rfind(std::string(name) + "=", 0) == 0;
        };
        // After "--" everything is an operand, which lets a file name start with a dash. Before
        // it, even a lone "-" is treated as an option and refused.
        if (optionsEnd || arg.empty() || arg[0] != '-') {
            options.operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--force" || arg == "-f") {
            options.force = true;
        } else if (is("--base") && options.command == "link") {
            if (!optionValue(argc, argv, i, "--base", options.base)) {
                return usageError("--base needs the page's address");
            }
        } else if (is("--qr") && options.command == "link") {
            if (!optionValue(argc, argv, i, "--qr", options.qr)) {
                return usageError("--qr needs a file name ending in .svg or .png");
            }
        } else if ((arg == "-o" || is("--output")) && options.command == "publish") {
            // optionValue looks for '=' right after the name it is given, so it must get the long
            // name for "--output=FOLDER"; "-o" takes its value only from the next argument.
            if (!optionValue(argc, argv, i, arg == "-o" ? "-o" : "--output", options.output)) {
                return usageError(arg + " needs a folder");
            }
        } else {
            return usageError("unknown option '" + arg + "' for " + options.command);
        }
    }
    return std::nullopt;
}

// A page address a browser opens as it is: http or https, printable ASCII
// without blanks, and no fragment of its own (the list's goes there).
bool isPageAddress(std::string_view address) {
    const std::string lower = lowerCase(address);
    const bool scheme = (lower.rfind("http://", 0) == 0 && lower.size() > 7) ||
                        (lower.rfind("https://", 0) == 0 && lower.size() > 8);
    // Bytes above 127 fail whether char is signed or not: as negative numbers they fail the first
    // comparison, as positive ones the second.
    return scheme && std::all_of(address.begin(), address.end(),
                                 [](char c) { return c > ' ' && c < 127 && c != '#'; });
}

// Reads a list file as Load takes it; nullopt after saying why not. The list
// name is the file's name without .DTA.
struct NamedList {
    std::string name;
    std::vector<uint8_t> bytes;
    int words = 0;
};

std::optional<NamedList> readNamedList(const std::string& path) {
    // Only the last part of the path is tested, and before the file is opened, so a bad name is
    // reported even if the file does not exist.
    const std::optional<std::string> name =
        listfs::listFileBase(fs::path(path).filename().string());
    if (!name) {
        error(path +
              ": a list file is named with 1 to 8 characters and .DTA; the name is what "
              "the pupils see");
        return std::nullopt;
    }
    NamedList list;
    list.name = *name;
    std::string why;
    if (!readWholeFile(path, kListReadLimit, list.bytes, why)) {
        error(path + ": " + why);
        return std::nullopt;
    }
    // Refusals are all printed and then end the reading; layout notes are warnings and the list is
    // still used.
    const ListProblems problems = checkListImage(list.bytes);
    for (const std::string& refusal : problems.refusals) error(path + ": " + refusal);
    if (!problems.refusals.empty()) return std::nullopt;
    for (const std::string& note : problems.layout) error(path + ": warning: " + note);
    // The word count is in the first two bytes, low byte first: 0x14 0x01 gives 0x0114, or 276
    // words. Keep this after the check above, since the indexing needs at least two bytes.
    list.words = list.bytes[0] | (list.bytes[1] << 8);
    return list;
}

bool writeQr(const std::string& link, const std::string& target, bool force) {
    const std::string lower = lowerCase(target);
    // The size test comes first so that size() - 4 cannot wrap below zero on a short name. It also
    // asks for a name before the ending: "a.svg" passes, ".svg" alone does not.
    const bool svg = lower.size() > 4 && lower.substr(lower.size() - 4) == ".svg";
    const bool png = lower.size() > 4 && lower.substr(lower.size() - 4) == ".png";
    if (!svg && !png) {
        error(target + ": the QR code is written as FILE.svg or FILE.png");
        return false;
    }
    const std::optional<QrCode> code = qrCodeFor(link);
    if (!code) {
        error("the link has " + std::to_string(link.size()) +
              " characters, more than one QR code holds (" + std::to_string(kQrMaxBytes) + "); " +
              target + " not written");
        return false;
    }
    std::vector<uint8_t> bytes;
    if (svg) {
        const std::string text = qrSvg(*code);
        bytes.assign(text.begin(), text.end());
    } else {
        bytes = qrPng(*code);
    }
    std::string why;
    if (!writeFileSafely(target, bytes, force, why)) {
        error(target + ": " + why);
        return false;
    }
    return true;
}

int link(const ShareOptions& options) {
    if (options.operands.size() != 1) return usageError("link takes one list file");
    // The QR picture is the only file link writes, so without --qr there is nothing to force.
    if (options.force && !options.qr) return usageError("--force is for link with --qr");
    std::string base = LEXIMORA_PAGE_ADDRESS;
    // The built-in address gives way to the environment variable, and that to --base. An empty
    // variable counts as unset, but an empty "--base=" does replace the address and then fails the
    // check below.
    if (const char* fromEnvironment = std::getenv("LEXIMORA_PAGE");
        fromEnvironment && *fromEnvironment) {
        base = fromEnvironment;
    }
    if (options.base) base = *options.base;
    if (!isPageAddress(base)) {
        return usageError("'" + base +
                          "' is no page address: give the http:// or https:// address where "
                          "the page is served, without a #");
    }
    const std::optional<NamedList> list = readNamedList(options.operands[0]);
    if (!list) return kBadInput;
    const std::string text = listLink(base, list->name, list->bytes);
    // Output is buffered, so a full disk may show only at the flush. The link goes out before the
    // QR code is tried: if the picture then fails, the link has still been printed, though the
    // status is 1.
    if (std::printf("%s\n", text.c_str()) < 0 || std::fflush(stdout) != 0) {
        error("cannot write to standard output");
        return kBadInput;
    }
    if (options.qr && !writeQr(text, *options.qr, options.force)) return kBadInput;
    return kOk;
}

// Puts the text in quotes with a backslash before each quote and backslash, so a"b becomes "a\"b".
// Other characters are copied as they are, so the text must hold no control characters.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Publish writes into a folder of its own: a new or empty one, or one that
// holds an index it wrote, so that it never replaces a teacher's own lists.
bool mayPublishInto(const fs::path& folder, bool force) {
    // The calls below take this error code and so report a failure through it instead of throwing.
    std::error_code failed;
    if (!fs::exists(folder, failed)) {
        fs::create_directories(folder, failed);
        if (failed) error(folder.string() + ": cannot be made: " + failed.message());
        return !failed;
    }
    // Tested before force is looked at: --force cannot turn a plain file into a folder.
    if (!fs::is_directory(folder, failed)) {
        error(folder.string() + ": is not a folder");
        return false;
    }
    if (force || fs::exists(folder / kIndexName, failed) || fs::is_empty(folder, failed)) {
        return true;
    }
    error(folder.string() +
          ": holds files but no index.json, so it is not a class folder made by publish; give "
          "a new folder, or --force to write into it all the same");
    return false;
}

int publish(const ShareOptions& options) {
    if (!options.output) return usageError("publish needs -o FOLDER, the class folder");
    if (options.operands.empty()) return usageError("publish takes one or more list files");
    std::vector<NamedList> lists;
    // A bad list does not end the loop, so one run reports the problems of every file; the flag
    // then stops anything from being written.
    bool sound = true;
    for (const std::string& path : options.operands) {
        std::optional<NamedList> list = readNamedList(path);
        if (!list) {
            sound = false;
            continue;
        }
        // Two lists of one name would go to the same file, the second replacing the first, and the
        // index would name that file twice.
        const auto same = [&](const NamedList& other) { return other.name == list->name; };
        if (std::any_of(lists.begin(), lists.end(), same)) {
            error(path + ": a second list named " + list->name + "; each name once");
            sound = false;
            continue;
        }
        lists.push_back(std::move(*list));
    }
    if (!sound) {
        error(*options.output + ": nothing written");
        return kBadInput;
    }
    const fs::path folder = *options.output;
    if (!mayPublishInto(folder, options.force)) return kBadInput;
    // Makes the order in the index independent of the order of the arguments.
    std::sort(lists.begin(), lists.end(),
              [](const NamedList& a, const NamedList& b) { return a.name < b.name; });
    // The lists first, the index last: a page that reads the folder meanwhile
    // finds the old index, and a list that does not match its digest there
    // is taken at a later start.
    std::string index = "{\n  \"format\": 1,\n  \"lists\": [";
    for (size_t i = 0; i < lists.size(); ++i) {
        const NamedList& list = lists[i];
        const std::string file = list.name + ".DTA";
        std::string why;
        // Replacing is always allowed here because mayPublishInto has already decided about the
        // folder. If a write fails, the lists written before it stay and the index is left as it
        // was.
        if (!writeFileSafely(folder / file, list.bytes, true, why)) {
            error((folder / file).string() + ": " + why);
            return kBadInput;
        }
        // The comma goes before each entry but the first, so the array has no trailing one. The
        // digest is taken from the same bytes that were just written. As the index is built from
        // this run's lists alone, a list published earlier and not given again drops out of it,
        // though its file stays.
        index += std::string(i ? "," : "") + "\n    {\"name\": " + jsonString(list.name) +
                 ", \"file\": " + jsonString(file) + ", \"words\": " + std::to_string(list.words) +
                 ", \"sha256\": \"" + sha256Hex(list.bytes) + "\"}";
    }
    index += "\n  ]\n}\n";
    std::string why;
    if (!writeFileSafely(folder / kIndexName, std::vector<uint8_t>(index.begin(), index.end()),
                         true, why)) {
        error((folder / kIndexName).string() + ": " + why);
        return kBadInput;
    }
    std::printf("%s: %zu %s and %s\n", folder.string().c_str(), lists.size(),
                lists.size() == 1 ? "list" : "lists", kIndexName);
    return kOk;
}

}  // namespace

bool isShareCommand(std::string_view command) {
    return command == "link" || command == "publish";
}

// Call only when isShareCommand accepts argv[1]: any command other than "link" is run as publish.
int runShareCommand(int argc, char** argv) {
    ShareOptions options;
    if (const std::optional<int> status = parseShareArguments(argc, argv, options)) return *status;
    return options.command == "link" ? link(options) : publish(options);
}

}  // namespace lex::listtool
