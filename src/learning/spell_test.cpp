#include "learning/spell_test.h"

#include <algorithm>
#include <limits>

#include "authoring/word_grid.h"
#include "keys/esc_scope.h"
#include "keys/keyboard.h"
#include "lists/list_window.h"
#include "screen/colours.h"
#include "screen/graphics/graphics.h"
#include "screen/message_texts.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

namespace {

constexpr uint16_t kSpellTitle = 35;
constexpr ListWindow kSpellListWindow{
    .left = 17, .width = 46, .nameColumn = 32, .textColumn = 19, .introMessage = 97};

// The number windows: "WORD nn of nn" in light grey, the word's number in
// white over the first "xx", the count over the second.
constexpr uint8_t kNumberWindowTop = 1;
constexpr uint8_t kNumberWindowHeight = 5;
constexpr uint8_t kNumberWindowWidth = 9;
constexpr uint16_t kNumberWindowText = 101;
// Cells inside the window, from its top-left corner.
constexpr CellPosition kNumberTextOffset{1, 2};
constexpr CellPosition kWordNumberOffset{2, 3};
constexpr CellPosition kCountOffset{3, 5};

// The cell at offset inside the number window at column left.
CellPosition inNumberWindow(uint8_t left, CellPosition offset) {
    return {static_cast<uint8_t>(kNumberWindowTop + offset.row),
            static_cast<uint8_t>(left + offset.column)};
}

// The score window, its two counts in white over the starting zeros.
constexpr CellRect kScoreWindow{1, 65, 6, 14};
constexpr CellPosition kScoreText{2, 67};
constexpr uint16_t kScoreMessage = 102;
constexpr CellPosition kCorrectCount{4, 75};
constexpr CellPosition kMissedCount{5, 75};

constexpr CellRect kDefinitionWindow{7, 8, 6, 64};
constexpr uint8_t kDefinitionLabelRow = 8;
constexpr uint16_t kDefinitionLabel = 93;
constexpr uint8_t kSpellDefinitionLabelColumn = 34;
constexpr uint16_t kNoDefinition = 34;  // in light red, where the text would start

// The options lines, and the On/Off marks over "On/Off" in the first.
constexpr uint16_t kQuestionOptions = 98;
constexpr uint16_t kAnswerOptions = 103;
constexpr uint16_t kAnsweredOptions = 107;
constexpr uint16_t kScoreOptions = 105;
constexpr CellPosition kAudioMark{24, 64};
constexpr CellPosition kGraphicsMark{24, 47};

// The answer in large glyphs of two columns each, from the centre column
// less the word's length, so that a right answer stands centred.
constexpr uint8_t kAnswerRow = 14;
constexpr uint8_t kCentreColumn = 40;
constexpr int kMaxAnswerLength = kWordFieldBytes;
constexpr uint8_t kLastAnswerColumn = 76;  // no character is taken from here on
// The correct spelling, letter-spaced in a framed window of three rows.
constexpr uint8_t kWordBoxTop = 16;

// The note under an answer ("THAT IS CORRECT !!", "Sorry, you missed it.")
// and the count the answer adds to.
struct Outcome {
    CellPosition note;
    uint16_t message;
    CellPosition count;
};
constexpr Outcome kCorrectOutcome{{18, 32}, 99, kCorrectCount};
constexpr Outcome kMissedOutcome{{19, 29}, 100, kMissedCount};

// The score screen: notes over the definition window, the missed words
// under it in two columns of ten.
constexpr CellPosition kEndNote{8, 29};
constexpr CellPosition kScoreNote{10, 32};
constexpr uint16_t kNoteYourScore = 26;
constexpr CellPosition kMissedHeading{13, 33};
constexpr uint16_t kMissedWordsMessage = 104;
constexpr uint8_t kMissedListTop = 14;
constexpr int kMissedPerColumn = 10;
constexpr std::array<uint8_t, 2> kMissedListColumns{12, 52};

// The figure row: girls a row above the boys, alternating across the
// screen without gaps, each figure ten tiles.
constexpr uint8_t kGirlsCheering = 30;
constexpr uint8_t kBoysCheering = 40;
constexpr uint8_t kGirlsStanding = 50;
constexpr uint8_t kBoysStanding = 60;
constexpr int kTilesPerFigure = 10;
constexpr uint8_t kGirlsRow = 20;
constexpr uint8_t kBoysRow = 21;
constexpr uint8_t kFirstGirlColumn = 2;
constexpr uint8_t kFirstBoyColumn = 5;
constexpr uint8_t kFigureSpacing = 6;  // a girl and a boy side by side
constexpr uint8_t kFigureRowEnd = 77;  // no figure starts from here on

// The cells a stored text may be drawn in; anything a foreign file would put
// beyond them is not drawn.
bool onScreen(const CellPosition& at) {
    return at.row < kTextRows && at.column < kTextColumns;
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
    s.fillBox(kWholeScreenBox);
    s.showTitleBar(kSpellTitle);
    s.fillColour = kWhite;
    s.fillBox(kBottomLineBox);
    s.flipPage();

    drawListWindow(s, kSpellListWindow);
    if (!refuseEmptyList(s, keyboard_, wordList_)) {
        wordGrid_.currentWord = 0;
        drawNumberWindow(kLeftNumberWindow);
        printWordNumber(kLeftNumberWindow, 1);

        s.fillColour = kBrown;
        s.cellRect = kScoreWindow;
        s.drawFramedWindow();
        s.setCursor(kScoreText);
        s.textColour = kLightGrey;
        s.printMessage(kScoreMessage);

        drawDefinitionWindow(kSpellDefinitionLabelColumn);
        runQuestions(esc);
    }
}

void SpellTest::drawNumberWindow(uint8_t left) {
    Screen& s = screen_;
    s.fillColour = kBrown;
    s.drawFramedWindow(kNumberWindowTop, left, kNumberWindowHeight, kNumberWindowWidth);
    const CellPosition text = inNumberWindow(left, kNumberTextOffset);
    s.setCursor(text);
    s.textColour = kLightGrey;
    s.printMessage(kNumberWindowText);
    const CellPosition count = inNumberWindow(left, kCountOffset);
    s.printTwoDigits(count.row, count.column, wordCount(), kLightGrey);
}

void SpellTest::printWordNumber(uint8_t left, int number) {
    const CellPosition at = inNumberWindow(left, kWordNumberOffset);
    screen_.printTwoDigits(at.row, at.column, number, kWhite);
}

void SpellTest::drawDefinitionWindow(uint8_t labelColumn) {
    Screen& s = screen_;
    s.fillColour = kLightGreen;
    s.cellRect = kDefinitionWindow;
    s.drawFramedWindow();
    s.setCursor(kDefinitionLabelRow, labelColumn);
    s.textColour = kBlack;
    s.fillColour = kWhite;
    s.printMessageOnFill(kDefinitionLabel);
}

void SpellTest::printOnOffMark(CellPosition at, uint8_t flagOff) {
    screen_.printOnOff(at, flagOff != 0);
}

void SpellTest::showQuestionOptions() {
    Screen& s = screen_;
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(kQuestionOptions);
    printOnOffMark(kAudioMark, sound_.spellingSoundsOff);
    printOnOffMark(kGraphicsMark, spellGraphicsOff);
}

void SpellTest::showQuestion() {
    Screen& s = screen_;
    if (spellGraphicsOff == 0) drawFiguresStanding();
    printWordNumber(kLeftNumberWindow, answeredCount + 1);
    s.setCursor(kDefinitionStart);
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
            printOnOffMark(kAudioMark, sound_.spellingSoundsOff);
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

void SpellTest::clearWordArea() {
    Screen& s = screen_;
    s.fillColour = kYellow;
    s.fillBox(kAnswerAreaBox);
    s.fillColour = kLightGreen;
    s.fillBox(kDefinitionTextBox);
}

SpellTest::Next SpellTest::nextQuestion() {
    clearWordArea();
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
    s.showOptionsLineFront(kAnswerOptions);
    s.setCursor(kAnswerRow, static_cast<uint8_t>(kCentreColumn - currentLength()));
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
        } else if (!WordGrid::isWordCharacter(key)) {
            sound_.errorBeep();
        } else if (s.cursor.column < kLastAnswerColumn && answerLength < kMaxAnswerLength) {
            answerBuffer[answerLength++] = key;
            s.textColour = kBlack;
            s.drawLargeChar(key);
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
        showOutcome(true);
        if (spellGraphicsOff == 0) drawFiguresCheering();
    } else {
        s.fillColour = kLightRed;
        s.textColour = kWhite;
        showWordBox();
        ++missedCount;
        wordStatus[current] = kMissed;
        ++answeredCount;
        showOutcome(false);
        sound_.playIncorrect();
        // After the warble, so that the word is heard clearly.
        speakWord();
    }
}

void SpellTest::showOutcome(bool correct) {
    Screen& s = screen_;
    const Outcome& outcome = correct ? kCorrectOutcome : kMissedOutcome;
    s.setCursor(outcome.note.row, outcome.note.column);
    s.textColour = kBlack;
    s.printMessage(outcome.message);
    s.printTwoDigits(outcome.count.row, outcome.count.column, correct ? correctCount : missedCount,
                     kWhite);
}

void SpellTest::showScore() {
    Screen& s = screen_;
    s.setCursor(kEndNote);
    s.fillColour = kLightGreen;
    s.printMessageOnFill(kEndOfListMessage);
    s.setCursor(kScoreNote);
    s.textColour = kBlack;
    s.printMessage(kNoteYourScore);
    s.fillColour = kWhite;
    s.showOptionsLineFront(kScoreOptions);
    if (missedCount != 0) {
        s.fillColour = kYellow;
        s.fillBox(kFigureAreaBox);
        s.setCursor(kMissedHeading);
        s.textColour = kBlack;
        s.printMessage(kMissedWordsMessage);
        listMissedWords();
    }
    keepResults();
    // Only Q leaves the score; Esc is still the key layer's to judge.
    while (foldKey(keyboard_.waitKey()) != 'Q') {
    }
}

void SpellTest::keepResults() {
    if (results_ == nullptr) return;
    SpellTestResult result;
    const auto nameEnd =
        std::find_if(listName_.rbegin(), listName_.rend(), [](uint8_t b) { return b != ' '; });
    result.listName.assign(listName_.begin(), nameEnd.base());
    for (int entry = 0; entry < wordCount(); ++entry) {
        const int wordLength = std::min<int>(wordList_.wordLengths[entry], kWordFieldBytes);
        const int definitionLength =
            std::min<int>(wordList_.definitionLengths[entry], kDefinitionFieldBytes);
        const auto& word = wordList_.words[entry];
        const auto& definition = wordList_.definitions[entry];
        result.words.push_back(
            {std::string(word.begin(), word.begin() + wordLength),
             std::string(definition.begin(), definition.begin() + definitionLength),
             wordStatus[entry] == kCorrect});
    }
    results_->keepSpellTest(result);
}

void SpellTest::listMissedWords() {
    Screen& s = screen_;
    const uint16_t saved = wordGrid_.currentWord;
    int k = 0;
    for (int entry = 0; entry < wordCount(); ++entry) {
        if (wordStatus[entry] != kMissed) continue;
        s.setCursor(static_cast<uint8_t>(kMissedListTop + k % kMissedPerColumn),
                    kMissedListColumns[static_cast<size_t>(k / kMissedPerColumn)]);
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
        s.fillBox(kFigureAreaBox);
    } else {
        spellGraphicsOff = 0;
        drawFiguresStanding();
    }
    printOnOffMark(kGraphicsMark, spellGraphicsOff);
}

void SpellTest::showDefinition() {
    Screen& s = screen_;
    WordGrid& grid = wordGrid_;
    const std::span<const uint8_t> definition = grid.definitionField();
    const int length =
        std::min<int>(wordList_.definitionLengths[grid.currentWord], kDefinitionFieldBytes);
    if (length == 0) {
        s.printMessage(kNoDefinition);
        return;
    }
    s.textColour = kBlack;
    for (int i = 0; i < length; ++i) {
        const uint8_t b = definition[i];
        if (b == kReturnByte) {
            s.cursor.column = s.cursorStart.column;
        } else if (b == kLineFeedByte) {
            s.cursor.column = s.cursorStart.column;
            s.cursor.row = static_cast<uint8_t>(
                std::min<int>(s.cursor.row + 1, std::numeric_limits<uint8_t>::max()));
        } else if (onScreen(s.cursor)) {
            s.drawChar(b);
        } else if (s.cursor.column < std::numeric_limits<uint8_t>::max()) {
            ++s.cursor.column;
        }
    }
}

void SpellTest::showWordBox() {
    Screen& s = screen_;
    const std::span<const uint8_t> word = wordGrid_.wordField();
    const int length = currentLength();
    // The frame and a blank column before the letters; behind them the last
    // letter's own blank, then the frame.
    s.setCursor(kWordBoxTop + 1, static_cast<uint8_t>(kCentreColumn - length));
    s.drawFramedWindow(kWordBoxTop, static_cast<uint8_t>(kCentreColumn - 2 - length), 3,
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
    for (uint8_t column = kFirstGirlColumn; column < kFigureRowEnd;
         column = static_cast<uint8_t>(column + kFigureSpacing)) {
        for (int k = 0; k < kTilesPerFigure; ++k) {
            g.on(page).drawTile(static_cast<uint8_t>(girlTile + k), {kGirlsRow, column});
        }
    }
    for (uint8_t column = kFirstBoyColumn; column < kFigureRowEnd;
         column = static_cast<uint8_t>(column + kFigureSpacing)) {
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
