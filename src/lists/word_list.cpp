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
