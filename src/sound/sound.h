// The four sound effects every screen calls by name, the spoken word, their
// switches, the Setup Sound screen that sets them, and the tune player behind
// them.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/screen.h"
#include "sound/music_player.h"
#include "sound/tunes.h"

namespace lex {

class Keyboard;
class UnsavedWork;
class Platform;

class Sound : public ScreenCues {
public:
    // The speaker of platform; Setup Sound draws on screen and reads keyboard.
    Sound(Platform& platform, Screen& screen, Keyboard& keyboard, UnsavedWork& work);

    // Switches: 1 = off. All sounds are on at start.
    uint8_t errorSoundOff = 0;
    uint8_t attentionSoundOff = 0;
    uint8_t spellingSoundsOff = 0;

    // The player and its settings, kept from one tune to the next.
    MusicPlayer player;

    void errorBeep() override;
    void pageAttention() override;
    void playCorrect();
    void playIncorrect();
    // Says a word of the list, unless spellingSoundsOff; it never waits.
    void speakWord(std::string_view word);
    // Plays a tune text up to its end byte or until a key is waiting, whatever
    // the switches say.
    void playTune(const uint8_t* tune) { player.playTune(tune); }
    void playTune(std::string_view tune) { player.playTune(tune); }
    void setupSoundProcess();

private:
    // The On/Off mark of one switch over its words at column 57 of row.
    void showSwitch(uint8_t row, uint8_t off);
    Platform& platform_;
    Screen& screen_;
    Keyboard& keyboard_;
    UnsavedWork& work_;
};

}  // namespace lex
