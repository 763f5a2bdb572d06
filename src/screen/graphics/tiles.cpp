/*
 * Builds, while compiling, the table that drawTile looks tile numbers up in. Whole pictures pass
 * through picture and parts of the children through extractPart; entry then joins each resulting
 * image to a colour. A child is a run of one-colour tiles cut from its standing and cheering
 * pictures, with offsets from one shared cell, so drawing the run at that cell puts the figure
 * together. The static asserts check what the cutting relies on, and a picture edited against
 * those rules stops the build.
 */
#include "screen/graphics/tiles.h"

#include "screen/colours.h"
#include "screen/graphics/tile_art.h"

namespace lex {

namespace {

using namespace tiles;

// Each image is made once and shared by every entry that draws it.
template <int CellRows, int CellColumns, PixelArt Art>
inline constexpr TileImage<CellRows, CellColumns> kPicture = picture<CellRows, CellColumns, Art>();

// Cuts a single ink out of a larger picture. One set of arguments names one object, so tiles 14,
// 30, 50 and 70 all point at the same face bytes. Sided = true switches off the check that the ink
// stays inside the part's cells, which the arms need because both are drawn in 'A'.
template <PixelArt Art, char Ink, int Row, int Column, int CellRows, int CellColumns,
          bool Sided = false>
inline constexpr TileImage<CellRows, CellColumns> kPart =
    extractPart<Art, Ink, Row, Column, CellRows, CellColumns, Sided>();

// The entry keeps a pointer into the image, not a copy, so the image must have static storage, as
// the kPicture and kPart constants do.
template <int CellRows, int CellColumns>
constexpr TileEntry entry(const TileImage<CellRows, CellColumns>& image, Colour colour) {
    // The image's size is lost from the type here; drawTile works it out again from the first and
    // last cell, so those two must describe exactly the bytes stored.
    return {image.firstCell, image.lastCell, image.bytes.data(), colour};
}

// The arm parts are cut with Sided = true, so extractPart does not notice an arm pixel outside
// their cells. These checks keep 'A' out of the middle column and the third cell row, where no arm
// tile would pick it up.
static_assert(armsBesideBody(kGirlStanding.view()) && armsBesideBody(kGirlCheering.view()));
static_assert(armsBesideBody(kBoyStanding.view()) && armsBesideBody(kBoyCheering.view()));
// Tiles 14..21 rely on this by joining a raised arm from the cheering picture to a body from the
// standing one. So do tiles 30..69, which paint one pose's arms brown and the other's yellow: if
// the two overlapped, a yellow arm drawn later would cut into a brown one.
static_assert(posesSwapCleanly(kGirlStanding.view(), kGirlCheering.view()),
              "the girl's two poses differ only in arms that never overlap");
static_assert(posesSwapCleanly(kBoyStanding.view(), kBoyCheering.view()),
              "the boy's two poses differ only in arms that never overlap");

// The parts of a child, cells relative to its top-left cell.
template <PixelArt Art>
inline constexpr auto& kFace = kPart<Art, 'F', 0, 0, 1, 3>;
// Hair covers only the top middle cell, so its first and last cell are both 0x0001. A hair pixel
// drawn outside that cell stops the build.
template <PixelArt Art>
inline constexpr auto& kHair = kPart<Art, 'H', 0, 1, 1, 1>;
template <PixelArt Art>
inline constexpr auto& kShirt = kPart<Art, 'S', 1, 0, 1, 3>;
// Legs, feet and the skirt or shorts share the third cell row. Each picture character holds one
// ink, so parts cut from the same picture never claim the same pixel and their order among
// themselves does not matter.
template <PixelArt Art>
inline constexpr auto& kLegs = kPart<Art, 'L', 2, 0, 1, 3>;
template <PixelArt Art>
inline constexpr auto& kFeet = kPart<Art, 'E', 2, 0, 1, 3>;
// The garment inks differ, 'K' for the girl and 'P' for the boy, so these two are tied to one
// picture each instead of taking it as an argument.
inline constexpr auto& kSkirt = kPart<kGirlStanding, 'K', 2, 0, 1, 3>;
inline constexpr auto& kShorts = kPart<kBoyStanding, 'P', 2, 0, 1, 3>;
// A raised arm spans the top two cell rows of its outer column, 28 bytes in all. A lowered arm
// takes only the middle row, 14 bytes.
template <PixelArt Cheering>
inline constexpr auto& kLeftArmRaised = kPart<Cheering, 'A', 0, 0, 2, 1, true>;
template <PixelArt Standing>
inline constexpr auto& kLeftArmLowered = kPart<Standing, 'A', 1, 0, 1, 1, true>;
// Column 2 is part of the stored offset, cells 0x0002 to 0x0102, so the right arm is drawn at the
// same cell as the rest of the child.
template <PixelArt Cheering>
inline constexpr auto& kRightArmRaised = kPart<Cheering, 'A', 0, 2, 2, 1, true>;
template <PixelArt Standing>
inline constexpr auto& kRightArmLowered = kPart<Standing, 'A', 1, 2, 1, 1, true>;

// A child is three cells wide: head, body and legs are its three cell rows.
constexpr int kChildColumns = 3;
// With cells of 8 by 14 pixels the allowed area is x 0..23 and y 14..27.
constexpr bool armsInMiddleRow(std::string_view art) {
    return inkOnlyInside(art, 'A', 0, kCellHeight, kChildColumns * kCellWidth - 1,
                         2 * kCellHeight - 1);
}

// The standing pose has no arm pixels in the top cell row, so the lowered
// arms taken from its middle row are the whole arms.
static_assert(armsInMiddleRow(kGirlStanding.view()));
static_assert(armsInMiddleRow(kBoyStanding.view()));

}  // namespace

// The position in the list is the tile number, so inserting or removing an entry renumbers
// everything after it. Too many entries do not compile, but too few do: the missing ones at the
// end get a null bitmap, which drawTile skips. The extern declaration in the header has to be seen
// first, because a constexpr variable would otherwise be private to this source file.
constexpr std::array<TileEntry, kTileCount> tileTable = {{
    // 0..3: "ABC" and a pencil pointing at the title.
    entry(kPicture<2, 2, kLetterA>, kGreen),
    entry(kPicture<2, 2, kLetterB>, kBlue),
    entry(kPicture<2, 2, kLetterC>, kRed),
    entry(kPicture<2, 4, kPencil>, kBrown),
    // 4..11: the title.
    entry(kPicture<2, 2, kLetterL>, kGreen),
    entry(kPicture<2, 2, kLetterE>, kBlue),
    entry(kPicture<2, 2, kLetterX>, kRed),
    entry(kPicture<2, 2, kLetterI>, kCyan),
    entry(kPicture<2, 2, kLetterM>, kBlue),
    entry(kPicture<2, 2, kLetterO>, kRed),
    entry(kPicture<2, 2, kLetterR>, kCyan),
    entry(kPicture<2, 2, kLetterA>, kRed),
    // 12, 13: spare lettering.
    entry(kPicture<2, 2, kExclamation>, kCyan),
    entry(kPicture<2, 2, kQuestion>, kCyan),

    // 14..21: girl holding the left end of the banner.
    entry(kFace<kGirlStanding>, kBlack),
    entry(kHair<kGirlStanding>, kLightRed),
    entry(kShirt<kGirlStanding>, kYellow),
    entry(kLegs<kGirlStanding>, kLightRed),
    entry(kSkirt, kBlue),
    entry(kLeftArmLowered<kGirlStanding>, kBrown),
    entry(kRightArmRaised<kGirlCheering>, kBrown),
    entry(kFeet<kGirlStanding>, kBlack),
    // 22..29: boy holding the right end of the banner.
    entry(kFace<kBoyStanding>, kBlack),
    entry(kHair<kBoyStanding>, kLightRed),
    entry(kShirt<kBoyStanding>, kYellow),
    entry(kLegs<kBoyStanding>, kLightRed),
    entry(kShorts, kBlue),
    entry(kLeftArmRaised<kBoyCheering>, kBrown),
    entry(kRightArmLowered<kBoyStanding>, kBrown),
    entry(kFeet<kBoyStanding>, kBlack),
    // 30..39: girl, arms raised on yellow.
    entry(kFace<kGirlStanding>, kBlack),
    entry(kHair<kGirlStanding>, kLightRed),
    entry(kShirt<kGirlStanding>, kLightGreen),
    entry(kLegs<kGirlStanding>, kLightRed),
    entry(kSkirt, kBlue),
    entry(kLeftArmRaised<kGirlCheering>, kBrown),
    entry(kLeftArmLowered<kGirlStanding>, kYellow),
    entry(kRightArmRaised<kGirlCheering>, kBrown),
    entry(kRightArmLowered<kGirlStanding>, kYellow),
    entry(kFeet<kGirlStanding>, kBlack),
    // 40..49: boy, arms raised on yellow.
    entry(kFace<kBoyStanding>, kBlack),
    entry(kHair<kBoyStanding>, kLightRed),
    entry(kShirt<kBoyStanding>, kLightGreen),
    entry(kLegs<kBoyStanding>, kLightRed),
    entry(kShorts, kBlue),
    entry(kLeftArmRaised<kBoyCheering>, kBrown),
    entry(kLeftArmLowered<kBoyStanding>, kYellow),
    entry(kRightArmRaised<kBoyCheering>, kBrown),
    entry(kRightArmLowered<kBoyStanding>, kYellow),
    entry(kFeet<kBoyStanding>, kBlack),
    // 50..59: girl, arms lowered on yellow.
    entry(kFace<kGirlStanding>, kBlack),
    entry(kHair<kGirlStanding>, kLightRed),
    entry(kShirt<kGirlStanding>, kLightGreen),
    entry(kLegs<kGirlStanding>, kLightRed),
    entry(kSkirt, kBlue),
    entry(kLeftArmRaised<kGirlCheering>, kYellow),
    entry(kLeftArmLowered<kGirlStanding>, kBrown),
    entry(kRightArmRaised<kGirlCheering>, kYellow),
    entry(kRightArmLowered<kGirlStanding>, kBrown),
    entry(kFeet<kGirlStanding>, kBlack),
    // 60..69: boy, arms lowered on yellow.
    entry(kFace<kBoyStanding>, kBlack),
    entry(kHair<kBoyStanding>, kLightRed),
    entry(kShirt<kBoyStanding>, kLightGreen),
    entry(kLegs<kBoyStanding>, kLightRed),
    entry(kShorts, kBlue),
    entry(kLeftArmRaised<kBoyCheering>, kYellow),
    entry(kLeftArmLowered<kBoyStanding>, kBrown),
    entry(kRightArmRaised<kBoyCheering>, kYellow),
    entry(kRightArmLowered<kBoyStanding>, kBrown),
    entry(kFeet<kBoyStanding>, kBlack),
    // 70..77: girl on the walkway.
    entry(kFace<kGirlStanding>, kBlack),
    entry(kHair<kGirlStanding>, kLightRed),
    entry(kShirt<kGirlStanding>, kLightGreen),
    entry(kLegs<kGirlStanding>, kLightRed),
    entry(kSkirt, kBlue),
    entry(kLeftArmLowered<kGirlStanding>, kBrown),
    entry(kRightArmLowered<kGirlStanding>, kBrown),
    entry(kFeet<kGirlStanding>, kBlack),
    // 78..85: boy on the walkway.
    entry(kFace<kBoyStanding>, kBlack),
    entry(kHair<kBoyStanding>, kLightRed),
    entry(kShirt<kBoyStanding>, kYellow),
    entry(kLegs<kBoyStanding>, kLightRed),
    entry(kShorts, kBlue),
    entry(kLeftArmLowered<kBoyStanding>, kBrown),
    entry(kRightArmLowered<kBoyStanding>, kBrown),
    entry(kFeet<kBoyStanding>, kBlack),

    // 86..92: scenery and the opening screen's small print.
    entry(kPicture<2, 4, kSun>, kYellow),
    entry(kPicture<1, 2, kBird>, kBlack),
    entry(kPicture<2, 8, kCloud>, kWhite),
    entry(kPicture<1, 4, kWindowBar>, kDarkGrey),
    entry(kPicture<1, 2, kDoorHandles>, kDarkGrey),
    entry(kPicture<1, 7, kSmallPrintWord>, kBlack),
    entry(kPicture<1, 4, kSmallPrintNumber>, kBlack),
}};

}  // namespace lex
