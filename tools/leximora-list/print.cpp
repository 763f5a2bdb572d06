// leximora-list print: word lists on paper. For each list three sheets:
// the words with their definitions, a spelling test (the definitions
// numbered, a line to write each word on, no word shown) and its answer key.
// Laid out with pango, drawn into a PDF with cairo.
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files.h"
#include "lists/list_text.h"
#include "lists/word_list.h"
#include "platform/pc_keys/cp437.h"
#include "teacher_commands.h"

namespace lex::listtool {

namespace {

namespace fs = std::filesystem;

// Turns one or more list files into a single PDF. printCommand reads the options, checks the font
// and decodes the lists into UTF-8 entries before anything is drawn, so a bad file ends the run
// with no output. drawList then sends each list three times through one Sheets object, which keeps
// the height reached on the page and starts new pages as needed. Cairo hands the finished bytes to
// appendBytes, and only a PDF completed without error goes to writeFileSafely.
constexpr size_t kListReadLimit = 1 << 20;

// Sizes in points (1/72 inch).
struct Paper {
    double width;
    double height;
};
// 210 by 297 mm: 210 / 25.4 * 72 = 595.28 and 297 / 25.4 * 72 = 841.89.
constexpr Paper kA4{595.28, 841.89};
// 8.5 by 11 inches, times 72.
constexpr Paper kLetter{612.0, 792.0};
// Kept free on each side, so A4 leaves 595.28 - 2 * 56 = 483.28 points for a line of text.
constexpr double kMargin = 56.0;
// Text children read easily: 14 points, headings larger.
constexpr int kBodyPoints = 14;
constexpr int kTitlePoints = 22;
constexpr double kItemGap = 12.0;
constexpr double kAnswerLineGap = 30.0;  // room above the line to write on
constexpr double kAnswerLineWidth = 0.8;
constexpr double kIndent = 40.0;  // the numbers stand left of it

// Paper and font have defaults; parsePrint insists on the lists and the output.
struct PrintOptions {
    std::vector<std::string> lists;
    std::string output;
    Paper paper = kA4;
    std::string font = "Sans";
};

struct Entry {
    std::string word;  // UTF-8
    // The definition as one paragraph, UTF-8: its rows are where the
    // editor's 60 columns ended, which the page's own width replaces.
    std::string definition;
};

struct PrintedList {
    std::string name;
    std::vector<Entry> entries;
};

std::optional<int> parsePrint(const std::vector<std::string>& args, PrintOptions& options) {
    bool haveOutput = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Must be tested before each ++i, which would otherwise run past the end of args.
        const bool hasValue = i + 1 < args.size();
        if (arg == "-o" || arg == "--output") {
            if (!hasValue) return teacherUsageError(arg + " needs a file name such as lists.pdf");
            options.output = args[++i];
            haveOutput = true;
        } else if (arg == "--paper") {
            // A missing value becomes an empty string and so ends in the same usage error as an
            // unknown size.
            const std::string paper = hasValue ? lowerCase(args[++i]) : "";
            if (paper == "a4") {
                options.paper = kA4;
            } else if (paper == "letter") {
                options.paper = kLetter;
            } else {
                return teacherUsageError("--paper is a4 or letter");
            }
        } else if (arg == "--font") {
            if (!hasValue) return teacherUsageError("--font needs a font name, e.g. OpenDyslexic");
            options.font = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" has size 1, so it does not come here but is taken as a list, which
            // readWholeFile reads from standard input.
            return teacherUsageError("unknown option '" + arg + "' for print");
        } else {
            options.lists.push_back(arg);
        }
    }
    if (options.lists.empty()) return teacherUsageError("print needs one or more list files");
    if (!haveOutput) return teacherUsageError("print needs -o FILE.pdf");
    // printCommand replaces an existing output without asking, so a list named after -o by mistake
    // would be lost. The comparison ignores case: "A.DTA" is refused too.
    if (lowerCase(fs::path(options.output).extension().string()) == ".dta") {
        return teacherUsageError(options.output + ": is the name of a list file; give FILE.pdf");
    }
    return std::nullopt;
}

std::optional<PrintedList> readPrintedList(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!readWholeFile(path, kListReadLimit, bytes, why)) {
        teacherError(path + ": " + why);
        return std::nullopt;
    }
    const ListProblems problems = checkListImage(bytes);
    for (const std::string& refusal : problems.refusals) teacherError(path + ": " + refusal);
    // Only refusals matter for printing; layout notes are passed over in silence.
    if (!problems.refusals.empty()) return std::nullopt;
    ListImage image{};
    // Relies on the refusals covering a wrong length, as the array has a fixed size.
    std::copy(bytes.begin(), bytes.end(), image.begin());
    const WordList list = fromImage(image);
    PrintedList printed;
    std::string name = fs::path(path).stem().string();
    // The titles show the name in capitals without folder or ending: "lists/animals.dta" becomes
    // ANIMALS. The lambda takes unsigned char because toupper is undefined for negative values,
    // which a plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    printed.name = name;
    for (int i = 0; i < listCount(list); ++i) {
        Entry entry;
        // The stored length is capped at the field's size, so a larger one cannot make the view
        // reach beyond the word.
        const int wordLength = std::min<int>(list.wordLengths[i], kWordFieldBytes);
        // The list holds code page 437 bytes, while pango takes UTF-8.
        entry.word = utf8FromCp437(std::string_view(
            reinterpret_cast<const char*>(list.words[i].data()), static_cast<size_t>(wordLength)));
        const int length = std::min<int>(list.definitionLengths[i], kDefinitionFieldBytes);
        for (const std::string& row : drawnRows(list.definitions[i].data(), length)) {
            const std::string_view text = trimmed(row);
            // Blank rows are dropped before the joining blank is added, so they leave no double
            // gap: "a large", "" and "animal" become "a large animal".
            if (text.empty()) continue;
            if (!entry.definition.empty()) entry.definition += ' ';
            entry.definition += utf8FromCp437(text);
        }
        printed.entries.push_back(std::move(entry));
    }
    return printed;
}

// True when pango knows a family of that name (the family, not a face).
bool fontInstalled(const std::string& name) {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &families, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        // Case is ignored for ASCII letters, so "opendyslexic" finds OpenDyslexic.
        found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), name.c_str()) == 0;
    }
    // Only the array is ours to free; the families in it belong to the font map.
    g_free(static_cast<void*>(families));
    // The generic names fontconfig resolves itself.
    return found || name == "Sans" || name == "Serif" || name == "Monospace";
}

using Description = std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)>;

// Pango counts sizes in 1/1024 point, so 14 points are set as 14336. The returned pointer frees
// the description itself.
Description fontOf(const std::string& family, int points, bool bold) {
    Description d(pango_font_description_new(), &pango_font_description_free);
    pango_font_description_set_family(d.get(), family.c_str());
    pango_font_description_set_size(d.get(), points * PANGO_SCALE);
    pango_font_description_set_weight(d.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    return d;
}

// Pages of one PDF, filled from the top; a block that does not fit on the
// rest of a page starts the next one, under the sheet's title again.
class Sheets {
public:
    // cr is borrowed: the caller destroys it, and only after the last call on this object.
    Sheets(cairo_t* cr, const PrintOptions& options)
        : cr_(cr),
          paper_(options.paper),
          body_(fontOf(options.font, kBodyPoints, false)),
          bold_(fontOf(options.font, kBodyPoints, true)),
          title_(fontOf(options.font, kTitlePoints, true)) {}

    void startSheet(const std::string& title) {
        // Ends the page before, if there was one, so the PDF does not open with an empty page. The
        // last page is left for printCommand to end.
        if (started_) cairo_show_page(cr_);
        started_ = true;
        title_text_ = title;
        drawTitle();
    }

    // A numbered block: the number at the left, the lines beside it; with
    // answerLine, a line to write on under them.
    void item(int number, const std::string& heading, const std::string& text, bool answerLine) {
        std::string markup;
        // The text is escaped because it goes in as markup: an & or < in a definition would
        // otherwise be read as part of a tag or entity. An empty heading leaves out the line break
        // too, so the test sheet has no gap where the word would be.
        if (!heading.empty()) markup += "<b>" + escaped(heading) + "</b>";
        if (!heading.empty() && !text.empty()) markup += "\n";
        markup += escaped(text);
        PangoLayout* layout = makeLayout(body_.get(), paper_.width - 2 * kMargin - kIndent);
        pango_layout_set_markup(layout, markup.c_str(), -1);
        // The room for the answer line counts as part of the block, so the line cannot land on
        // another page than its definition.
        const double height = heightOf(layout) + (answerLine ? kAnswerLineGap : 0.0);
        // On A4 the limit is 841.89 - 56 = 785.89. At y_ = 700 a block of 60 ends at 760 and
        // stays, while one of 90 would end at 790 and moves to the next page. The gap after a
        // block is not counted, so it may end right at the margin.
        if (y_ + height > paper_.height - kMargin) {
            cairo_show_page(cr_);
            drawTitle();
        }
        // A width of -1 means no wrapping, so the number stays on one line.
        PangoLayout* numberLayout = makeLayout(bold_.get(), -1);
        const std::string shown = std::to_string(number) + ".";
        pango_layout_set_text(numberLayout, shown.c_str(), -1);
        cairo_move_to(cr_, kMargin, y_);
        pango_cairo_show_layout(cr_, numberLayout);
        g_object_unref(numberLayout);
        cairo_move_to(cr_, kMargin + kIndent, y_);
        pango_cairo_show_layout(cr_, layout);
        g_object_unref(layout);
        // Moves y_ below the text and the answer room, which is exactly where the line is drawn
        // next.
        y_ += height;
        if (answerLine) {
            cairo_set_line_width(cr_, kAnswerLineWidth);
            cairo_move_to(cr_, kMargin + kIndent, y_);
            cairo_line_to(cr_, paper_.width - kMargin, y_);
            cairo_stroke(cr_);
        }
        y_ += kItemGap;
    }

    // Does not test for room on the page: it is meant for use right below a title, as drawList
    // does.
    void note(const std::string& text) {
        PangoLayout* layout = makeLayout(body_.get(), paper_.width - 2 * kMargin);
        pango_layout_set_text(layout, text.c_str(), -1);
        cairo_move_to(cr_, kMargin, y_);
        pango_cairo_show_layout(cr_, layout);
        y_ += heightOf(layout) + kItemGap;
        g_object_unref(layout);
    }

private:
    static std::string escaped(const std::string& text) {
        // glib allocates the result, so it is copied into a string and then freed with g_free.
        gchar* e = g_markup_escape_text(text.c_str(), -1);
        std::string out = e;
        g_free(e);
        return out;
    }

    // The caller owns the layout and must release it with g_object_unref. A negative width turns
    // wrapping off. Otherwise a word too long for the line is broken inside, so it does not run
    // over the margin.
    PangoLayout* makeLayout(const PangoFontDescription* font, double width) {
        PangoLayout* layout = pango_cairo_create_layout(cr_);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_width(layout, width < 0 ? -1 : static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        return layout;
    }

    static double heightOf(PangoLayout* layout) {
        int width = 0;
        int height = 0;
        pango_layout_get_size(layout, &width, &height);
        // From pango's units back to points: 17408 / 1024 = 17.
        return static_cast<double>(height) / PANGO_SCALE;
    }

    void drawTitle() {
        // The only place that puts y_ back to the top, so each new page has to come through here.
        y_ = kMargin;
        PangoLayout* layout = makeLayout(title_.get(), paper_.width - 2 * kMargin);
        pango_layout_set_text(layout, title_text_.c_str(), -1);
        cairo_move_to(cr_, kMargin, y_);
        pango_cairo_show_layout(cr_, layout);
        y_ += heightOf(layout) + 2 * kItemGap;
        g_object_unref(layout);
    }

    cairo_t* cr_;
    Paper paper_;
    Description body_;
    Description bold_;
    Description title_;
    std::string title_text_;
    bool started_ = false;
    // The top of the next block, in points from the upper edge of the page.
    double y_ = kMargin;
};

void drawList(Sheets& sheets, const PrintedList& list) {
    sheets.startSheet("Word list: " + list.name);
    // The count starts again at 1 on each sheet and follows the same order, so number 7 in the
    // test is number 7 in the key.
    int n = 0;
    for (const Entry& e : list.entries) sheets.item(++n, e.word, e.definition, false);

    sheets.startSheet("Spelling test: " + list.name);
    sheets.note("Name: ______________________    Date: ______________");
    n = 0;
    for (const Entry& e : list.entries) {
        // The heading is left empty to hide the word. An entry without a definition still gets its
        // number and line, or the numbers after it would no longer match the key.
        sheets.item(++n, "", e.definition.empty() ? "(no definition)" : e.definition, true);
    }

    sheets.startSheet("Answer key: " + list.name);
    n = 0;
    for (const Entry& e : list.entries) sheets.item(++n, e.word, e.definition, false);
}

// Called by cairo with one piece of the PDF after another. The data is copied because it belongs
// to cairo and is good only during the call.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

int printCommand(const std::vector<std::string>& args) {
    PrintOptions options;
    if (const std::optional<int> status = parsePrint(args, options)) return *status;
    // Pango would quietly use another font for an unknown name, so the name is checked first.
    if (!fontInstalled(options.font)) {
        teacherError("no font named \"" + options.font +
                     "\" is installed; fc-list : family lists the installed ones");
        return 1;
    }
    std::vector<PrintedList> lists;
    for (const std::string& path : options.lists) {
        std::optional<PrintedList> list = readPrintedList(path);
        if (!list) {
            teacherError(options.output + ": not written");
            return 1;
        }
        lists.push_back(std::move(*list));
    }
    // Drawn into memory, then written as any of the tool's files: a reader
    // never sees half a PDF.
    std::vector<uint8_t> pdf;
    // The surface keeps the address of pdf and writes to it until it is finished, so the vector
    // must outlive it.
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        appendBytes, &pdf, options.paper.width, options.paper.height);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "LEXIMORA word lists");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "leximora-list");
    cairo_t* cr = cairo_create(surface);
    {
        Sheets sheets(cr, options);
        for (const PrintedList& list : lists) drawList(sheets, list);
    }
    // Ends the last sheet's page, as startSheet ends only the pages before a new sheet.
    cairo_show_page(cr);
    cairo_destroy(cr);
    // The end of the PDF is written here, so pdf is complete, and the status final, only after
    // this call. The status must be read before the surface is destroyed.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        teacherError(options.output + ": " + cairo_status_to_string(status));
        return 1;
    }
    std::string why;
    // Replaces an earlier PDF of that name without asking, as print has no --force.
    if (!writeFileSafely(options.output, pdf, true, why)) {
        teacherError(options.output + ": " + why);
        return 1;
    }
    return 0;
}

}  // namespace lex::listtool
