#include "sound/sound.h"

#include "keys/esc_scope.h"
#include "keys/keyboard.h"
#include "platform/platform.h"

namespace lex {

namespace {

constexpr uint16_t kSetupTitle = 120;
constexpr uint16_t kSpeakerNote = 117;
constexpr uint16_t kSwitchList = 118;
constexpr uint16_t kSetupOptions = 119;

// The note about the speaker in a framed window near the top; the list of
// switches below it, whose rows end in the words On/Off at kMarkColumn.
constexpr CellRect kNoteWindow{1, 9, 6, 62};
constexpr CellPosition kNoteText{2, 11};
constexpr CellPosition kSwitchListText{8, 9};
constexpr uint8_t kErrorRow = 10;
constexpr uint8_t kAttentionRow = 11;
constexpr uint8_t kSpellingRow = 12;
constexpr uint8_t kMarkColumn = 57;

}  // namespace

Sound::Sound(Platform& platform, Screen& screen, Keyboard& keyboard, UnsavedWork& work)
    : player(platform), platform_(platform), screen_(screen), keyboard_(keyboard), work_(work) {}

// A close request from the desktop can come while a sound plays, so the
// platform hears first whether a change left unsaved work.
void Sound::errorBeep() {
    work_.tellUnsavedWork();
    if (errorSoundOff == 0) platform_.bell();
}

void Sound::pageAttention() {
    work_.tellUnsavedWork();
    if (attentionSoundOff == 0) playTune(attentionTune.data());
}

void Sound::playCorrect() {
    work_.tellUnsavedWork();
    if (spellingSoundsOff == 0) playTune(correctTune.data());
}

void Sound::playIncorrect() {
    work_.tellUnsavedWork();
    if (spellingSoundsOff == 0) playTune(incorrectTune.data());
}

void Sound::speakWord(std::string_view word) {
    // The spoken word belongs with the spelling sounds: one switch for both.
    if (spellingSoundsOff == 0 && !word.empty()) platform_.speakWord(word);
}

void Sound::showSwitch(uint8_t row, uint8_t off) {
    // Drawn over the words "On/Off" of the help text: the word in black names
    // the state in force, the other is grey.
    screen_.printOnOff({row, kMarkColumn}, off != 0);
}

void Sound::setupSoundProcess() {
    Screen& screen = screen_;
    Keyboard& keyboard = keyboard_;
    const EscScope esc(keyboard);

    screen.drawPage = screen.backPage;
    screen.fillColour = kLightCyan;
    screen.fillBox(kWholeScreenBox);
    screen.showTitleBar(kSetupTitle);
    screen.fillColour = kWhite;
    screen.drawFramedWindow(kNoteWindow);
    screen.textColour = kBlack;
    screen.setCursor(kNoteText);
    screen.printMessage(kSpeakerNote);
    screen.setCursor(kSwitchListText);
    screen.printMessage(kSwitchList);
    showSwitch(kErrorRow, errorSoundOff);
    showSwitch(kAttentionRow, attentionSoundOff);
    showSwitch(kSpellingRow, spellingSoundsOff);
    screen.flipPage();

    screen.fillColour = kWhite;
    screen.textColour = kBlack;
    screen.showOptionsLineFront(kSetupOptions);

    // The extended-key flag is not looked at: Down (80) acts as P, Del (83)
    // as S and PgDn (81) as Q.
    for (;;) {
        const KeyPress press = keyboard.waitKeyPress();
        const uint8_t key = foldKey(press.code);
        if (key == 'E') {
            errorSoundOff ^= 1;
            showSwitch(kErrorRow, errorSoundOff);
        } else if (key == 'P') {
            attentionSoundOff ^= 1;
            showSwitch(kAttentionRow, attentionSoundOff);
        } else if (key == 'S') {
            spellingSoundsOff ^= 1;
            showSwitch(kSpellingRow, spellingSoundsOff);
        } else if (key == 'Q' || press.escReturned) {
            break;
        }
    }
}

}  // namespace lex
