/*
 * Lays the texts end to end in one byte block and keeps an offset, a current length and a storage
 * size for each, so that reads and writes find a message by its number.
 */
#include "screen/message_table.h"

#include <algorithm>

namespace lex {

MessageTable::MessageTable() {
    uint32_t total = 0;
    for (const MessageText& m : messageTexts) total += m.storage;
    store_.assign(total, 0);
    uint32_t offset = 0;
    for (int n = 0; n < kMessageCount; ++n) {
        const MessageText& m = messageTexts[n];
        // Message 0 takes 8 bytes, so message 1 starts at 8 and message 2 at 9.
        offsets_[n] = offset;
        lengths_[n] = static_cast<uint16_t>(m.bytes.size());
        storage_[n] = m.storage;
        std::copy(m.bytes.begin(), m.bytes.end(), store_.begin() + offset);
        offset += m.storage;
    }
}

std::span<const uint8_t> MessageTable::text(int n) const {
    return {store_.data() + offsets_[n], lengths_[n]};
}

std::string_view MessageTable::view(int n) const {
    return {reinterpret_cast<const char*>(store_.data() + offsets_[n]), lengths_[n]};
}

void MessageTable::setText(int n, std::string_view bytes) {
    // Longer input is cut: ten bytes for message 13 store eight.
    const size_t count = std::min<size_t>(bytes.size(), storage_[n]);
    std::copy_n(bytes.begin(), count, store_.begin() + offsets_[n]);
    lengths_[n] = static_cast<uint16_t>(count);
}

}  // namespace lex
