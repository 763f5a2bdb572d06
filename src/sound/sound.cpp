#include "sound/sound.h"

#include "shell/program.h"

namespace lex {

// Silent until the player lands.
void Sound::errorBeep() {}
void Sound::pageAttention() {}
void Sound::playCorrect() {}
void Sound::playIncorrect() {}
void Sound::playTune(const uint8_t*) {}
void Sound::setupSoundProcess() {}

}  // namespace lex
