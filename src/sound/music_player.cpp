#include "sound/music_player.h"

#include "platform/platform.h"

namespace lex {

namespace {

// Semitone of each letter A..G, counted from C.
constexpr std::array<int, 7> kLetterSemitone = {9, 11, 0, 2, 4, 5, 7};

}  // namespace

uint8_t MusicPlayer::Reader::readNumber() {
    uint8_t number = 0;
    while (peek() >= '0' && peek() <= '9') {
        number = static_cast<uint8_t>(number * 10 + (next() - '0'));
    }
    return number;
}

void MusicPlayer::playTune(const uint8_t* tune) {
    size_t length = 0;
    while (!endsTune(tune[length])) ++length;
    playTune(std::string_view(reinterpret_cast<const char*>(tune), length));
}

void MusicPlayer::playTune(std::string_view tune) {
    // The platform clock already runs at the tune tick; tickCount follows it
    // from here to the end of the tune.
    tuneStartTick_ = platform_.ticks();
    tuneStartCount_ = tickCount_;
    Reader reader(tune);
    while (!platform_.keyWaiting()) {
        const uint8_t byte = reader.next();
        if (endsTune(byte)) break;
        if (byte >= 'A' && byte <= 'G') {
            playNote(byte, reader);
            continue;
        }
        switch (byte) {
            case 'O': {
                const uint8_t n = reader.readNumber();
                if (n <= kHighestOctave) octave_ = n;
                break;
            }
            case 'L': {
                const uint8_t n = reader.readNumber();
                if (n >= 1 && n <= kShortestNoteLength) {
                    noteTicks_ = static_cast<uint16_t>(wholeNoteTicks_ / n);
                }
                break;
            }
            case 'T': {
                const uint8_t n = reader.readNumber();
                if (n >= kSlowestTempo) wholeNoteTicks_ = static_cast<uint16_t>(kTempoTicks - n);
                break;
            }
            case 'R':
                rest(reader);
                break;
            case 'M': {
                // An end byte is left for the loop, which ends the tune on it.
                const uint8_t kind = reader.peek();
                if (endsTune(kind)) break;
                reader.next();
                if (kind == 'N') articulation_ = kNormalArticulation;
                if (kind == 'L') articulation_ = kLegato;
                if (kind == 'S') articulation_ = kStaccato;
                break;
            }
            default:
                break;
        }
    }
    platform_.toneOff();
    updateTickCount();
}

void MusicPlayer::playNote(uint8_t letter, Reader& reader) {
    int index = kLetterSemitone[letter - 'A'];
    if (reader.peek() == '#') {
        reader.next();
        ++index;
    } else if (reader.peek() == '-') {
        reader.next();
        --index;
    }
    // C- has no entry of its own: it is the B an octave below.
    const int bIndex = kLetterSemitone['B' - 'A'];
    const unsigned octaveZero = index < 0 ? 2u * noteDivisorTable[bIndex] : noteDivisorTable[index];
    toneDivisor_ = static_cast<uint16_t>(octaveZero >> octave_);
    computeDurations(reader);
    platform_.toneOn(toneDivisor_);
    waitTicks(soundTicks_);
    // Without a gap the next note follows at once: the tone stays on and the
    // next toneOn changes it, so the speaker never passes through silence
    // between notes (the tune's end switches it off).
    if (gapTicks_ == 0) return;
    platform_.toneOff();
    waitTicks(gapTicks_);
}

void MusicPlayer::rest(Reader& reader) {
    const uint8_t n = reader.readNumber();
    if (n < 1 || n > kShortestNoteLength) return;
    noteTicks_ = static_cast<uint16_t>(wholeNoteTicks_ / n);
    computeDurations(reader);
    platform_.toneOff();
    waitTicks(soundTicks_);
}

void MusicPlayer::computeDurations(Reader& reader) {
    if (articulation_ == kLegato) {
        soundTicks_ = noteTicks_;
        gapTicks_ = 0;
    } else {
        gapTicks_ = static_cast<uint16_t>(noteTicks_ / articulation_);
        soundTicks_ = static_cast<uint16_t>(noteTicks_ - gapTicks_);
    }
    const uint16_t dotTicks = soundTicks_ / 2;
    while (reader.peek() == '.') {
        reader.next();
        soundTicks_ = static_cast<uint16_t>(soundTicks_ + dotTicks);
    }
}

void MusicPlayer::waitTicks(uint16_t ticks) {
    if (ticks == 0) return;
    platform_.waitUntilTick(platform_.ticks() + ticks);
    updateTickCount();
}

void MusicPlayer::updateTickCount() {
    tickCount_ = static_cast<uint16_t>(tuneStartCount_ + (platform_.ticks() - tuneStartTick_));
}

}  // namespace lex
