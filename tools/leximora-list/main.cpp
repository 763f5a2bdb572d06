// leximora-list: shows, checks, exports and imports LEXIMORA list files with
// the program's own record code, so that a list made here loads in the
// program exactly as one saved there.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files.h"
#include "lists/characters.h"
#include "lists/list_import.h"
#include "lists/list_store.h"
#include "lists/list_text.h"
#include "lists/separated.h"
#include "lists/word_list.h"
#include "share.h"
#include "teacher_commands.h"

namespace {

namespace fs = std::filesystem;
using namespace lex;
using namespace lex::listtool;

// Runs one command per call and turns its outcome into the exit status. The command line is
// offered first to the share commands, then to the teacher commands; what neither takes is read
// into Options by parseArguments and judged by checkCommand, and only then does show, check,
// export or import open a file. The parsing steps return an empty optional to go on and a status
// to stop. List bytes pass checkListImage before they are decoded, and a list made by import is
// checked the same way before it is written. Results go to standard output or through
// writeFileSafely; error() writes to standard error.
constexpr int kOk = 0;
constexpr int kBadInput = 1;
constexpr int kUsage = 2;

// A list file is 4224 bytes; reading a little more shows a long one.
constexpr size_t kListReadLimit = 1 << 20;

// Printed both by --help and after a usage error, so a changed option needs changing here as well
// as in the help below.
constexpr const char* kUsageText =
    "usage: leximora-list show FILE.DTA\n"
    "       leximora-list check FILE.DTA...\n"
    "       leximora-list export [--csv | --tsv] [--separator SEP] [-o OUT [--force]] FILE.DTA\n"
    "       leximora-list import [--csv | --tsv] [--separator SEP] [--ascii] [--force]\n"
    "                            TEXT NAME.DTA\n"
    "       leximora-list link [--base URL] [--qr FILE.svg|FILE.png [--force]] FILE.DTA\n"
    "       leximora-list publish [--force] -o FOLDER FILE.DTA...\n"
    "       leximora-list --help | --version\n";

// Passed to printf as an argument, not as the format, so a percent sign here would need no
// doubling. The page address is joined in by the compiler, which works only while that macro is a
// string literal. The \x bytes are the UTF-8 forms of an accented e, a sharp s and an opening
// quotation mark.
constexpr const char* kHelpText =
    "Shows, checks, exports and imports LEXIMORA word-list files (*.DTA).\n"
    "\n"
    "  show FILE.DTA        print the words and definitions\n"
    "  check FILE.DTA...    say what is wrong with each file; exit 0 only when\n"
    "                       every file is sound\n"
    "  export FILE.DTA      write the list as text (or CSV with --csv, tab-separated\n"
    "                       with --tsv) to standard output, or to OUT with -o\n"
    "  import TEXT NAME.DTA make a list file from text, or from a spreadsheet's\n"
    "                       CSV (--csv, or a TEXT ending in .csv, .tsv or .tab,\n"
    "                       or whose lines are all records with a separator);\n"
    "                       TEXT - reads standard input\n"
    "  link FILE.DTA        print a link to the browser page that carries the list;\n"
    "                       --qr writes its QR code too (SVG or PNG)\n"
    "  publish FILE.DTA...  write the class folder FOLDER: the lists and index.json\n"
    "\n"
    "  --csv        word and definition in two fields, the separator found in\n"
    "               the file: a tab, else ';' or ',' (whichever comes first)\n"
    "  --tsv        tab-separated fields\n"
    "  --separator SEP  the separator: , or ; or tab\n"
    "  --ascii      import: turn letters such as \xc3\xa9 \xc3\x9f \xe2\x80\x9c into plain e ss "
    "\"\n"
    "  -o, --output OUT  where export writes (- for standard output); never a\n"
    "               list file\n"
    "  --base URL   link: the page's address (else $LEXIMORA_PAGE, else\n"
    "               " LEXIMORA_PAGE_ADDRESS
    ")\n"
    "  --qr FILE    link: write the link's QR code to FILE.svg or FILE.png\n"
    "  --force      replace a file that exists\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Text format: entries separated by empty lines; the first line of an entry\n"
    "is the word, the lines below it its definition (three lines of 60\n"
    "characters at most, wrapped at blanks). See leximora-list(1).\n"
    "\n"
    "Exit status: 0 done, 1 bad input or a file that is not sound, 2 usage.\n";

// A file name as the messages show it: safe to print, and cut where it
// would no longer fit a line.
constexpr size_t kShownNameCharacters = 60;
// For display only: file calls must get the path itself, since the result may be cut or altered.
std::string shown(const std::string& name) {
    return safeToPrint(name, kShownNameCharacters);
}

// Every message is safe to print, whatever input bytes it quotes.
void error(const std::string& message) {
    // The message is an argument to %s, so a percent sign in a file name is not taken as a
    // conversion.
    std::fprintf(stderr, "leximora-list: %s\n", safeToPrint(message).c_str());
}

// Returns the status, so a caller can report and leave in one statement. In the functions that
// return optional<int>, that value means stop.
int usageError(const std::string& message) {
    error(message);
    std::fprintf(stderr, "%sTry 'leximora-list --help' for more.\n", kUsageText);
    return kUsage;
}

// Filled by parseArguments and read-only afterwards: checkCommand and the commands take it by
// const reference.
struct Options {
    std::string command;
    // What follows the command, in order. For import the first is the text and the second the list
    // file to make, so the order matters.
    std::vector<std::string> operands;
    bool csv = false;
    bool tsv = false;
    bool ascii = false;
    bool force = false;
    // Holds a value only after --separator. --csv and --tsv stay separate flags, because export
    // and import draw different defaults from them.
    std::optional<char> separator;
    // Both no value and "-" mean standard output, so code that opens a file must rule out the two.
    std::optional<std::string> output;
};

// Only the tail of name is put in lower case, so end must be given in lower case: "ANIMALS.DTA"
// matches ".dta" but would not match ".DTA". The size test comes first because for a name shorter
// than end the subtraction would wrap round and substr would throw.
bool endsWith(std::string_view name, std::string_view end) {
    return name.size() >= end.size() && lowerCase(name.substr(name.size() - end.size())) == end;
}

// Refuses text that is not UTF-8, saying what it probably is and how to
// convert it; true when the text may be read.
bool isUtf8Text(const std::string& path, std::string_view text) {
    // Standard input has no name to put into the iconv command, so the advice shows FILE in its
    // place.
    const std::string name = path == "-" ? "FILE" : shown(path);
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
        error(shown(path) +
              ": is UTF-16 text (\"Unicode text\"); save it as UTF-8 or convert it: iconv "
              "-f UTF-16 -t UTF-8 " +
              name + " > converted.txt");
        return false;
    }
    const size_t bad = firstNonUtf8(text);
    if (bad == std::string_view::npos) return true;
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + bad, '\n'));
    char byte[8];
    // The cast matters where char is signed: byte E9 would otherwise widen to a negative int and
    // print as FFFFFFE9, cut short by the buffer. As it is, "0xE9" and its end mark take five of
    // the eight bytes.
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<uint8_t>(text[bad]));
    error(shown(path) + ":" + std::to_string(line) + ": is not UTF-8 text (byte " + byte +
          "); a file saved as Windows-1252 (Latin-1) can be converted with: iconv -f "
          "WINDOWS-1252 -t UTF-8 " +
          name + " > converted.txt");
    return false;
}

// Applies --ascii to the words and definitions read; returns how many
// characters changed.
int toPlainCharacters(Source& source) {
    int changed = 0;
    for (SourceEntry& entry : source.entries) {
        // Changes the text in place, so the caller's source holds the plain characters afterwards.
        changed += transliterateToAscii(entry.word.text);
        for (SourceLine& line : entry.definition) changed += transliterateToAscii(line.text);
    }
    return changed;
}

bool writeOut(const std::string& text) {
    // The flush is part of the test: standard output is buffered, so a full disk may show only
    // when the buffer is written out. Without it the command could report success for lost output.
    const bool ok =
        std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    if (!ok) error("cannot write to standard output");
    return ok;
}

// Reads and checks a list file; nullopt (after saying why) when the program
// would refuse it. Layout problems are warnings here.
std::optional<WordList> readList(const std::string& path, bool warn) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!readWholeFile(path, kListReadLimit, bytes, why)) {
        error(shown(path) + ": " + why);
        return std::nullopt;
    }
    // Refusals stop the reading; layout notes leave the list usable and are only passed on as
    // warnings.
    const ListProblems problems = checkListImage(bytes);
    for (const std::string& refusal : problems.refusals) error(shown(path) + ": " + refusal);
    if (!problems.refusals.empty()) return std::nullopt;
    if (warn) {
        for (const std::string& note : problems.layout) error(shown(path) + ": warning: " + note);
    }
    ListImage image{};
    // The copy has no bound of its own. It relies on a file of the wrong length being among the
    // refusals, which have already returned.
    std::copy(bytes.begin(), bytes.end(), image.begin());
    return fromImage(image);
}

int show(const Options& options) {
    const std::string& path = options.operands[0];
    // Warnings go to standard error, so they do not mix with a listing sent to a file or a pipe.
    const std::optional<WordList> list = readList(path, true);
    if (!list) return kBadInput;
    std::string out = shown(fs::path(path).filename().string()) + ": " +
                      std::to_string(list->wordCount) +
                      (list->wordCount == 1 ? " word\n" : " words\n");
    for (int i = 0; i < list->wordCount; ++i) {
        char number[8];
        // Two columns keep the words aligned: entry 9 gets " 9. " and entry 10 gets "10. ".
        std::snprintf(number, sizeof number, "%2d. ", i + 1);
        std::string word(list->words[i].begin(), list->words[i].begin() + list->wordLengths[i]);
        out += number + encodeRow(word) + "\n";
        // The stored length comes from the file, so it is capped at the field's size before
        // drawnRows reads that many bytes.
        const int length = std::min<int>(list->definitionLengths[i], kDefinitionFieldBytes);
        const std::vector<std::string> rows = drawnRows(list->definitions[i].data(), length);
        // A length of zero and a length that draws no rows get different remarks, so an entry
        // holding only blanks can be told from one never filled in.
        if (length == 0) out += "      (no definition)\n";
        if (length > 0 && rows.empty()) out += "      (blank definition)\n";
        for (const std::string& row : rows) {
            // An empty row becomes a bare newline rather than an indent with nothing after it.
            out += (row.empty() ? std::string() : "      " + encodeRow(row)) + "\n";
        }
    }
    return writeOut(out) ? kOk : kBadInput;
}

// Goes through the whole list of files even after a bad one, and only remembers that something
// failed. Verdicts are gathered and written to standard output at the end, while a file that could
// not be read is reported on standard error at once.
int check(const Options& options) {
    bool allSound = true;
    std::string out;
    for (const std::string& path : options.operands) {
        std::vector<uint8_t> bytes;
        std::string why;
        if (!readWholeFile(path, kListReadLimit, bytes, why)) {
            // rfind from position 0 tests for a prefix. A reason that starts with "is " reads on
            // as a verdict about the file, so it joins the report with the right length added. The
            // choice hangs on the wording readWholeFile uses: rewording it there moves the message
            // to standard error.
            if (why.rfind("is ", 0) == 0) {
                out += shown(path) + ": refused: " + why + ", not " +
                       std::to_string(kListFileBytes) + "\n";
            } else {
                error(shown(path) + ": " + why);
            }
            allSound = false;
            continue;
        }
        const ListProblems problems = checkListImage(bytes);
        for (const std::string& refusal : problems.refusals) {
            out += shown(path) + ": refused: " + refusal + "\n";
        }
        for (const std::string& note : problems.layout) {
            out += shown(path) + ": not as the editor stores it: " + note + "\n";
        }
        // The program never reads the trailer but always writes "xx": any
        // other says the file was made or changed elsewhere.
        bool trailerWritten = true;
        // The refusals are tested first because the two indexes exist only in a file of full
        // length.
        if (problems.refusals.empty() &&
            (bytes[kListFileBytes - 2] != 'x' || bytes[kListFileBytes - 1] != 'x')) {
            const std::string trailer(bytes.end() - 2, bytes.end());
            out += shown(path) + ": not as LEXIMORA writes it: the trailer is \"" +
                   encodeRow(trailer) + "\", not \"xx\"\n";
            trailerWritten = false;
        }
        if (problems.refusals.empty() && problems.layout.empty() && trailerWritten) {
            // The count is stored low byte first: the bytes 12 and 0 give 12 | (0 << 8) = 12.
            const int count = bytes[0] | (bytes[1] << 8);
            out += shown(path) + ": sound, " + std::to_string(count) +
                   (count == 1 ? " word\n" : " words\n");
        } else {
            allSound = false;
        }
    }
    // A report that could not be written gives status 1 even when the files are sound, as a script
    // would otherwise take silence for success.
    if (!writeOut(out)) return kBadInput;
    return allSound ? kOk : kBadInput;
}

// Export writes text, so it never goes over a list: not over the list being
// exported, not over any file named *.DTA (which the program would offer as
// a list), not over a file that holds a list, whatever --force says.
bool mayExportTo(const std::string& output, const std::string& input) {
    std::error_code failed;
    // equivalent compares the files and not the spelling of the names, so a link or another path
    // to the same list is caught. With the error code passed, a failed lookup counts as "not the
    // same" instead of throwing.
    if (fs::exists(output, failed) && fs::equivalent(output, input, failed)) {
        error(shown(output) +
              ": is the list being exported; export writes text, give another name");
        return false;
    }
    // Goes by the name alone, so it also stops a target that does not exist yet.
    if (endsWith(output, ".dta")) {
        error(shown(output) +
              ": is the name of a list file; export writes text, give a name such as "
              "list.txt");
        return false;
    }
    std::vector<uint8_t> bytes;
    std::string why;
    // The type is tested first so that a pipe or a device is not opened and read here. A file that
    // cannot be read, or is over the limit, does not count as a list and is left for
    // writeFileSafely to deal with.
    if (fs::is_regular_file(output, failed) && readWholeFile(output, kListReadLimit, bytes, why) &&
        isLoadable(bytes)) {
        error(shown(output) + ": holds a word list; export does not write text over a list file");
        return false;
    }
    return true;
}

int exportList(const Options& options) {
    const std::string& path = options.operands[0];
    const std::optional<WordList> list = readList(path, true);
    if (!list) return kBadInput;
    // Runs before any text is made, and is skipped for standard output, where there is no file to
    // protect.
    if (options.output && *options.output != "-" && !mayExportTo(*options.output, path)) {
        return kBadInput;
    }
    std::vector<std::string> notes;
    std::optional<char> separator = options.separator;
    // An explicit --separator wins over the defaults: --csv with --separator ";" writes
    // semicolons, --csv alone writes commas. With none of the three options the plain text format
    // is used.
    if (!separator && options.csv) separator = ',';
    if (!separator && options.tsv) separator = '\t';
    const std::string text = separator
                                 ? writeSeparated(*list, *separator, notes)
                                 : writeText(*list, fs::path(path).filename().string(), notes);
    // Notes do not change the exit status: the export goes ahead and can still end with 0.
    for (const std::string& note : notes) error(shown(path) + ": warning: " + note);
    if (!options.output || *options.output == "-") return writeOut(text) ? kOk : kBadInput;
    std::string why;
    if (!writeFileSafely(*options.output, std::vector<uint8_t>(text.begin(), text.end()),
                         options.force, why)) {
        error(shown(*options.output) + ": " + why);
        return kBadInput;
    }
    return kOk;
}

// The entries of the file import reads, its notes said; nullopt when it is
// no text to read (after saying why).
std::optional<Source> readImportSource(const Options& options, const std::string& sourcePath,
                                       const std::string& target) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!readWholeFile(sourcePath, kTextReadLimit, bytes, why)) {
        error(shown(sourcePath) + ": " + why);
        return std::nullopt;
    }
    // A view into bytes, not a copy, so bytes must stay alive and unchanged until readSource is
    // done.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Asked before the UTF-8 test, so that a file recognised here gets this message and not one
    // about a stray byte.
    if (const std::optional<std::string> spreadsheet = spreadsheetProblem(text)) {
        error(shown(sourcePath) + ": " + *spreadsheet);
        error(shown(target) + ": not written");
        return std::nullopt;
    }
    if (!isUtf8Text(sourcePath, text)) {
        error(shown(target) + ": not written");
        return std::nullopt;
    }
    ImportChoice choice;
    choice.separator = options.separator;
    // Unlike export, --csv alone sets no separator here; it is passed on as a flag, and the
    // separator is looked for in the file.
    if (!choice.separator && options.tsv) choice.separator = '\t';
    choice.csv = options.csv;
    Source source = readSource(text, sourcePath, choice);
    // Only the notes are reported here. Errors in the source stay in it for importList, which
    // decides whether to write.
    for (const SourceError& note : source.notes) {
        error(noteLine(shown(sourcePath), note));
    }
    return source;
}

// Import writes a list, so it never goes over its own text, whatever
// --force says (export refuses the same).
bool mayImportTo(const std::string& target, const std::string& source) {
    std::error_code failed;
    // Standard input is no file that could be overwritten, and a target that does not exist yet
    // cannot be the source, so both skip the comparison.
    if (source != "-" && fs::exists(target, failed) && fs::equivalent(source, target, failed)) {
        error(shown(target) +
              ": is the text being imported; import writes a list, give another "
              "name");
        return false;
    }
    return true;
}

int importList(const Options& options) {
    const std::string& sourcePath = options.operands[0];
    const std::string& target = options.operands[1];
    // Comes before the reading, so a wrong target is refused without looking at the text.
    if (!mayImportTo(target, sourcePath)) return kBadInput;
    std::optional<Source> read = readImportSource(options, sourcePath, target);
    if (!read) return kBadInput;
    Source& source = *read;
    std::string why;
    // Must run before buildWordList, so that the list is built from, and judged by, the converted
    // text. The length can change: a sharp s becomes two letters.
    if (options.ascii) {
        const int changed = toPlainCharacters(source);
        error(shown(sourcePath) + ": --ascii changed " + std::to_string(changed) +
              (changed == 1 ? " character" : " characters") + " into plain ones");
    }
    const Built built = buildWordList(source.entries);
    std::vector<SourceError> errors = source.errors;
    // Errors from building are shown only when reading found none. An entry that was already
    // misread could otherwise be complained about twice.
    if (errors.empty()) errors = built.errors;
    for (const SourceError& e : errors) error(problemLine(shown(sourcePath), e));
    if (!errors.empty()) {
        error(shown(target) + ": not written");
        return kBadInput;
    }
    const ListImage image = toImage(built.list);
    const std::vector<uint8_t> out(image.begin(), image.end());
    // The finished image goes through the same checks as a list read from disk, and here even a
    // layout note stops the write.
    if (!isLoadable(out) || !checkListImage(out).layout.empty()) {
        error(shown(target) + ": the list came out unsound; not written");
        return kBadInput;
    }
    if (!writeFileSafely(target, out, options.force, why)) {
        error(shown(target) + ": " + why);
        return kBadInput;
    }
    // Asked after the file is written, because such a name is only worth a warning: the list is
    // kept and the status is still 0.
    if (!listfs::listFileBase(fs::path(target).filename().string())) {
        error("warning: LEXIMORA lists only files named with 1 to 8 characters and .DTA; " +
              shown(target) + " will not appear in its catalogue");
    }
    return kOk;
}

// Reads --separator SEP or --separator=SEP at argv[i] (moving i past SEP);
// an exit status after a usage error.
std::optional<int> parseSeparator(int argc, char** argv, int& i, Options& options) {
    const std::string arg = argv[i];
    std::string name;
    if (arg == "--separator") {
        if (i + 1 >= argc) return usageError("--separator needs , or ; or tab");
        // i is the caller's loop counter, so moving it here keeps the value from being read again
        // as an operand.
        name = argv[++i];
    } else {
        // 12 is the length of "--separator=", so "--separator=tab" leaves "tab".
        name = arg.substr(12);
    }
    options.separator = separatorFromName(name);
    if (!options.separator)
        return usageError("unknown separator '" + shown(name) + "' (, or ; or tab)");
    return std::nullopt;
}

// Reads the command line into options; an exit status when the run ends
// here (help, the version, or a usage error already reported).
std::optional<int> parseArguments(int argc, char** argv, Options& options) {
    // Set by "--", after which names that begin with a dash are taken as operands.
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" is an operand, since it stands for standard input.
        if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
            // The first operand is the command wherever it stands: "--csv export A.DTA" gives the
            // command export and the operand A.DTA.
            if (options.command.empty()) {
                options.command = arg;
            } else {
                options.operands.push_back(arg);
            }
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--help" || arg == "-h") {
            // Leaves at once, so arguments after --help are not looked at, while a bad one before
            // it has already ended the run.
            std::printf("%s%s\n%s\n%s", kUsageText, kTeacherUsage, kHelpText, kTeacherHelp);
            return kOk;
        } else if (arg == "--version") {
            std::printf("leximora-list %s\n", LEXIMORA_VERSION);
            return kOk;
        } else if (arg == "--csv") {
            options.csv = true;
        } else if (arg == "--tsv") {
            options.tsv = true;
        } else if (arg == "--ascii") {
            options.ascii = true;
        } else if (arg == "--separator" || arg.rfind("--separator=", 0) == 0) {
            // A status comes back only after an error; otherwise the loop goes on with i already
            // past the value.
            if (const std::optional<int> status = parseSeparator(argc, argv, i, options)) {
                return status;
            }
        } else if (arg == "--force" || arg == "-f") {
            options.force = true;
        } else if (arg == "-o" || arg == "--output") {
            if (i + 1 >= argc) return usageError(arg + " needs a file name");
            // The next argument is taken as it stands, even with a leading dash, which is what
            // lets "-o -" mean standard output.
            options.output = argv[++i];
        } else if (arg.rfind("--output=", 0) == 0) {
            options.output = arg.substr(9);
        } else {
            return usageError("unknown option '" + shown(arg) + "'");
        }
    }
    return std::nullopt;
}

// The command and the options it was given fit together; else the exit
// status after the usage error.
std::optional<int> checkCommand(const Options& options) {
    const std::string& command = options.command;
    const size_t operands = options.operands.size();
    if (command.empty()) return usageError("no command given");
    // A command added here also needs its operand count below and its own branch in main.
    const bool known =
        command == "show" || command == "check" || command == "export" || command == "import";
    if (!known) return usageError("unknown command '" + shown(command) + "'");
    const bool convert = command == "export" || command == "import";
    if (options.csv && !convert) return usageError("--csv is for export and import");
    if ((options.tsv || options.separator) && !convert) {
        return usageError("--tsv and --separator are for export and import");
    }
    // --tsv beside --separator tab says the same thing twice and is let through; beside --csv or
    // another separator it is refused.
    if (options.tsv && (options.csv || (options.separator && *options.separator != '\t'))) {
        return usageError("--tsv is tab-separated; give one separator");
    }
    if (options.ascii && command != "import") return usageError("--ascii is for import");
    if (options.output && command != "export") return usageError("-o is for export");
    // --force needs a file to replace: import writes one, export only with -o. So "export --force
    // A.DTA" is a usage error.
    if (options.force && command != "import" && !(command == "export" && options.output)) {
        return usageError("--force is for import and for export with -o");
    }
    if (command == "show" && operands != 1) return usageError("show takes one list file");
    if (command == "check" && operands < 1) return usageError("check takes one or more files");
    if (command == "export" && operands != 1) return usageError("export takes one list file");
    if (command == "import" && operands != 2) {
        return usageError("import takes a text file and the name of the list file to make");
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // Tested first, with the raw arguments, because link and publish take options such as --qr
    // that parseArguments would refuse as unknown.
    if (argc > 1 && isShareCommand(argv[1])) return runShareCommand(argc, argv);
    // review and print have their own options (teacher_commands.h).
    if (const std::optional<int> status = runTeacherCommand(argc, argv)) return *status;
    Options options;
    if (const std::optional<int> status = parseArguments(argc, argv, options)) return *status;
    // Needed before the dispatch: the commands index operands without checking how many there are.
    if (const std::optional<int> status = checkCommand(options)) return *status;
    const std::string& command = options.command;
    if (command == "show") return show(options);
    if (command == "check") return check(options);
    if (command == "export") return exportList(options);
    // checkCommand let only four names through, so what is left here is import.
    return importList(options);
}
