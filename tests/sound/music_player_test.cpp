// The tune player on the headless backend: what each text sounds, read back
// from the speaker log as (divisor, ticks sounding, ticks silent after).
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "shell/program.h"
#include "sound/tunes.h"

namespace lex {
namespace {

// The defaulted comparison lets EXPECT_EQ match whole vectors of tones at once. A tone is written
// in the order of its fields: {18148, 63, 9} sounds divisor 18148 for 63 ticks and is followed by
// 9 silent ticks.
struct Tone {
    uint16_t divisor = 0;
    uint64_t sound = 0;
    uint64_t gap = 0;
    bool operator==(const Tone&) const = default;
};

// GoogleTest finds this operator by argument lookup in the namespace of Tone and uses it to print
// a mismatch as numbers; without it a failure would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Tone& t) {
    return out << "{" << t.divisor << ", " << t.sound << ", " << t.gap << "}";
}

// What one call of the player did: silence before the first tone, the
// tones with the silence after each (the last one's up to the return).
struct Played {
    // When nothing sounds, this holds the whole length of the call, since there is no tone to
    // carry the silence.
    uint64_t lead = 0;
    std::vector<Tone> tones;
    // Equals lead plus the sound and gap of each tone, because measure() assigns each tick of the
    // call to one of them.
    uint64_t ticks = 0;
};

// Holds one program on its own headless platform, so settings, clock and speaker log last as long
// as the Player. Tests that need fresh settings make a new one; tests about carried settings call
// play() repeatedly on the same one.
class Player {
public:
    Player() : program_(std::make_unique<Program>(platform_)) {}
    // Builds the program through the default constructor first and then queues the keys, so an
    // {After n} delay in the script is in place before the first tune is played.
    explicit Player(std::string_view keys) : Player() { platform_.addScript(keys); }

    HeadlessPlatform& platform() { return platform_; }
    Program& program() { return *program_; }

    // Plays text as callers do, by address; the string's own NUL is an end
    // byte, so a text without 13 still ends.
    Played play(const std::string& text) {
        return measure([&] { program_->sound.playTune(bytes(text)); });
    }
    Played playView(std::string_view text) {
        return measure([&] { program_->sound.playTune(text); });
    }

    // c_str() guarantees a NUL after the text, which the address form of playTune relies on to
    // find an end. The pointer is valid for as long as the string lives unchanged.
    static const uint8_t* bytes(const std::string& text) {
        return reinterpret_cast<const uint8_t*>(text.c_str());
    }

private:
    // Runs f and turns the speaker log records it added into tones and silences. For "L8CR4D" the
    // log has C on from 0 to 32 and D on from 99 to 162; C gets a gap of 99 - 32 = 67, which is
    // its own 4 ticks plus the rest's 63.
    template <typename F>
    Played measure(F&& f) {
        // The log keeps growing over the life of the platform, so the records of this call are
        // those from this index on.
        const size_t before = platform_.soundLog().size();
        const uint64_t start = platform_.ticks();
        f();
        const uint64_t end = platform_.ticks();
        Played played;
        played.ticks = end - start;
        // Marks where the current silence began: the start of the call at first, then the end of
        // the latest tone.
        uint64_t silentFrom = start;
        const auto& log = platform_.soundLog();
        for (size_t i = before; i < log.size(); ++i) {
            EXPECT_FALSE(log[i].bell);
            // Silence before the first tone has no earlier tone to belong to and goes to lead;
            // later silence is the gap of the tone before it.
            if (played.tones.empty()) {
                played.lead = log[i].onTick - silentFrom;
            } else {
                played.tones.back().gap = log[i].onTick - silentFrom;
            }
            played.tones.push_back({log[i].divisor, log[i].offTick - log[i].onTick, 0});
            silentFrom = log[i].offTick;
        }
        // The silence up to the return is not closed by another tone, so it is settled here: as
        // lead if nothing sounded, otherwise as the last tone's gap.
        if (played.tones.empty()) {
            played.lead = end - start;
        } else {
            played.tones.back().gap = end - silentFrom;
        }
        return played;
    }

    HeadlessPlatform platform_;
    std::unique_ptr<Program> program_;
};

// One text with the lead and tones it must give; what names the case in a failure message. The
// total length is not stored, as the test adds it up from the other fields.
struct TuneCase {
    const char* what;
    std::string text;
    uint64_t lead;
    std::vector<Tone> tones;
};

// Every case starts from a fresh player: octave 0, whole note 288 ticks,
// length 4 (72 ticks), normal articulation.
const std::vector<TuneCase> kTuneCases = {
    {"initial settings", "C", 0, {{18148, 63, 9}}},
    {"page attention", "T136O2MNL32G\r", 0, {{3009, 5, 0}}},
    {"correct ripple: A and B above the C that follows",
     "T176O4MNL64ABCDEFG\r",
     0,
     {{670, 2, 0}, {599, 2, 0}, {1134, 2, 0}, {1009, 2, 0}, {899, 2, 0}, {847, 2, 0}, {752, 2, 0}}},
    {"incorrect warble, legato",
     "T176O3MLL8AO4AO3AO4A\r",
     0,
     {{1340, 18, 0}, {670, 18, 0}, {1340, 18, 0}, {670, 18, 0}}},

    // Tempo: 8-bit numbers, below 32 skipped, takes effect at the next L.
    {"T20 skipped", "T20L8C", 0, {{18148, 32, 4}}},
    {"T300 read as 44", "T300L8C", 0, {{18148, 30, 4}}},
    {"T255 is the fastest", "T255L64C", 0, {{18148, 1, 0}}},
    {"T32 is the slowest", "T32L1C", 0, {{18148, 252, 36}}},
    {"L4T100C keeps the old length", "L4T100C", 0, {{18148, 63, 9}}},
    {"the new tempo counts from the next L", "L4T100CL4C", 0, {{18148, 63, 9}, {18148, 49, 6}}},

    // Length.
    {"L0 skipped", "L2L0C", 0, {{18148, 126, 18}}},
    {"L65 skipped", "L2L65C", 0, {{18148, 126, 18}}},
    {"L200 skipped", "L2L200C", 0, {{18148, 126, 18}}},
    {"L260 read as 4", "L2L260C", 0, {{18148, 63, 9}}},
    {"L64 taken", "L64C", 0, {{18148, 4, 0}}},
    {"leading zeros", "L0008C", 0, {{18148, 32, 4}}},

    // Octave.
    {"O8 skipped", "O3O8C", 0, {{2268, 63, 9}}},
    {"O259 read as 3", "O259C", 0, {{2268, 63, 9}}},
    {"O without digits is 0", "O3CO C", 0, {{2268, 63, 9}, {18148, 63, 9}}},
    {"top note", "O7B", 0, {{74, 63, 9}}},

    // Notes, sharps, flats and dots.
    {"sharps and flats",
     "O1C#D-E#B#F-",
     0,
     {{8548, 63, 9}, {8548, 63, 9}, {6779, 63, 9}, {4507, 63, 9}, {7192, 63, 9}}},
    {"C- is the B below", "O1C-", 0, {{9590, 63, 9}}},
    {"C4 plays C at the current length and skips the 4",
     "L8C4D",
     0,
     {{18148, 32, 4}, {16159, 32, 4}}},
    {"one dot", "L8C.", 0, {{18148, 48, 4}}},
    {"two dots give twice the undotted tone", "L8C..", 0, {{18148, 64, 4}}},
    {"three dots", "L8C...", 0, {{18148, 80, 4}}},
    {"dot halving rounds down", "T136L32C.", 0, {{18148, 7, 0}}},
    {"dots do not last", "L8C.D", 0, {{18148, 48, 4}, {16159, 32, 4}}},
    {"a dot on its own is skipped", "L8.C", 0, {{18148, 32, 4}}},

    // Rests.
    {"R alone skipped", "L8RC", 0, {{18148, 32, 4}}},
    {"R0 skipped", "L8R0C", 0, {{18148, 32, 4}}},
    {"R65 skipped", "L8R65C", 0, {{18148, 32, 4}}},
    {"R8 rests the sound part of an eighth and keeps length 8", "R8C", 32, {{18148, 32, 4}}},
    {"dotted rest", "R8.C", 48, {{18148, 32, 4}}},
    {"rest between notes", "L8CR4D", 0, {{18148, 32, 4 + 63}, {16159, 63, 9}}},
    {"legato rest is the whole length", "MLR8C", 36, {{18148, 36, 0}}},

    // Articulation.
    {"staccato", "MSL4C", 0, {{18148, 54, 18}}},
    {"legato", "MLL4C", 0, {{18148, 72, 0}}},
    {"back to normal", "MSMNL4C", 0, {{18148, 63, 9}}},
    {"MX changes nothing", "MLMXC", 0, {{18148, 72, 0}}},
    {"M takes the byte after it", "MCD", 0, {{16159, 63, 9}}},
    {"M before the end byte ends the tune", "CM\rD", 0, {{18148, 63, 9}}},

    // Skipped bytes and end bytes.
    {"small letters and other bytes skipped", "cde HIJKNPQSUVWXYZ 0 # - ! ~C", 0, {{18148, 63, 9}}},
    {"byte 14 is not an end",
     "C\x0e"
     "D",
     0,
     {{18148, 63, 9}, {16159, 63, 9}}},
    {"byte 13 ends", "C\rD", 0, {{18148, 63, 9}}},
    {"byte 1 ends",
     "C\x01"
     "D",
     0,
     {{18148, 63, 9}}},
    {"byte 128 ends",
     "C\x80"
     "D",
     0,
     {{18148, 63, 9}}},
    {"byte 255 ends",
     "C\xff"
     "D",
     0,
     {{18148, 63, 9}}},
    {"a number runs up to the end byte", "L8CL", 0, {{18148, 32, 4}}},
    {"empty tune", "\r", 0, {}},
};

TEST(MusicPlayer, TuneTextsSoundAsWritten) {
    for (const TuneCase& c : kTuneCases) {
        SCOPED_TRACE(c.what);
        // A new player for each case keeps tempo, octave, length and articulation from leaking
        // into the next one.
        Player player;
        const Played played = player.play(c.text);
        EXPECT_EQ(played.lead, c.lead);
        EXPECT_EQ(played.tones, c.tones);
        // The call must last exactly as long as its parts. For "R8C" that is a rest of 32, then 32
        // sounding and 4 silent: 68 ticks.
        uint64_t total = c.lead;
        for (const Tone& t : c.tones) total += t.sound + t.gap;
        EXPECT_EQ(played.ticks, total);
    }
}

// Unlike play(), these views have no NUL within their length, so the player must stop at the
// view's size. The cut falls after an M that lacks its second byte, after a plain note, and where
// the digits of O would be read.
TEST(MusicPlayer, RunningOffTheEndOfAViewEndsTheTune) {
    Player player;
    EXPECT_EQ(player.playView("CM").tones, (std::vector<Tone>{{18148, 63, 9}}));
    EXPECT_EQ(player.playView("L8C").tones, (std::vector<Tone>{{18148, 32, 4}}));
    EXPECT_EQ(player.playView("O").tones, std::vector<Tone>{});
}

TEST(MusicPlayer, SettingsCarryFromTuneToTune) {
    Player player;
    // Sets tempo, octave, staccato and length without sounding anything. The next tune's C then
    // lasts 9 ticks, split into 7 sounding and 2 silent.
    player.play("T176O4MSL16\r");
    EXPECT_EQ(player.play("C\r").tones, (std::vector<Tone>{{1134, 7, 2}}));
    // A tempo set in one tune shapes the next tune's lengths.
    player.play("T100MN\r");
    // L4 is what brings the new tempo into the note length: 220 / 4 = 55 ticks, of which 55 / 8 =
    // 6 are silent and 49 sound. The octave is still 4 from the first tune.
    EXPECT_EQ(player.play("L4D\r").tones, (std::vector<Tone>{{1009, 49, 6}}));
    // A command skipped in one tune leaves the setting from the one before.
    EXPECT_EQ(player.play("O9L0E\r").tones, (std::vector<Tone>{{899, 49, 6}}));
    EXPECT_EQ(player.program().sound.player.octave(), 4);
    EXPECT_EQ(player.program().sound.player.wholeNoteTicks(), 220);
    EXPECT_EQ(player.program().sound.player.noteTicks(), 55);
}

TEST(MusicPlayer, TickCountRunsOnlyWhileTunesPlayAndIsNeverReset) {
    Player player;
    MusicPlayer& music = player.program().sound.player;
    EXPECT_EQ(music.tickCount(), 0);
    player.play(std::string(attentionTune.begin(), attentionTune.end()));
    // The counter belongs to the player and adds up over tunes: 5 ticks here, then 14 for seven
    // notes of 2 ticks, then 288 for one legato whole note.
    EXPECT_EQ(music.tickCount(), 5);
    // Time between tunes is not counted.
    player.platform().waitUntilTick(player.platform().ticks() + 100);
    player.play(std::string(correctTune.begin(), correctTune.end()));
    EXPECT_EQ(music.tickCount(), 5 + 14);
    player.play("T32L1MLC\r");
    EXPECT_EQ(music.tickCount(), 5 + 14 + 288);
}

TEST(MusicPlayer, TickCountWrapsInSixteenBits) {
    Player player;
    // 228 legato whole notes of 288 ticks: 65,664 ticks.
    player.play("T32L1ML" + std::string(228, 'C') + "\r");
    // 65664 does not fit in 16 bits, so the counter goes past 65535 to 0 and ends at 128.
    EXPECT_EQ(player.program().sound.player.tickCount(), 65664 - 65536);
}

TEST(MusicPlayer, StartupTuneIsTheChromaticRunOverEightOctaves) {
    // The settings and the first octave take 28 bytes, seven more octaves take 19 each with their
    // O command, and the end byte is one more: 28 + 133 + 1 = 162.
    ASSERT_EQ(startupTune.size(), 162u);
    EXPECT_EQ(startupTune[161], 13);
    // Leaves off the closing 13, so that the loop below can require that no byte before it would
    // end the tune early.
    const std::string text(startupTune.begin(), startupTune.end() - 1);
    EXPECT_EQ(text.substr(0, 28), "T255O0MLL64CC#DD#EFF#GG#AA#B");
    EXPECT_EQ(text.substr(text.size() - 19), "O7CC#DD#EFF#GG#AA#B");
    for (const uint8_t b : text) EXPECT_FALSE(endsTune(b));

    Player player;
    const Played played = player.play(std::string(startupTune.begin(), startupTune.end()));
    ASSERT_EQ(played.tones.size(), 96u);
    for (size_t i = 0; i < 96; ++i) {
        // The remainder picks the note within the octave and the quotient the octave, each octave
        // halving the divisor by a shift. For i = 36 that is C in octave 3: 18148 >> 3 = 2268.
        const auto divisor = static_cast<uint16_t>(noteDivisorTable[i % 12] >> (i / 12));
        EXPECT_EQ(played.tones[i], (Tone{divisor, 1, 0})) << "note " << i;
    }
    EXPECT_EQ(played.tones.front().divisor, 18148);
    EXPECT_EQ(played.tones.back().divisor, 74);
    EXPECT_EQ(played.ticks, 96u);
}

TEST(MusicPlayer, EffectTunesEndWithByte13) {
    // Pointers give the three tunes of different sizes one type, so a single loop can take them.
    for (const auto* tune : {attentionTune.data(), correctTune.data(), incorrectTune.data()}) {
        size_t n = 0;
        while (!endsTune(tune[n])) ++n;
        EXPECT_EQ(tune[n], 13);
    }
    // The sizes count the end byte: 12 bytes of commands and notes plus the 13 make 13 for the
    // attention tune.
    EXPECT_EQ(attentionTune.size(), 13u);
    EXPECT_EQ(correctTune.size(), 19u);
    EXPECT_EQ(incorrectTune.size(), 21u);
}

// A key pressed `after` ticks into "L4CDE": C sounds 0-63 and is silent to
// 72, D sounds 72-135 and is silent to 144.
struct KeyCase {
    // after is the delay of the key, tones is how many notes still sound, and stopTick is when the
    // call must return. A key at 65 falls in C's gap, so one tone sounds and the call returns at
    // 72.
    uint64_t after;
    size_t tones;
    uint64_t stopTick;
};

TEST(MusicPlayer, WaitingKeyStopsTheTuneAfterTheCurrentNoteAndStaysWaiting) {
    const std::vector<KeyCase> cases = {
        {0, 0, 0},     // already waiting: nothing sounds
        {1, 1, 72},    // during the first tone
        {62, 1, 72},   // just before its end
        {65, 1, 72},   // during the gap
        {72, 1, 72},   // as the gap ends
        {73, 2, 144},  // during the second note
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE("key after " + std::to_string(c.after));
        Player player("{After " + std::to_string(c.after) + "}x");
        const Played played = player.play("L4CDE\r");
        EXPECT_EQ(played.tones.size(), c.tones);
        EXPECT_EQ(played.ticks, c.stopTick);
        // Full length for each tone that began shows that a key does not cut a note short.
        for (const Tone& t : played.tones) EXPECT_EQ(t.sound, 63u);
        EXPECT_TRUE(player.platform().keyWaiting());
        // Reading the key here shows that the player looked for it without taking it.
        EXPECT_EQ(player.program().keyboard.waitKey(), 'x');
    }
}

TEST(MusicPlayer, KeyDuringARestStopsAfterTheRest) {
    Player player("{After 80}x");
    // The key comes at 80, inside the rest that runs from 72 to 135. The rest is finished as a
    // note would be, and its 63 ticks join C's own 9 in the gap.
    const Played played = player.play("L4CR4D\r");
    // C to 72, the rest of 63 ticks to 135, then the key stops it before D.
    EXPECT_EQ(played.tones, (std::vector<Tone>{{18148, 63, 9 + 63}}));
    EXPECT_EQ(player.program().keyboard.waitKey(), 'x');
}

TEST(MusicPlayer, KeyStopsEveryLaterTuneUntilItIsRead) {
    Player player("{After 3}x");
    // The key arrives during C and stays unread, which is why the second tune gives no tones at
    // all. Once waitKey() takes it, the third plays its three notes.
    player.play("L4CDE\r");
    EXPECT_TRUE(player.play("L4CDE\r").tones.empty());
    EXPECT_EQ(player.program().keyboard.waitKey(), 'x');
    EXPECT_EQ(player.play("L4CDE\r").tones.size(), 3u);
}

}  // namespace
}  // namespace lex
