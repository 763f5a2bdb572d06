// The tune player: reads a tune text in a small music language and sounds it
// on the speaker, every length counted in ticks of the fast timer
// (1,193,182 / 16,384 Hz, about 13.73 ms).
//
// The language, one element after another:
//   A..G  a note, optionally followed by # (sharp) or - (flat), then any
//         number of dots; each dot adds half the undotted tone time
//   On    octave 0..7            Ln  length 1..64 (1 = whole note)
//   Tn    tempo 32..255 (a whole note is 320 - n ticks; takes effect at the
//         next L or R)
//   Rn    rest of length 1..64 (also sets the length), dots as for notes
//   MN MS ML  normal, staccato, legato
// Numbers are read in 8 bits (each digit: n = (n * 10 + digit) mod 256); a
// number out of range skips its command. Every other byte is skipped. The
// text ends at the first byte 0..13 or 128..255.
//
// The settings stay from one tune to the next, and a key waiting before an
// element stops the tune there; the key is left for the program to read.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lex {

class Platform;

// The bytes that end a tune text: the program's tunes end with a carriage
// return; every byte up to it and every byte from kFirstHighTuneByte on
// ends one too.
inline constexpr uint8_t kTuneEndByte = 13;
inline constexpr uint8_t kFirstHighTuneByte = 128;
constexpr bool endsTune(uint8_t byte) {
    return byte <= kTuneEndByte || byte >= kFirstHighTuneByte;
}

// The ranges of the language's numbers.
inline constexpr uint8_t kHighestOctave = 7;
inline constexpr uint8_t kShortestNoteLength = 64;  // L64, a sixty-fourth note
inline constexpr uint8_t kSlowestTempo = 32;
// A whole note lasts kTempoTicks minus the tempo.
inline constexpr uint16_t kTempoTicks = 320;

// Timer divisors of the notes of octave 0, by semitone from C; the last entry
// is the C above, reached only as B#.
inline constexpr std::array<uint16_t, 13> noteDivisorTable = {
    18148, 17096, 16159, 15320, 14385, 13559, 12822, 12037, 11452, 10724, 10169, 9590, 9014,
};

class MusicPlayer {
public:
    explicit MusicPlayer(Platform& platform) : platform_(platform) {}
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Plays the text from its first byte up to its end byte, or until a key
    // is waiting. Returns with the speaker silent.
    void playTune(const uint8_t* tune);
    // The same for a text held as a view; running off its end counts as the
    // end byte.
    void playTune(std::string_view tune);

    uint8_t octave() const { return octave_; }
    uint16_t wholeNoteTicks() const { return wholeNoteTicks_; }
    uint16_t noteTicks() const { return noteTicks_; }
    uint16_t articulation() const { return articulation_; }
    uint16_t soundTicks() const { return soundTicks_; }
    uint16_t gapTicks() const { return gapTicks_; }
    uint16_t toneDivisor() const { return toneDivisor_; }
    // Ticks counted while tunes played, over all tunes so far (16 bits).
    uint16_t tickCount() const { return tickCount_; }

private:
    // Reads the tune text; past its end every byte reads as the end byte.
    class Reader {
    public:
        explicit Reader(std::string_view text) : text_(text) {}
        uint8_t peek() const {
            return at_ < text_.size() ? static_cast<uint8_t>(text_[at_]) : kTuneEndByte;
        }
        uint8_t next() {
            const uint8_t byte = peek();
            if (at_ < text_.size()) ++at_;
            return byte;
        }
        uint8_t readNumber();

    private:
        std::string_view text_;
        size_t at_ = 0;
    };

    void playNote(uint8_t letter, Reader& reader);
    void rest(Reader& reader);
    // soundTicks and gapTicks from noteTicks and the articulation, then the
    // dots that follow in the text.
    void computeDurations(Reader& reader);
    void waitTicks(uint16_t ticks);
    void updateTickCount();

    // Articulation divisors: the silent part of a note is noteTicks /
    // articulation, except legato, which has none.
    static constexpr uint16_t kNormalArticulation = 8;
    static constexpr uint16_t kLegato = 1;
    static constexpr uint16_t kStaccato = 4;

    // The settings before the first tune: the slowest tempo, quarter notes,
    // normal articulation, and the tone the player has always started with.
    static constexpr uint16_t kFirstWholeNoteTicks = kTempoTicks - kSlowestTempo;
    static constexpr uint16_t kFirstNoteTicks = kFirstWholeNoteTicks / 4;
    static constexpr uint16_t kFirstGapTicks = kFirstNoteTicks / kNormalArticulation;
    static constexpr uint16_t kFirstToneDivisor = 2145;

    Platform& platform_;

    uint8_t octave_ = 0;
    uint16_t wholeNoteTicks_ = kFirstWholeNoteTicks;
    uint16_t noteTicks_ = kFirstNoteTicks;
    uint16_t articulation_ = kNormalArticulation;
    uint16_t soundTicks_ = kFirstNoteTicks - kFirstGapTicks;
    uint16_t gapTicks_ = kFirstGapTicks;
    uint16_t toneDivisor_ = kFirstToneDivisor;
    uint16_t tickCount_ = 0;

    // Where the current tune's ticks started, on the platform clock and on
    // tickCount, so tickCount follows the clock only while a tune plays.
    uint64_t tuneStartTick_ = 0;
    uint16_t tuneStartCount_ = 0;
};

}  // namespace lex
