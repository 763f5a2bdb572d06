// The numbered screen texts, stored back to back in one block so that the
// writable fields (list name and file extension, the search record) can span
// neighbouring messages as the file-name and search code expect.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "screen/message_texts.h"

namespace lex {

class MessageTable {
public:
    MessageTable();

    // The bytes drawn for message n: its current length from its offset.
    std::span<const uint8_t> text(int n) const;
    uint16_t length(int n) const { return lengths_[n]; }
    void setLength(int n, uint16_t length) { lengths_[n] = length; }
    // Writable storage of message n, running on into the messages after it.
    uint8_t* field(int n) { return store_.data() + offsets_[n]; }
    const uint8_t* field(int n) const { return store_.data() + offsets_[n]; }
    // Replaces message n's bytes (within its storage) and sets its length.
    void setText(int n, std::string_view bytes);
    std::string_view view(int n) const;

private:
    std::vector<uint8_t> store_;
    std::array<uint32_t, kMessageCount> offsets_{};
    std::array<uint16_t, kMessageCount> lengths_{};
    std::array<uint16_t, kMessageCount> storage_{};
};

}  // namespace lex
