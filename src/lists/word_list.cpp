/*
 * Converts the word list between its in-memory record and the fixed-size image kept on disk, and
 * judges whether bytes read from disk may become a record. The offsets below are the one
 * description of the layout, shared by the checking and by both conversions. checkListImage takes
 * bytes of any size and sorts its findings into refusals and layout remarks; toImage and fromImage
 * check nothing, so bytes from a file belong in checkListImage before fromImage sees them.
 */
#include "lists/word_list.h"

#include <algorithm>
#include <climits>

#include "lists/definition_layout.h"

namespace lex {

namespace {

// The list file: the record's fields back to back, without gaps.
constexpr int kWordCountOffset = 0;
constexpr int kWordLengthsOffset = 2;
constexpr int kDefinitionLengthsOffset = 22;
constexpr int kWordsOffset = 42;
constexpr int kDefinitionsOffset = 542;
constexpr int kListTrailerOffset = 4222;
// These tie the offsets to the field sizes, so a changed limit such as kMaxWords stops the build
// instead of shifting the file format unnoticed. For example, 42 + 20 * 25 = 542 and 542 + 20 *
// 184 = 4222, which leaves two bytes for the trailer.
static_assert(kWordLengthsOffset == kWordCountOffset + sizeof(WordList::wordCount));
static_assert(kDefinitionLengthsOffset == kWordLengthsOffset + kMaxWords);
static_assert(kWordsOffset == kDefinitionLengthsOffset + kMaxWords);
static_assert(kDefinitionsOffset == kWordsOffset + kMaxWords * kWordFieldBytes);
static_assert(kListTrailerOffset == kDefinitionsOffset + kMaxWords * kDefinitionFieldBytes);
static_assert(kListTrailerOffset + sizeof(WordList::listTrailer) == kListFileBytes);

// The characters a word may hold.
bool isWordCharacter(uint8_t c) {
    return c >= ' ' && c <= 'z';
}

// The word count, 16 bits little-endian.
int wordCountIn(const uint8_t* image) {
    // The low byte comes first: bytes 5 and 1 give 5 + 256 = 261.
    return image[kWordCountOffset] | (image[kWordCountOffset + 1] << CHAR_BIT);
}

}  // namespace

ListProblems checkListImage(const std::vector<uint8_t>& bytes) {
    ListProblems problems;
    // This has to come first, because the reads below index the whole layout without bounds checks
    // of their own.
    if (bytes.size() != kListFileBytes) {
        problems.refusals.push_back("is " + std::to_string(bytes.size()) + " bytes long, not " +
                                    std::to_string(kListFileBytes));
        return problems;
    }
    const int count = wordCountIn(bytes.data());
    // A larger count would take the loop past the 20-entry tables, so checking ends here. A count
    // of 0 passes: an empty list can be loaded.
    if (count > kMaxWords) {
        problems.refusals.push_back("holds a word count of " + std::to_string(count) +
                                    " (at most 20)");
        return problems;
    }
    // Slots from count upwards are not judged. Findings add up over the entries instead of ending
    // at the first one.
    for (int i = 0; i < count; ++i) {
        const int wordLength = bytes[kWordLengthsOffset + i];
        const int definitionLength = bytes[kDefinitionLengthsOffset + i];
        const std::string entry = "word " + std::to_string(i + 1);
        if (wordLength < 1 || wordLength > kWordFieldBytes) {
            problems.refusals.push_back(entry + " has length " + std::to_string(wordLength) +
                                        " (1 to 25)");
        }
        if (definitionLength > kDefinitionFieldBytes) {
            problems.refusals.push_back(entry + " has a definition length of " +
                                        std::to_string(definitionLength) + " (at most 184)");
        }
        // A bad length is already refused above, and scanning by it could run out of this word's
        // field.
        if (wordLength >= 1 && wordLength <= kWordFieldBytes) {
            const uint8_t* word = bytes.data() + kWordsOffset + kWordFieldBytes * i;
            if (!std::all_of(word, word + wordLength, isWordCharacter)) {
                problems.layout.push_back(entry + " holds characters outside 32..122");
            }
        }
        // A length of 100 gets only this remark and still loads, while 200 gets it on top of the
        // refusal above.
        if (definitionLength != 0 && definitionLength != kDefinitionFieldBytes) {
            problems.layout.push_back(entry + " has a definition length of " +
                                      std::to_string(definitionLength) + " (0 or 184)");
        } else if (definitionLength == kDefinitionFieldBytes) {
            const uint8_t* d = bytes.data() + kDefinitionsOffset + kDefinitionFieldBytes * i;
            if (!hasDefinitionBreaks(d)) {
                problems.layout.push_back(entry +
                                          "'s definition lacks its line breaks after "
                                          "characters 60 and 120");
            }
        }
    }
    return problems;
}

// Copies whole fields, unused slots and the bytes behind each word included, so fromImage gives
// back an equal record.
ListImage toImage(const WordList& list) {
    ListImage image{};
    // Split by hand so that the file's byte order does not depend on the machine; wordCountIn is
    // the inverse.
    image[kWordCountOffset] = static_cast<uint8_t>(list.wordCount);
    image[kWordCountOffset + 1] = static_cast<uint8_t>(list.wordCount >> CHAR_BIT);
    std::copy(list.wordLengths.begin(), list.wordLengths.end(), image.begin() + kWordLengthsOffset);
    std::copy(list.definitionLengths.begin(), list.definitionLengths.end(),
              image.begin() + kDefinitionLengthsOffset);
    for (int i = 0; i < kMaxWords; ++i) {
        std::copy(list.words[i].begin(), list.words[i].end(),
                  image.begin() + kWordsOffset + kWordFieldBytes * i);
        std::copy(list.definitions[i].begin(), list.definitions[i].end(),
                  image.begin() + kDefinitionsOffset + kDefinitionFieldBytes * i);
    }
    std::copy(list.listTrailer.begin(), list.listTrailer.end(), image.begin() + kListTrailerOffset);
    return image;
}

// Stores the word count as it stands, even above kMaxWords, so the image must have passed
// checkListImage without refusals.
WordList fromImage(const ListImage& image) {
    WordList list;
    list.wordCount = static_cast<uint16_t>(wordCountIn(image.data()));
    std::copy_n(image.begin() + kWordLengthsOffset, kMaxWords, list.wordLengths.begin());
    std::copy_n(image.begin() + kDefinitionLengthsOffset, kMaxWords,
                list.definitionLengths.begin());
    for (int i = 0; i < kMaxWords; ++i) {
        std::copy_n(image.begin() + kWordsOffset + kWordFieldBytes * i, kWordFieldBytes,
                    list.words[i].begin());
        std::copy_n(image.begin() + kDefinitionsOffset + kDefinitionFieldBytes * i,
                    kDefinitionFieldBytes, list.definitions[i].begin());
    }
    std::copy_n(image.begin() + kListTrailerOffset, list.listTrailer.size(),
                list.listTrailer.begin());
    return list;
}

}  // namespace lex
