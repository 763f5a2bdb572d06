#include "shell/startup.h"

#include "keys/esc_scope.h"
#include "screen/pictures/campus_picture.h"
#include "shell/program.h"
#include "sound/tunes.h"

namespace lex {

namespace {

constexpr uint8_t kOpeningPage = 1;
constexpr uint16_t kInstructionsMessage = 2;
constexpr uint16_t kProceedMessage = 6;
constexpr uint16_t kQuestionMessage = 7;
constexpr CellPosition kInstructionsCell{1, 2};
constexpr CellPosition kProceedCell{23, 29};

}  // namespace

Startup::Startup(Program& program)
    : p_(program), opening_(program.graphics, &program.screen.text) {}

void Startup::runStartupSequence() {
    Screen& s = p_.screen;
    // Built on the hidden page and shown whole once the run has played; a
    // key pressed during the run cuts it and stays for the wait below.
    opening_.drawOpeningScreen(kOpeningPage);
    p_.sound.playTune(startupTune.data());
    s.flipPage();

    p_.lists.readCurrentDirectory(Lists::startupDirectory);
    // An empty directory is reported on the opening screen, now shown.
    p_.lists.scanDirectory();

    drawCampusPicture(p_.screen, p_.graphics);
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLine(kQuestionMessage);

    p_.keyboard.waitKey();
    s.flipPage();
    drawInstructionsScreen();
    answerInstructionsQuestion();
}

void Startup::answerInstructionsQuestion() {
    Screen& s = p_.screen;
    Keyboard& k = p_.keyboard;
    EscScope esc(k, EscScope::armLater);
    for (;;) {
        const uint8_t answer = foldKey(k.waitKey());
        if (answer == 'N') return;
        if (answer != 'Y') continue;
        // From the first Y on, Esc at the question goes back instead of
        // ending the program, until one Esc has been taken.
        esc.arm();
        s.flipPage();
        k.waitKey();
        s.flipPage();
    }
}

void Startup::drawInstructionsScreen() {
    Screen& s = p_.screen;
    s.drawPage = s.backPage;
    s.fillColour = kLightGrey;
    s.fillBox(kWholeScreenBox);
    s.setCursor(kInstructionsCell);
    s.textColour = kBlack;
    s.printMessage(kInstructionsMessage);
    s.setCursor(kProceedCell);
    s.printMessage(kProceedMessage);
}

}  // namespace lex
