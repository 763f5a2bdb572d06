// Shared pieces of the Build and Edit tests: the keys that reach each
// screen, definitions laid out as the editor stores them, and lists put
// straight into the record.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/definition_editor.h"
#include "lists/word_list.h"
#include "shell/program.h"
#include "support/harness.h"
#include "support/menu_keys.h"
#include "support/startup_keys.h"

namespace lex::test {

// From a fresh program to the two processes (Build is highlighted first).
inline std::string toBuild() {
    return std::string(kPassStartup) + "{Enter}";
}
inline std::string toEdit() {
    return std::string(kPassStartup) + chooseItem(MenuItem::Edit);
}

// A definition in the stored layout: each line blank-filled to 60.
inline DefinitionBuffer layout(std::string_view line1, std::string_view line2 = "",
                               std::string_view line3 = "") {
    DefinitionBuffer buffer = blankDefinition();
    const std::string_view lines[] = {line1, line2, line3};
    for (int l = 0; l < 3; ++l) {
        std::copy(lines[l].begin(), lines[l].end(), buffer.begin() + kDefinitionLineStride * l);
    }
    return buffer;
}

// The 60 characters of line l (0..2) of a buffer.
inline std::string lineOf(const DefinitionBuffer& buffer, int l) {
    const auto* start = buffer.data() + kDefinitionLineStride * l;
    return {start, start + kDefinitionLineCharacters};
}

// 180 distinct-looking characters: slot k of the three lines.
inline char patternAt(int slot) {
    static constexpr std::string_view kChars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    return kChars[slot % kChars.size()];
}
inline std::string pattern(int from, int count) {
    std::string text;
    for (int k = from; k < from + count; ++k) text += patternAt(k);
    return text;
}

inline std::string wordOf(const WordList& list, int i) {
    return {list.words[i].begin(), list.words[i].begin() + list.wordLengths[i]};
}

// Puts an entry straight into the record, as a loaded file would.
inline void putEntry(WordList& list, int i, std::string_view word,
                     const DefinitionBuffer& definition, uint8_t definitionLength = 184) {
    std::copy(word.begin(), word.end(), list.words[i].begin());
    list.wordLengths[i] = static_cast<uint8_t>(word.size());
    list.definitions[i] = definition;
    list.definitionLengths[i] = definitionLength;
}

// A list of `count` entries named w1, w2, ... with the definitions "d1",
// "d2", ...; listName set to name.
inline void putList(Program& program, int count, std::string_view name = "PAGE-123") {
    WordList& list = program.wordList;
    list.wordCount = static_cast<uint16_t>(count);
    for (int i = 0; i < count; ++i) {
        putEntry(list, i, "w" + std::to_string(i + 1), layout("d" + std::to_string(i + 1)));
    }
    program.lists.setListName(name);
}

inline std::string listName(Program& program) {
    return std::string(program.screen.messages.view(13));
}

}  // namespace lex::test

namespace lex::test {

// A list file image built from the file layout: the count at 0, word lengths
// at 2, definition lengths at 22, 25-byte words from 42, 184-byte definitions
// from 542, "xx" at 4222. It starts as the record does at program start.
class FileImage {
public:
    FileImage() : bytes_(kListFileBytes, ' ') {
        std::fill(bytes_.begin(), bytes_.begin() + 42, 0);
        bytes_[4222] = 'x';
        bytes_[4223] = 'x';
    }
    FileImage& count(int n) {
        bytes_[0] = static_cast<uint8_t>(n);
        bytes_[1] = static_cast<uint8_t>(n >> 8);
        return *this;
    }
    // Typed word characters go over the start of the field; the rest stays.
    FileImage& word(int i, std::string_view w) {
        bytes_[2 + i] = static_cast<uint8_t>(w.size());
        std::copy(w.begin(), w.end(), bytes_.begin() + 42 + 25 * i);
        return *this;
    }
    FileImage& definition(int i, const DefinitionBuffer& d) {
        bytes_[22 + i] = 184;
        std::copy(d.begin(), d.end(), bytes_.begin() + 542 + 184 * i);
        return *this;
    }
    FileImage& lengths(int i, uint8_t wordLength, uint8_t definitionLength) {
        bytes_[2 + i] = wordLength;
        bytes_[22 + i] = definitionLength;
        return *this;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

inline std::vector<uint8_t> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void writeFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace lex::test
