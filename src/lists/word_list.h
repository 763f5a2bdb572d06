// The current word list: a fixed record whose byte image is the list file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lex {

inline constexpr int kMaxWords = 20;
inline constexpr int kWordFieldBytes = 25;
inline constexpr int kDefinitionFieldBytes = 184;
inline constexpr int kListFileBytes = 4224;

struct WordList {
    uint16_t wordCount = 0;
    std::array<uint8_t, kMaxWords> wordLengths{};
    std::array<uint8_t, kMaxWords> definitionLengths{};
    std::array<std::array<uint8_t, kWordFieldBytes>, kMaxWords> words{};
    std::array<std::array<uint8_t, kDefinitionFieldBytes>, kMaxWords> definitions{};
    std::array<uint8_t, 2> listTrailer{{'x', 'x'}};

    // The record as the program starts with it: empty, every text byte blank.
    WordList() {
        for (auto& w : words) w.fill(' ');
        for (auto& d : definitions) d.fill(' ');
    }
};

using ListImage = std::array<uint8_t, kListFileBytes>;

// What is wrong with a list file image, in words; empty when it is sound.
struct ListProblems {
    std::vector<std::string> refusals;  // the program will not load it
    std::vector<std::string> layout;    // loads, but not laid out as the editor stores
};
// Checks bytes read from a list file: exact size, word count, every entry
// in use with a word of 1..25 characters and a definition of at most 184
// bytes; definitions of 184 bytes should carry their line breaks after
// characters 60 and 122.
ListProblems checkListImage(const std::vector<uint8_t>& bytes);
inline bool isLoadable(const std::vector<uint8_t>& bytes) {
    return checkListImage(bytes).refusals.empty();
}

// The little-endian file image of the record, and back.
ListImage toImage(const WordList& list);
WordList fromImage(const ListImage& image);

}  // namespace lex
