#include "screen/pictures/campus_picture.h"

#include "screen/colours.h"
#include "screen/graphics/graphics.h"
#include "screen/screen.h"

namespace lex {

namespace {

// What the picture is drawn with.
struct Canvas {
    Screen& screen;
    Graphics& graphics;
};

constexpr uint8_t kCloudTile = 88;
constexpr uint8_t kWindowBarTile = 89;
constexpr uint8_t kDoorHandlesTile = 90;
constexpr uint8_t kSunTile = 86;
constexpr uint8_t kBirdTile = 87;
constexpr uint16_t kCaptionMessage = 36;

// Screen boxes of the picture.
constexpr uint16_t kBannerBox = 25;
constexpr uint16_t kBannerLeftBarBox = 26;
constexpr uint16_t kBannerRightBarBox = 27;
constexpr uint16_t kDoorLineBox = 34;

// Walkway children: girls (figure 7) and boys (figure 8).
constexpr FigurePlacement girl(uint8_t row, uint8_t column) {
    return {70, 8, {row, column}};
}
constexpr FigurePlacement boy(uint8_t row, uint8_t column) {
    return {78, 8, {row, column}};
}

// In drawing order: three at each end of the walkway, four on and beside
// the steps (those at columns 34 to 42 end up behind the banner).
// clang-format off
constexpr std::array<FigurePlacement, 10> kWalkwayChildren = {{
    girl(15, 4), boy(15, 2), girl(15, 6), girl(15, 75), boy(15, 73),
    girl(15, 71), boy(14, 34), boy(14, 36), girl(15, 38), girl(15, 40),
}};
// clang-format on

constexpr std::array<uint8_t, 4> kUpperWindowColumns = {26, 34, 42, 50};
constexpr std::array<uint8_t, 8> kLowerWindowColumns = {2, 10, 18, 26, 50, 58, 66, 74};
constexpr std::array<CellPosition, 3> kBirds = {{{4, 2}, {5, 5}, {7, 6}}};

void drawFigure(const Canvas& p, const FigurePlacement& figure) {
    for (int t = 0; t < figure.tileCount; ++t) {
        p.graphics.on(p.screen.drawPage)
            .drawTile(static_cast<uint8_t>(figure.firstTile + t), figure.cell);
    }
}

void drawTile(const Canvas& p, uint8_t tile, CellPosition cell) {
    p.graphics.on(p.screen.drawPage).drawTile(tile, cell);
}

}  // namespace

namespace {

void drawSkyAndLawn(const Canvas& p) {
    Screen& s = p.screen;
    s.fillColour = kLightCyan;
    s.clearScreen();
    drawTile(p, kCloudTile, {1, 57});
    drawTile(p, kCloudTile, {2, 61});
    s.fillColour = kLightGreen;
    s.fillCellRect(12, 0, 12, 80);
}

// The main block and the two wings with their windows, the door with its
// handles and the line between its leaves, the steps and the walkway.
void drawBuilding(const Canvas& p) {
    Screen& s = p.screen;
    s.fillColour = kLightRed;
    s.fillCellRect(2, 21, 12, 38);
    s.fillCellRect(9, 0, 5, 21);
    s.fillCellRect(9, 59, 5, 21);

    s.fillColour = kLightGrey;
    for (const uint8_t column : kUpperWindowColumns) {
        s.fillCellRect(4, column, 3, 4);
        drawTile(p, kWindowBarTile, {5, column});
    }
    s.fillColour = kLightGrey;
    for (const uint8_t column : kLowerWindowColumns) {
        s.fillCellRect(10, column, 3, 4);
        drawTile(p, kWindowBarTile, {11, column});
    }

    s.fillColour = kBrown;
    s.fillCellRect(9, 34, 5, 12);
    drawTile(p, kDoorHandlesTile, {11, 39});
    s.fillColour = kDarkGrey;
    s.fillBox(kDoorLineBox);

    s.fillColour = kLightGrey;
    s.fillCellRect(14, 33, 2, 14);
    s.fillColour = kLightGrey;
    s.fillCellRect(15, 0, 3, 80);
}

// The banner, its holders, the bars from their hands to its corners, and
// the lettering.
void drawBanner(const Canvas& p) {
    Screen& s = p.screen;
    s.fillColour = kWhite;
    s.fillBox(kBannerBox);
    for (const FigurePlacement& holder : kBannerHolders) drawFigure(p, holder);
    s.fillColour = kBrown;
    s.fillBox(kBannerLeftBarBox);
    s.fillBox(kBannerRightBarBox);
    for (size_t t = 0; t < kBannerLetterPositions.size(); ++t) {
        drawTile(p, static_cast<uint8_t>(t), kBannerLetterPositions[t]);
    }
}

}  // namespace

void drawCampusPicture(Screen& screen, Graphics& graphics) {
    const Canvas p{screen, graphics};
    Screen& s = p.screen;
    s.drawPage = s.backPage;
    drawSkyAndLawn(p);
    drawBuilding(p);

    const Colour savedTextColour = s.textColour;
    s.setCursor(2, 30);
    s.textColour = kLightGrey;
    s.printMessage(kCaptionMessage);
    s.textColour = savedTextColour;

    for (const FigurePlacement& child : kWalkwayChildren) drawFigure(p, child);
    drawBanner(p);
    drawTile(p, kSunTile, {1, 6});
    for (const CellPosition& bird : kBirds) drawTile(p, kBirdTile, bird);
}

}  // namespace lex
