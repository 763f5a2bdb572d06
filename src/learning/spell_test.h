// The Spell test: each word of the current list is asked by its definition,
// the typed answer is compared byte for byte, a score is kept and the missed
// words are listed at the end. Also the two displays Study shares with it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "learning/spell_results.h"
#include "lists/word_list.h"
#include "screen/graphics/geometry.h"

namespace lex {

class EscScope;
class Graphics;
class Keyboard;
class Screen;
class Sound;
class WordGrid;

class SpellTest {
public:
    // listName is the current list's name (eight blank-padded bytes), read
    // when a test's results are handed on; results may be null.
    SpellTest(Screen& screen, Graphics& graphics, Keyboard& keyboard, Sound& sound,
              WordList& wordList, WordGrid& wordGrid, std::span<const uint8_t> listName,
              SpellResults* results)
        : screen_(screen),
          graphics_(graphics),
          keyboard_(keyboard),
          sound_(sound),
          wordList_(wordList),
          wordGrid_(wordGrid),
          listName_(listName),
          results_(results) {}

    void spellProcess();

    // "End of this word list", once the last word is past.
    static constexpr uint16_t kEndOfListMessage = 33;
    // Where the callers of showDefinition put the cursor.
    static constexpr CellPosition kDefinitionStart{9, 10};
    // The brown window with the word's number and the list's count at the
    // left of the screen; Study has a second one on the right.
    static constexpr uint8_t kLeftNumberWindow = 2;

    // Definition of currentWord from the cursor.
    void showDefinition();
    // Word of currentWord letter-spaced in a framed window on rows 16-18, in
    // the caller's fillColour and textColour.
    void showWordBox();
    // Says the word of currentWord as stored, unless the spelling sounds are
    // off.
    void speakWord();

    void drawFiguresStanding();
    void drawFiguresCheering();

    // The parts of the screen Study draws as the test does.
    // The light-green window of the definition, its label at labelColumn.
    void drawDefinitionWindow(uint8_t labelColumn);
    // A number window with the list's word count, at column left.
    void drawNumberWindow(uint8_t left);
    // The word's number in the number window at column left.
    void printWordNumber(uint8_t left, int number);
    // An On/Off mark of the options line: Off in force when flagOff is set.
    void printOnOffMark(CellPosition at, uint8_t flagOff);
    // Removes the answer, the word and the notes under them, and the
    // definition text, before the next word is shown.
    void clearWordArea();

    // Per entry: 0 not answered yet, 1 spelled correctly, 2 missed.
    static constexpr uint8_t kNotAnswered = 0;
    static constexpr uint8_t kCorrect = 1;
    static constexpr uint8_t kMissed = 2;

    // State of one test, reset when a test starts.
    std::array<uint8_t, kMaxWords> wordStatus{};
    uint16_t correctCount = 0;
    uint16_t missedCount = 0;
    uint16_t answeredCount = 0;
    static constexpr int kAnswerBufferBytes = 62;
    std::array<uint8_t, kAnswerBufferBytes> answerBuffer{};
    uint16_t answerLength = 0;

    // Outlives a test: 1 = the figure row is not drawn.
    uint8_t spellGraphicsOff = 0;

private:
    enum class Next { kQuestion, kEnd };
    enum class Choice { spell, skip, redraw, leave };

    // The question loop; returns when the test ends.
    void runQuestions(const EscScope& esc);
    Choice askQuestion(const EscScope& esc);
    bool answerQuestion(const EscScope& esc);
    void showQuestionOptions();
    void showQuestion();
    void readAnswer();
    void eraseAnswerChar();
    void judgeAnswer();
    // Moves to the next unanswered word; kEnd once every word is answered.
    Next nextQuestion();
    void showScore();
    // Hands the answered words to results_, if the user asked for them.
    void keepResults();
    void listMissedWords();
    void toggleGraphics();
    void showOutcome(bool correct);
    void drawFigures(uint8_t girlTile, uint8_t boyTile);
    int wordCount() const;
    int currentLength() const;

    Screen& screen_;
    Graphics& graphics_;
    Keyboard& keyboard_;
    Sound& sound_;
    WordList& wordList_;
    WordGrid& wordGrid_;
    std::span<const uint8_t> listName_;
    SpellResults* results_;
};

}  // namespace lex
