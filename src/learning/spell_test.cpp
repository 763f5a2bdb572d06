#include "learning/spell_test.h"

#include <algorithm>

#include "screen/colours.h"
#include "shell/program.h"

namespace lex {

namespace {


constexpr int kMaxAnswerLength = 25;
constexpr uint8_t kLastAnswerColumn = 76;  // no character is taken from here on
constexpr uint8_t kAnswerRow = 14;

constexpr uint8_t kGirlsCheering = 30;
constexpr uint8_t kBoysCheering = 40;
constexpr uint8_t kGirlsStanding = 50;
constexpr uint8_t kBoysStanding = 60;
constexpr int kTilesPerFigure = 10;

// The cells a stored text may be drawn in; anything a foreign file would put
// beyond them is not drawn.
bool onScreen(const CellPosition& at) {
    return at.row < 25 && at.column < 80;
}

}  // namespace

int usableWordCount(const Program& p) {
    return std::min<int>(p.wordList.wordCount, kMaxWords);
}

void printTwoDigits(Program& p, uint8_t row, uint8_t column, int number, uint8_t colour) {
    Screen& s = p.screen;
    s.formatTwoDigits(number);
    s.setCursor(row, column);
    s.fillColour = kBrown;
    s.textColour = colour;
    s.printMessageOnFill(65);
}

void drawListWindow(Program& p, uint8_t left, uint8_t width, uint8_t nameColumn, uint8_t textColumn,
                    uint16_t introMessage) {
    Screen& s = p.screen;
    s.fillColour = kWhite;
    s.drawFramedWindow(1, left, 5, width);
    s.setCursor(2, nameColumn);
    s.textColour = kRed;
    s.printMessage(13);
    s.advanceCursor();
    s.textColour = kBlack;
    s.printMessage(22);
    s.setCursor(3, textColumn);
    s.printMessage(introMessage);
}

bool refuseEmptyList(Program& p) {
    if (p.wordList.wordCount != 0) return false;
    Screen& s = p.screen;
    s.fillColour = kLightRed;
    s.drawFramedWindow(9, 13, 4, 55);
    s.setCursor(10, 15);
    s.textColour = kBlack;
    s.printMessage(24);
    p.keyboard.waitKey();
    return true;
}

int SpellTest::wordCount() const {
    return usableWordCount(p_);
}

int SpellTest::currentLength() const {
    // A stored length past the field would centre the answer off the screen.
    return std::min<int>(p_.wordList.wordLengths[p_.wordGrid.currentWord], kWordFieldBytes);
}

void SpellTest::spellProcess() {
    Screen& s = p_.screen;
    p_.keyboard.escReturns = 1;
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

    drawListWindow(p_, 17, 46, 32, 19, 97);
    if (!refuseEmptyList(p_)) {
        p_.wordGrid.currentWord = 0;
        s.fillColour = kBrown;
        s.drawFramedWindow(1, 2, 5, 9);
        s.setCursor(2, 4);
        s.textColour = kLightGrey;
        s.printMessage(101);
        printTwoDigits(p_, 4, 7, wordCount(), kLightGrey);
        printTwoDigits(p_, 3, 5, 1, kWhite);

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

        runQuestions();
    }
    p_.keyboard.escReturns = 0;
}

void SpellTest::printMark(uint8_t row, uint8_t column, uint8_t flagOff) {
    Screen& s = p_.screen;
    s.setCursor(row, column);
    s.printMessage(flagOff ? 111 : 112);
}

void SpellTest::showQuestionOptions() {
    Screen& s = p_.screen;
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(98);
    printMark(24, 64, p_.sound.spellingSoundsOff);
    printMark(24, 47, spellGraphicsOff);
}

void SpellTest::showQuestion() {
    Screen& s = p_.screen;
    if (spellGraphicsOff == 0) drawFiguresStanding();
    printTwoDigits(p_, 3, 5, answeredCount + 1, kWhite);
    s.setCursor(9, 10);
    showDefinition();
}

void SpellTest::runQuestions() {
    Screen& s = p_.screen;
    Keyboard& k = p_.keyboard;
    // A question is said once when it is asked, not each time it is drawn
    // again (after Next, or after a key that is no option).
    bool asked = true;
    for (;;) {
        showQuestionOptions();
        showQuestion();
        if (asked) speakWord();
        asked = false;
        // Asking: G and A change a switch and wait again in place.
        bool answered = false;
        bool redraw = false;
        while (!answered && !redraw) {
            const uint8_t key = foldKey(k.waitKey());
            if (key == 'S') {
                answered = true;
            } else if (key == 'N') {
                break;
            } else if (key == 'G') {
                toggleGraphics();
            } else if (key == 'A') {
                p_.sound.spellingSoundsOff ^= 1;
                printMark(24, 64, p_.sound.spellingSoundsOff);
            } else if (key == 'Q') {
                return;
            } else if (k.escReturns == 0) {
                return;
            } else {
                redraw = true;
            }
        }
        if (redraw) continue;
        if (answered) {
            p_.sound.pageAttention();
            readAnswer();
            judgeAnswer();
            s.fillColour = kWhite;
            s.textColour = kBlack;
            s.showOptionsLineFront(107);
            // Answered: only N and Q are offered, so each word is answered once.
            for (;;) {
                const uint8_t key = foldKey(k.waitKey());
                if (key == 'N') break;
                if (key == 'Q' || k.escReturns == 0) return;
            }
        }
        if (nextQuestion() == Next::kEnd) {
            showScore();
            return;
        }
        showQuestion();
        p_.sound.pageAttention();
        asked = true;
    }
}

SpellTest::Next SpellTest::nextQuestion() {
    Screen& s = p_.screen;
    s.fillColour = kYellow;
    s.fillBox(28);
    s.fillColour = kLightGreen;
    s.fillBox(29);
    const int count = wordCount();
    if (answeredCount >= count) return Next::kEnd;
    uint16_t& current = p_.wordGrid.currentWord;
    // Bounded by the list: some word is still unanswered, so it is found
    // within one round.
    for (int step = 0; step < count; ++step) {
        current = static_cast<uint16_t>(current + 1 >= count ? 0 : current + 1);
        if (wordStatus[current] == kNotAnswered) break;
    }
    return Next::kQuestion;
}

void SpellTest::readAnswer() {
    Screen& s = p_.screen;
    Keyboard& k = p_.keyboard;
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(103);
    p_.wordGrid.locateEntry();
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
            p_.sound.errorBeep();
        } else if (s.cursor.column < kLastAnswerColumn && answerLength < kMaxAnswerLength) {
            answerBuffer[answerLength++] = key;
            p_.graphics.drawLargeGlyph(static_cast<uint16_t>(8 * s.cursor.column),
                                       static_cast<uint16_t>(14 * s.cursor.row), kBlack, s.drawPage,
                                       key);
            s.cursor.column = static_cast<uint8_t>(s.cursor.column + 2);
        }
    }
}

void SpellTest::eraseAnswerChar() {
    Screen& s = p_.screen;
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
    Screen& s = p_.screen;
    const uint16_t current = p_.wordGrid.currentWord;
    p_.wordGrid.locateEntry();
    const bool correct = answerLength == p_.wordList.wordLengths[current] &&
                         std::equal(answerBuffer.begin(), answerBuffer.begin() + answerLength,
                                    p_.wordGrid.wordField);
    if (correct) {
        // The ripple comes first; the score follows it.
        p_.sound.playCorrect();
        ++correctCount;
        wordStatus[current] = kCorrect;
        ++answeredCount;
        s.setCursor(18, 32);
        s.textColour = kBlack;
        s.printMessage(99);
        printTwoDigits(p_, 4, 75, correctCount, kWhite);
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
        printTwoDigits(p_, 5, 75, missedCount, kWhite);
        p_.sound.playIncorrect();
        // After the warble, so that the word is heard clearly.
        speakWord();
    }
}

void SpellTest::showScore() {
    Screen& s = p_.screen;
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
    while (foldKey(p_.keyboard.waitKey()) != 'Q') {
    }
}

void SpellTest::listMissedWords() {
    Screen& s = p_.screen;
    const uint16_t saved = p_.wordGrid.currentWord;
    int k = 0;
    for (int entry = 0; entry < wordCount(); ++entry) {
        if (wordStatus[entry] != kMissed) continue;
        if (k < 10) {
            s.setCursor(static_cast<uint8_t>(14 + k), 12);
        } else {
            s.setCursor(static_cast<uint8_t>(4 + k), 52);
        }
        ++k;
        p_.wordGrid.currentWord = static_cast<uint16_t>(entry);
        p_.wordGrid.locateEntry();
        const int length = currentLength();
        for (int i = 0; i < length; ++i) {
            s.textColour = kYellow;
            s.drawChar(kBlockGlyph);
            --s.cursor.column;
            s.textColour = kBlack;
            s.drawChar(p_.wordGrid.wordField[i]);
        }
    }
    p_.wordGrid.currentWord = saved;
    p_.wordGrid.locateEntry();
}

void SpellTest::toggleGraphics() {
    Screen& s = p_.screen;
    if (spellGraphicsOff == 0) {
        spellGraphicsOff = 1;
        s.fillColour = kYellow;
        s.fillBox(31);
    } else {
        spellGraphicsOff = 0;
        drawFiguresStanding();
    }
    printMark(24, 47, spellGraphicsOff);
}

void SpellTest::showDefinition() {
    Screen& s = p_.screen;
    WordGrid& grid = p_.wordGrid;
    grid.locateEntry();
    const int length =
        std::min<int>(p_.wordList.definitionLengths[grid.currentWord], kDefinitionFieldBytes);
    if (length == 0) {
        s.printMessage(34);
        return;
    }
    s.textColour = kBlack;
    for (int i = 0; i < length; ++i) {
        const uint8_t b = grid.definitionField[i];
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
    Screen& s = p_.screen;
    p_.wordGrid.locateEntry();
    const int length = currentLength();
    s.setCursor(17, static_cast<uint8_t>(40 - length));
    s.drawFramedWindow(16, static_cast<uint8_t>(38 - length), 3,
                       static_cast<uint8_t>(2 * length + 3));
    for (int i = 0; i < length; ++i) {
        s.drawChar(p_.wordGrid.wordField[i]);
        s.drawChar(' ');
    }
}

void SpellTest::speakWord() {
    const auto& word = p_.wordList.words[p_.wordGrid.currentWord];
    p_.sound.speakWord(
        {reinterpret_cast<const char*>(word.data()), static_cast<size_t>(currentLength())});
}

void SpellTest::drawFigures(uint8_t girlTile, uint8_t boyTile) {
    Graphics& g = p_.graphics;
    const uint8_t page = p_.screen.drawPage;
    // Girls a row above the boys, alternating across the screen without gaps.
    for (uint8_t column = 2; column < 77; column = static_cast<uint8_t>(column + 6)) {
        for (int k = 0; k < kTilesPerFigure; ++k) {
            g.drawTile(static_cast<uint8_t>(girlTile + k), 20, column, page);
        }
    }
    for (uint8_t column = 5; column < 77; column = static_cast<uint8_t>(column + 6)) {
        for (int k = 0; k < kTilesPerFigure; ++k) {
            g.drawTile(static_cast<uint8_t>(boyTile + k), 21, column, page);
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
