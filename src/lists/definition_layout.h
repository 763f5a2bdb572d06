// Definition text brought into the layout every stored definition has: three
// lines of 60 characters padded with blanks, 13 and 10 after the first and
// the second. The list tool's import and the definition editor (for a
// definition written by another program) wrap text with the same routine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lists/word_list.h"
#include "screen/message_texts.h"

namespace lex {

inline constexpr int kDefinitionLines = 3;
inline constexpr int kDefinitionLineCharacters = 60;
// The line break stored behind the first and the second line: kReturnByte
// and kLineFeedByte, the bytes that move the cursor as the field is drawn, at
// these places of the field. A line and its break take one stride.
inline constexpr int kLineBreakBytes = 2;
inline constexpr int kDefinitionLineStride = kDefinitionLineCharacters + kLineBreakBytes;
inline constexpr int kFirstLineBreak = kDefinitionLineCharacters;
inline constexpr int kSecondLineBreak = kDefinitionLineStride + kDefinitionLineCharacters;
static_assert(kSecondLineBreak + kLineBreakBytes + kDefinitionLineCharacters ==
              kDefinitionFieldBytes);

// The laid-out bytes, and how many lines of 60 the text took: it fits when
// that is at most three (otherwise the bytes hold blanks and breaks only).
struct DefinitionLayout {
    std::array<uint8_t, kDefinitionFieldBytes> bytes{};
    int linesNeeded = 0;
};

// Wraps each line (text without line breaks) into rows of at most 60
// characters at blanks; a run of more than 60 characters without a blank is
// cut at 60, as the editor wraps while typing. When the lines as written
// take more than three rows, the text is taken as one paragraph instead.
DefinitionLayout layoutDefinition(const std::vector<std::string>& lines);

// True when the 184 bytes of a definition field follow the layout: the
// breaks in their places and no other 13 or 10.
bool followsDefinitionLayout(const uint8_t* field);
// True when both breaks stand in their places, whatever the other bytes.
bool hasDefinitionBreaks(const uint8_t* field);

// The text of a definition field as lines: split at its line breaks (13 10,
// or either alone), trailing blanks dropped.
std::vector<std::string> definitionLines(const uint8_t* field);

}  // namespace lex
