// The four sound effects every screen calls by name, their switches, and
// the tune player behind them.
#pragma once

#include <cstdint>

namespace lex {

class Program;

class Sound {
public:
    explicit Sound(Program& program) : p_(program) {}

    // Switches: 1 = off. All sounds are on at start.
    uint8_t errorSoundOff = 0;
    uint8_t attentionSoundOff = 0;
    uint8_t spellingSoundsOff = 0;

    void errorBeep();
    void pageAttention();
    void playCorrect();
    void playIncorrect();
    // Plays a tune text up to its end byte or until a key is waiting.
    void playTune(const uint8_t* tune);
    void setupSoundProcess();

private:
    Program& p_;
};

}  // namespace lex
