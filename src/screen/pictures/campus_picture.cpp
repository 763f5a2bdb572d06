#include "screen/pictures/campus_picture.h"

#include <span>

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
constexpr CellPosition kCaptionCell{2, 30};

// Screen boxes of the picture.
constexpr BoxId kBannerBox{25};
constexpr BoxId kBannerLeftBarBox{26};
constexpr BoxId kBannerRightBarBox{27};
constexpr BoxId kDoorLineBox{34};

// Walkway children: girls (figure 7) and boys (figure 8), eight tiles each.
constexpr uint8_t kWalkwayGirlFirstTile = 70;
constexpr uint8_t kWalkwayBoyFirstTile = 78;
constexpr uint8_t kChildTiles = 8;
constexpr FigurePlacement girl(uint8_t row, uint8_t column) {
    return {kWalkwayGirlFirstTile, kChildTiles, {row, column}};
}
constexpr FigurePlacement boy(uint8_t row, uint8_t column) {
    return {kWalkwayBoyFirstTile, kChildTiles, {row, column}};
}

// In drawing order: three at each end of the walkway, four on and beside
// the steps (those at columns 34 to 42 end up behind the banner).
// clang-format off
constexpr std::array<FigurePlacement, 10> kWalkwayChildren = {{
    girl(15, 4), boy(15, 2), girl(15, 6), girl(15, 75), boy(15, 73),
    girl(15, 71), boy(14, 34), boy(14, 36), girl(15, 38), girl(15, 40),
}};
// clang-format on

// The scenery, in cells.
constexpr std::array<CellPosition, 2> kClouds = {{{1, 57}, {2, 61}}};
constexpr CellPosition kSun{1, 6};
constexpr std::array<CellPosition, 3> kBirds = {{{4, 2}, {5, 5}, {7, 6}}};
constexpr CellRect kLawn{12, 0, 12, 80};
constexpr CellRect kMainBlock{2, 21, 12, 38};
constexpr CellRect kLeftWing{9, 0, 5, 21};
constexpr CellRect kRightWing{9, 59, 5, 21};
constexpr CellRect kDoor{9, 34, 5, 12};
constexpr CellPosition kDoorHandles{11, 39};
constexpr CellRect kSteps{14, 33, 2, 14};
constexpr CellRect kWalkway{15, 0, 3, 80};

// Each window is three rows by four columns with its bar across the middle
// row; the upper row of windows is in the main block, the lower one runs
// across both wings.
constexpr uint8_t kWindowRows = 3;
constexpr uint8_t kWindowColumns = 4;
constexpr uint8_t kUpperWindowRow = 4;
constexpr uint8_t kLowerWindowRow = 10;
constexpr std::array<uint8_t, 4> kUpperWindowColumns = {26, 34, 42, 50};
constexpr std::array<uint8_t, 8> kLowerWindowColumns = {2, 10, 18, 26, 50, 58, 66, 74};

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
    for (const CellPosition& cloud : kClouds) drawTile(p, kCloudTile, cloud);
    s.fillColour = kLightGreen;
    s.fillCellRect(kLawn);
}

void drawWindowRow(const Canvas& p, uint8_t row, std::span<const uint8_t> columns) {
    Screen& s = p.screen;
    s.fillColour = kLightGrey;
    for (const uint8_t column : columns) {
        s.fillCellRect(row, column, kWindowRows, kWindowColumns);
        drawTile(p, kWindowBarTile, {static_cast<uint8_t>(row + 1), column});
    }
}

// The main block and the two wings with their windows, the door with its
// handles and the line between its leaves, the steps and the walkway.
void drawBuilding(const Canvas& p) {
    Screen& s = p.screen;
    s.fillColour = kLightRed;
    s.fillCellRect(kMainBlock);
    s.fillCellRect(kLeftWing);
    s.fillCellRect(kRightWing);

    drawWindowRow(p, kUpperWindowRow, kUpperWindowColumns);
    drawWindowRow(p, kLowerWindowRow, kLowerWindowColumns);

    s.fillColour = kBrown;
    s.fillCellRect(kDoor);
    drawTile(p, kDoorHandlesTile, kDoorHandles);
    s.fillColour = kDarkGrey;
    s.fillBox(kDoorLineBox);

    s.fillColour = kLightGrey;
    s.fillCellRect(kSteps);
    s.fillCellRect(kWalkway);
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

    {
        const SavedDrawingState saved(s, SavedDrawingState::kTextColour);
        s.setCursor(kCaptionCell);
        s.textColour = kLightGrey;
        s.printMessage(kCaptionMessage);
    }

    for (const FigurePlacement& child : kWalkwayChildren) drawFigure(p, child);
    drawBanner(p);
    drawTile(p, kSunTile, kSun);
    for (const CellPosition& bird : kBirds) drawTile(p, kBirdTile, bird);
}

}  // namespace lex
