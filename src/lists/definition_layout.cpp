/*
 * Converts definition text between free lines and the fixed stored field. Layout takes up to two
 * passes: each line is wrapped by itself first, and the whole text is wrapped again as one
 * paragraph if that gave too many rows. Rows reach the field only when they fit, which the caller
 * learns from linesNeeded. The remaining functions read a field, either testing its break bytes or
 * splitting it back into lines.
 */
#include "lists/definition_layout.h"

#include <algorithm>
#include <string_view>

namespace lex {

namespace {

std::string withoutTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Cuts one line into rows of at most 60 characters at blanks; a run of more
// than 60 characters without a blank is cut at 60. Blanks at the start of
// the line stay; blanks at a cut are dropped.
void wrapLine(std::string_view line, std::vector<std::string>& rows) {
    std::string_view rest = line;
    while (rest.size() > static_cast<size_t>(kDefinitionLineCharacters)) {
        const size_t lead = rest.find_first_not_of(' ');
        // The search starts at index 60, one past the row, so a blank right after 60 full
        // characters still leaves them all in this row.
        const size_t cut = rest.rfind(' ', kDefinitionLineCharacters);
        // A blank inside the indentation is no use as a cut, since the row would hold blanks only.
        // Two blanks and 70 letters give lead 2 and cut 1, so the row takes the blanks and 58
        // letters, and 12 letters remain.
        if (cut == std::string_view::npos || cut <= lead) {
            rows.emplace_back(rest.substr(0, kDefinitionLineCharacters));
            rest.remove_prefix(kDefinitionLineCharacters);
        } else {
            rows.push_back(withoutTrailingBlanks(std::string(rest.substr(0, cut))));
            rest.remove_prefix(cut);
        }
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        if (rest.empty()) return;
    }
    // An empty line adds an empty row here, which keeps blank lines between paragraphs.
    rows.emplace_back(rest);
}

void dropTrailingEmptyRows(std::vector<std::string>& rows) {
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
}

// The lines joined into one text, blanks between words reduced to one.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && line[i] == ' ') ++i;
            const size_t start = i;
            while (i < line.size() && line[i] != ' ') ++i;
            if (i > start) {
                if (!text.empty()) text += ' ';
                text.append(line, start, i - start);
            }
        }
    }
    return text;
}

}  // namespace

DefinitionLayout layoutDefinition(const std::vector<std::string>& lines) {
    std::vector<std::string> rows;
    for (const std::string& line : lines) wrapLine(line, rows);
    dropTrailingEmptyRows(rows);
    if (rows.size() > static_cast<size_t>(kDefinitionLines)) {
        // Too many lines as written: take the text as one paragraph.
        rows.clear();
        const std::string text = joined(lines);
        // wrapLine would add a row even for empty text, and linesNeeded would then be 1 instead of
        // 0.
        if (!text.empty()) wrapLine(text, rows);
    }
    DefinitionLayout layout;
    layout.bytes.fill(' ');
    // Written before the fit is tested, so a field returned for text that is too long still has
    // its breaks.
    for (const int at : {kFirstLineBreak, kSecondLineBreak}) {
        layout.bytes[at] = kReturnByte;
        layout.bytes[at + 1] = kLineFeedByte;
    }
    layout.linesNeeded = static_cast<int>(rows.size());
    if (layout.linesNeeded > kDefinitionLines) return layout;
    // Rows start at 0, 62 and 124 and hold at most 60 bytes, so the breaks at 60 and 122 are not
    // overwritten.
    for (size_t r = 0; r < rows.size(); ++r) {
        std::copy(rows[r].begin(), rows[r].end(), layout.bytes.begin() + kDefinitionLineStride * r);
    }
    return layout;
}

bool followsDefinitionLayout(const uint8_t* field) {
    for (int i = 0; i < kDefinitionFieldBytes; ++i) {
        const bool breakPlace = i == kFirstLineBreak || i == kSecondLineBreak;
        const bool afterBreak = i == kFirstLineBreak + 1 || i == kSecondLineBreak + 1;
        // Comparing the two conditions rejects both a missing break and a stray one.
        if (breakPlace != (field[i] == kReturnByte)) return false;
        if (afterBreak != (field[i] == kLineFeedByte)) return false;
    }
    return true;
}

bool hasDefinitionBreaks(const uint8_t* field) {
    for (const int at : {kFirstLineBreak, kSecondLineBreak}) {
        if (field[at] != kReturnByte || field[at + 1] != kLineFeedByte) return false;
    }
    return true;
}

std::vector<std::string> definitionLines(const uint8_t* field) {
    // Starting with one line means a laid-out field gives three lines, even when all are empty.
    std::vector<std::string> lines(1);
    for (int i = 0; i < kDefinitionFieldBytes; ++i) {
        const uint8_t b = field[i];
        // A line feed followed by a return counts as two breaks, with an empty line between.
        if (b == kReturnByte || b == kLineFeedByte) {
            // A return and a line feed are one break.
            if (b == kReturnByte && i + 1 < kDefinitionFieldBytes &&
                field[i + 1] == kLineFeedByte) {
                ++i;
            }
            lines.emplace_back();
        } else {
            lines.back() += static_cast<char>(b);
        }
    }
    for (std::string& line : lines) line = withoutTrailingBlanks(std::move(line));
    return lines;
}

}  // namespace lex
