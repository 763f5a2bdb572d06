#include "learning/spell_test.h"

#include <algorithm>

#include "authoring/word_grid.h"
#include "keys/esc_scope.h"
#include "keys/keyboard.h"
#include "lists/list_window.h"
#include "screen/colours.h"
#include "screen/graphics/graphics.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

namespace {

constexpr int kMaxAnswerLength = kWordFieldBytes;
constexpr uint8_t kLastAnswerColumn = 76;  // no character is taken from here on
constexpr uint8_t kAnswerRow = 14;

constexpr uint8_t kGirlsCheering = 30;
constexpr uint8_t kBoysCheering = 40;
constexpr uint8_t kGirlsStanding = 50;
constexpr uint8_t kBoysStanding = 60;
constexpr int kTilesPerFigure = 10;

constexpr uint16_t kAnsweredOptions = 107;
// The On/Off marks of the options line.
constexpr uint8_t kSoundMarkColumn = 64;
constexpr uint8_t kGraphicsMarkColumn = 47;

// The cells a stored text may be drawn in; anything a foreign file would put
// beyond them is not drawn.
bool onScreen(const CellPosition& at) {
    return at.row < 25 && at.column < 80;
}

}  // namespace

int SpellTest::wordCount() const {
    return usableWordCount(wordList_);
}

int SpellTest::currentLength() const {
    // A stored length past the field would centre the answer off the screen.
    return std::min<int>(wordList_.wordLengths[wordGrid_.currentWord], kWordFieldBytes);
}

void SpellTest::spellProcess() {
    Screen& s = screen_;
    const EscScope esc(keyboard_);
    correctCount = 0;
    missedCount = 0;
    answeredCount = 0;
    wordStatus.fill(kNotAnswered);

    s.drawPage = s.backPage;
    s.fillColour = kYellow;
    s.fillBox(0);
    s.showTitleBar(35);
    s.fillColour = kWhite;
    s.fillBox(5);
    s.flipPage();

    drawListWindow(
        s, {.left = 17, .width = 46, .nameColumn = 32, .textColumn = 19, .introMessage = 97});
    if (!refuseEmptyList(s, keyboard_, wordList_)) {
        wordGrid_.currentWord = 0;
        s.fillColour = kBrown;
        s.drawFramedWindow(1, 2, 5, 9);
        s.setCursor(2, 4);
        s.textColour = kLightGrey;
        s.printMessage(101);
        s.printTwoDigits(4, 7, wordCount(), kLightGrey);
        s.printTwoDigits(3, 5, 1, kWhite);

        s.fillColour = kBrown;
        s.drawFramedWindow(1, 65, 6, 14);
        s.setCursor(2, 67);
        s.textColour = kLightGrey;
        s.printMessage(102);

        s.fillColour = kLightGreen;
        s.drawFramedWindow(7, 8, 6, 64);
        s.setCursor(8, 34);
        s.textColour = kBlack;
        s.fillColour = kWhite;
        s.printMessageOnFill(93);

        runQuestions(esc);
    }
}

void SpellTest::printMark(uint8_t row, uint8_t column, uint8_t flagOff) {
    Screen& s = screen_;
    s.setCursor(row, column);
    s.printMessage(flagOff ? 111 : 112);
}

void SpellTest::showQuestionOptions() {
    Screen& s = screen_;
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(98);
    printMark(24, kSoundMarkColumn, sound_.spellingSoundsOff);
    printMark(24, kGraphicsMarkColumn, spellGraphicsOff);
}

void SpellTest::showQuestion() {
    Screen& s = screen_;
    if (spellGraphicsOff == 0) drawFiguresStanding();
    s.printTwoDigits(3, 5, answeredCount + 1, kWhite);
    s.setCursor(9, 10);
    showDefinition();
}

void SpellTest::runQuestions(const EscScope& esc) {
    // A question is said once when it is asked, not each time it is drawn
    // again (after Next, or after a key that is no option).
    bool asked = true;
    for (;;) {
        showQuestionOptions();
        showQuestion();
        if (asked) speakWord();
        asked = false;
        const Choice choice = askQuestion(esc);
        if (choice == Choice::leave) return;
        if (choice == Choice::redraw) continue;
        if (choice == Choice::spell && !answerQuestion(esc)) return;
        if (nextQuestion() == Next::kEnd) {
            showScore();
            return;
        }
        showQuestion();
        sound_.pageAttention();
        asked = true;
    }
}

// The question's key wait: G and A change a switch and wait again in place.
SpellTest::Choice SpellTest::askQuestion(const EscScope& esc) {
    for (;;) {
        const uint8_t key = foldKey(keyboard_.waitKey());
        if (key == 'S') return Choice::spell;
        if (key == 'N') return Choice::skip;
        if (key == 'G') {
            toggleGraphics();
        } else if (key == 'A') {
            sound_.spellingSoundsOff ^= 1;
            printMark(24, kSoundMarkColumn, sound_.spellingSoundsOff);
        } else if (key == 'Q' || esc.taken()) {
            // Also once the answer has taken Esc: every other key leaves.
            return Choice::leave;
        } else {
            return Choice::redraw;
        }
    }
}

// Reads and judges the answer; false when the user leaves the test.
bool SpellTest::answerQuestion(const EscScope& esc) {
    Screen& s = screen_;
    sound_.pageAttention();
    readAnswer();
    judgeAnswer();
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(kAnsweredOptions);
    // Answered: only N and Q are offered, so each word is answered once.
    for (;;) {
        const uint8_t key = foldKey(keyboard_.waitKey());
        if (key == 'N') return true;
        if (key == 'Q' || esc.taken()) return false;
    }
}

SpellTest::Next SpellTest::nextQuestion() {
    Screen& s = screen_;
    s.fillColour = kYellow;
    s.fillBox(28);
    s.fillColour = kLightGreen;
    s.fillBox(29);
    const int count = wordCount();
    if (answeredCount >= count) return Next::kEnd;
    uint16_t& current = wordGrid_.currentWord;
    // Bounded by the list: some word is still unanswered, so it is found
    // within one round.
    for (int step = 0; step < count; ++step) {
        current = static_cast<uint16_t>(current + 1 >= count ? 0 : current + 1);
        if (wordStatus[current] == kNotAnswered) break;
    }
    return Next::kQuestion;
}

void SpellTest::readAnswer() {
    Screen& s = screen_;
    Keyboard& k = keyboard_;
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(103);
    // Each typed character takes two columns, so a right answer ends up centred.
    s.setCursor(kAnswerRow, static_cast<uint8_t>(40 - currentLength()));
    answerLength = 0;
    s.textColour = kBlack;
    for (;;) {
        const uint8_t key = k.waitKey();
        if (key == kKeyEnter) {
            if (answerLength != 0) return;
        } else if (key == kKeyBackspace) {
            eraseAnswerChar();
        } else if (key == kKeyEsc) {
            return;
        } else if (key < 32 || key > 122) {
            sound_.errorBeep();
        } else if (s.cursor.column < kLastAnswerColumn && answerLength < kMaxAnswerLength) {
            answerBuffer[answerLength++] = key;
            graphics_.on(s.drawPage).drawLargeGlyph(pixelOf(s.cursor), kBlack, key);
            s.cursor.column = static_cast<uint8_t>(s.cursor.column + 2);
        }
    }
}

void SpellTest::eraseAnswerChar() {
    Screen& s = screen_;
    if (s.cursor.column == s.cursorStart.column) return;
    const CellPosition at = s.cursor;
    s.textColour = kYellow;
    for (uint8_t row = at.row; row <= at.row + 1; ++row) {
        s.cursor = {row, static_cast<uint8_t>(at.column - 2)};
        s.drawChar(kBlockGlyph);
        s.drawChar(kBlockGlyph);
    }
    s.textColour = kBlack;
    s.cursor = {at.row, static_cast<uint8_t>(at.column - 2)};
    --answerLength;
}

void SpellTest::judgeAnswer() {
    Screen& s = screen_;
    const uint16_t current = wordGrid_.currentWord;
    const bool correct = answerLength == wordList_.wordLengths[current] &&
                         std::equal(answerBuffer.begin(), answerBuffer.begin() + answerLength,
                                    wordGrid_.wordField().begin());
    if (correct) {
        // The ripple comes first; the score follows it.
        sound_.playCorrect();
        ++correctCount;
        wordStatus[current] = kCorrect;
        ++answeredCount;
        s.setCursor(18, 32);
        s.textColour = kBlack;
        s.printMessage(99);
        s.printTwoDigits(4, 75, correctCount, kWhite);
        if (spellGraphicsOff == 0) drawFiguresCheering();
    } else {
        s.fillColour = kLightRed;
        s.textColour = kWhite;
        showWordBox();
        ++missedCount;
        wordStatus[current] = kMissed;
        ++answeredCount;
        s.setCursor(19, 29);
        s.textColour = kBlack;
        s.printMessage(100);
        s.printTwoDigits(5, 75, missedCount, kWhite);
        sound_.playIncorrect();
        // After the warble, so that the word is heard clearly.
        speakWord();
    }
}

void SpellTest::showScore() {
    Screen& s = screen_;
    s.setCursor(8, 29);
    s.fillColour = kLightGreen;
    s.printMessageOnFill(33);
    s.setCursor(10, 32);
    s.textColour = kBlack;
    s.printMessage(26);
    s.fillColour = kWhite;
    s.showOptionsLineFront(105);
    if (missedCount != 0) {
        s.fillColour = kYellow;
        s.fillBox(31);
        s.setCursor(13, 33);
        s.textColour = kBlack;
        s.printMessage(104);
        listMissedWords();
    }
    // Only Q leaves the score; Esc is still the key layer's to judge.
    while (foldKey(keyboard_.waitKey()) != 'Q') {
    }
}

void SpellTest::listMissedWords() {
    Screen& s = screen_;
    const uint16_t saved = wordGrid_.currentWord;
    int k = 0;
    for (int entry = 0; entry < wordCount(); ++entry) {
        if (wordStatus[entry] != kMissed) continue;
        if (k < 10) {
            s.setCursor(static_cast<uint8_t>(14 + k), 12);
        } else {
            s.setCursor(static_cast<uint8_t>(4 + k), 52);
        }
        ++k;
        wordGrid_.currentWord = static_cast<uint16_t>(entry);
        const std::span<const uint8_t> word = wordGrid_.wordField();
        const int length = currentLength();
        for (int i = 0; i < length; ++i) {
            s.textColour = kYellow;
            s.drawChar(kBlockGlyph);
            --s.cursor.column;
            s.textColour = kBlack;
            s.drawChar(word[i]);
        }
    }
    wordGrid_.currentWord = saved;
}

void SpellTest::toggleGraphics() {
    Screen& s = screen_;
    if (spellGraphicsOff == 0) {
        spellGraphicsOff = 1;
        s.fillColour = kYellow;
        s.fillBox(31);
    } else {
        spellGraphicsOff = 0;
        drawFiguresStanding();
    }
    printMark(24, kGraphicsMarkColumn, spellGraphicsOff);
}

void SpellTest::showDefinition() {
    Screen& s = screen_;
    WordGrid& grid = wordGrid_;
    const std::span<const uint8_t> definition = grid.definitionField();
    const int length =
        std::min<int>(wordList_.definitionLengths[grid.currentWord], kDefinitionFieldBytes);
    if (length == 0) {
        s.printMessage(34);
        return;
    }
    s.textColour = kBlack;
    for (int i = 0; i < length; ++i) {
        const uint8_t b = definition[i];
        if (b == 13) {
            s.cursor.column = s.cursorStart.column;
        } else if (b == 10) {
            s.cursor.column = s.cursorStart.column;
            s.cursor.row = static_cast<uint8_t>(std::min(s.cursor.row + 1, 255));
        } else if (onScreen(s.cursor)) {
            s.drawChar(b);
        } else if (s.cursor.column < 255) {
            ++s.cursor.column;
        }
    }
}

void SpellTest::showWordBox() {
    Screen& s = screen_;
    const std::span<const uint8_t> word = wordGrid_.wordField();
    const int length = currentLength();
    s.setCursor(17, static_cast<uint8_t>(40 - length));
    s.drawFramedWindow(16, static_cast<uint8_t>(38 - length), 3,
                       static_cast<uint8_t>(2 * length + 3));
    for (int i = 0; i < length; ++i) {
        s.drawChar(word[i]);
        s.drawChar(' ');
    }
}

void SpellTest::speakWord() {
    const auto& word = wordList_.words[wordGrid_.currentWord];
    sound_.speakWord(
        {reinterpret_cast<const char*>(word.data()), static_cast<size_t>(currentLength())});
}

void SpellTest::drawFigures(uint8_t girlTile, uint8_t boyTile) {
    Graphics& g = graphics_;
    const uint8_t page = screen_.drawPage;
    // Girls a row above the boys, alternating across the screen without gaps.
    constexpr uint8_t kGirlsRow = 20, kBoysRow = 21;
    for (uint8_t column = 2; column < 77; column = static_cast<uint8_t>(column + 6)) {
        for (int k = 0; k < kTilesPerFigure; ++k) {
            g.on(page).drawTile(static_cast<uint8_t>(girlTile + k), {kGirlsRow, column});
        }
    }
    for (uint8_t column = 5; column < 77; column = static_cast<uint8_t>(column + 6)) {
        for (int k = 0; k < kTilesPerFigure; ++k) {
            g.on(page).drawTile(static_cast<uint8_t>(boyTile + k), {kBoysRow, column});
        }
    }
}

void SpellTest::drawFiguresStanding() {
    drawFigures(kGirlsStanding, kBoysStanding);
}
void SpellTest::drawFiguresCheering() {
    drawFigures(kGirlsCheering, kBoysCheering);
}

}  // namespace lex
