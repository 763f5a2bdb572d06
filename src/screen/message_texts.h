// The initial contents of the numbered screen texts. Message n is entry n.
// Byte meanings when drawn: 13 returns to the start column, 10 goes down one
// row, 0..15 and 128..255 switch the text colour for the rest of the message,
// every other byte is a glyph (24..27 are the arrows up, down, right, left).
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
namespace lex {
inline constexpr int kMessageCount = 121;
// The storage of the drive-and-directory fields (messages 66, 84 and 85).
inline constexpr int kDirectoryFieldBytes = 68;
// The messages that are fields other code writes into.
inline constexpr uint16_t kListNameField = 13;  // and ".DTA" in message 14
inline constexpr uint16_t kTwoDigitsField = 65;
inline constexpr uint16_t kDirectoryLabelField = 66;
// The main menu shows the directory label this many characters wide.
inline constexpr int kDirectoryLabelLength = 16;
inline constexpr uint16_t kStartupDirectoryField = 84;
inline constexpr uint16_t kNewDirectoryField = 85;
// The On/Off marks of a sound switch: the black word names the state.
inline constexpr uint16_t kSwitchOffText = 111;
inline constexpr uint16_t kSwitchOnText = 112;
// The messages that hold a name as the program was given it (the list
// name, the file-error line that repeats it, the three directory fields):
// their bytes from kFirstHighColourByte on are the code page's letters and
// are drawn, where in every other message they switch the colour.
inline constexpr uint16_t kFileErrorLineMessage = 15;
constexpr bool holdsName(uint16_t message) {
    return message == kListNameField || message == kFileErrorLineMessage ||
           message == kDirectoryLabelField || message == kStartupDirectoryField ||
           message == kNewDirectoryField;
}
// Text bytes that move the cursor instead of drawing; bytes up to 15 and
// from kFirstHighColourByte on switch the text colour.
inline constexpr uint8_t kReturnByte = 13;
inline constexpr uint8_t kLineFeedByte = 10;
inline constexpr uint8_t kFirstHighColourByte = 128;
// The initial bytes of one message and the bytes of storage it occupies.
// storage >= bytes.size(); storage > size only for writable fields that can grow
// (66, 84 and 85 hold 68 bytes of storage each).
// For every entry bytes.data() points at `storage` readable bytes: the initial
// contents of the whole storage, of which the first bytes.size() are shown.
// Messages 13 and 14 (the list name and ".DTA" with its end byte) lie back to
// back, as do 41 and 42 (the directory-search record), so each pair can be
// copied as one piece.
struct MessageText {
    std::string_view bytes;
    uint16_t storage;
};
extern const std::array<MessageText, kMessageCount> messageTexts;
}  // namespace lex
