#include "lists/word_list.h"

#include <algorithm>

namespace lex {

namespace {
constexpr int kLengthsOffset = 2;
constexpr int kDefinitionLengthsOffset = 22;
constexpr int kWordsOffset = 42;
constexpr int kDefinitionsOffset = 542;
constexpr int kTrailerOffset = 4222;
}  // namespace

ListProblems checkListImage(const std::vector<uint8_t>& bytes) {
    ListProblems problems;
    if (bytes.size() != kListFileBytes) {
        problems.refusals.push_back("is " + std::to_string(bytes.size()) + " bytes long, not " +
                                    std::to_string(kListFileBytes));
        return problems;
    }
    const int count = bytes[0] | (bytes[1] << 8);
    if (count > kMaxWords) {
        problems.refusals.push_back("holds a word count of " + std::to_string(count) +
                                    " (at most 20)");
        return problems;
    }
    for (int i = 0; i < count; ++i) {
        const int wordLength = bytes[kLengthsOffset + i];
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
        if (wordLength >= 1 && wordLength <= kWordFieldBytes) {
            const uint8_t* word = bytes.data() + kWordsOffset + kWordFieldBytes * i;
            if (std::any_of(word, word + wordLength, [](uint8_t c) { return c < 32 || c > 122; })) {
                problems.layout.push_back(entry + " holds characters outside 32..122");
            }
        }
        if (definitionLength != 0 && definitionLength != kDefinitionFieldBytes) {
            problems.layout.push_back(entry + " has a definition length of " +
                                      std::to_string(definitionLength) + " (0 or 184)");
        } else if (definitionLength == kDefinitionFieldBytes) {
            const uint8_t* d = bytes.data() + kDefinitionsOffset + kDefinitionFieldBytes * i;
            if (d[60] != 13 || d[61] != 10 || d[122] != 13 || d[123] != 10) {
                problems.layout.push_back(entry +
                                          "'s definition lacks its line breaks after "
                                          "characters 60 and 120");
            }
        }
    }
    return problems;
}

ListImage toImage(const WordList& list) {
    ListImage image{};
    image[0] = static_cast<uint8_t>(list.wordCount & 0xFF);
    image[1] = static_cast<uint8_t>(list.wordCount >> 8);
    std::copy(list.wordLengths.begin(), list.wordLengths.end(), image.begin() + kLengthsOffset);
    std::copy(list.definitionLengths.begin(), list.definitionLengths.end(),
              image.begin() + kDefinitionLengthsOffset);
    for (int i = 0; i < kMaxWords; ++i) {
        std::copy(list.words[i].begin(), list.words[i].end(),
                  image.begin() + kWordsOffset + kWordFieldBytes * i);
        std::copy(list.definitions[i].begin(), list.definitions[i].end(),
                  image.begin() + kDefinitionsOffset + kDefinitionFieldBytes * i);
    }
    std::copy(list.listTrailer.begin(), list.listTrailer.end(), image.begin() + kTrailerOffset);
    return image;
}

WordList fromImage(const ListImage& image) {
    WordList list;
    list.wordCount = static_cast<uint16_t>(image[0] | (image[1] << 8));
    std::copy_n(image.begin() + kLengthsOffset, kMaxWords, list.wordLengths.begin());
    std::copy_n(image.begin() + kDefinitionLengthsOffset, kMaxWords,
                list.definitionLengths.begin());
    for (int i = 0; i < kMaxWords; ++i) {
        std::copy_n(image.begin() + kWordsOffset + kWordFieldBytes * i, kWordFieldBytes,
                    list.words[i].begin());
        std::copy_n(image.begin() + kDefinitionsOffset + kDefinitionFieldBytes * i,
                    kDefinitionFieldBytes, list.definitions[i].begin());
    }
    std::copy_n(image.begin() + kTrailerOffset, 2, list.listTrailer.begin());
    return list;
}

}  // namespace lex
