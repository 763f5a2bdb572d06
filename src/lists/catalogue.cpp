// The catalogue of list files: the directory scan with its insertion sort,
// the five-column grid and the picker that moves a highlight over it.
#include <algorithm>

#include "keys/keyboard.h"
#include "lists/list_store.h"
#include "lists/lists.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

namespace {

constexpr Colour kNameColour = kLightRed;
constexpr Colour kHighlightColour = kYellow;

// The grid: columns of ten names, 15 cells apart, from row 9, column 6.
constexpr int kNamesPerColumn = 10;
constexpr int kGridTop = 9;
constexpr int kGridLeft = 6;
constexpr int kColumnSpacing = 15;
static_assert(Lists::kCatalogueCells % kNamesPerColumn == 0);

// Where the scan reports that there is nothing to show.
constexpr CellPosition kScanReportCell = {12, 8};
constexpr uint16_t kNoListFilesMessage = 38;
constexpr uint16_t kInvalidPathMessage = 39;
constexpr uint16_t kEndMessage = 40;  // "** End **"

uint8_t cellRow(int index) {
    return static_cast<uint8_t>(kGridTop + index % kNamesPerColumn);
}
uint8_t cellColumn(int index) {
    return static_cast<uint8_t>(kGridLeft + kColumnSpacing * (index / kNamesPerColumn));
}

}  // namespace

// Names beyond the grid's 50 cells stay in the table (and in the count the
// 50-list limit looks at) but are never shown or picked.
int Lists::shownNames() const {
    return std::min<int>(catalogueCount, kCatalogueCells);
}

void Lists::scanDirectory() {
    Screen& s = screen_;
    catalogueCount = 0;
    catalogueIndex = 0;
    s.setCursor(kScanReportCell);
    const int result = listfs::searchListFiles(
        files_, [this](std::string_view found) { insertCatalogueName(found); });
    if (result == listfs::kFileNotFound || result == listfs::kPathNotFound) {
        s.textColour = kNameColour;
        s.printMessage(result == listfs::kFileNotFound ? kNoListFilesMessage : kInvalidPathMessage);
    }
}

int Lists::countListFiles() {
    int count = 0;
    listfs::searchListFiles(files_, [&count](std::string_view) { ++count; });
    return count;
}

void Lists::insertCatalogueName(std::string_view foundName) {
    // The found name keeps its dot while the stored names are blank-filled,
    // and bytes compare as signed values: the order the lists have always
    // been shown in.
    const auto foundByte = [&](int i) {
        return static_cast<int8_t>(i < static_cast<int>(foundName.size()) ? foundName[i] : 0);
    };
    const auto isSmaller = [&](const ListName& stored) {
        for (int i = 0; i < kNameBytes; ++i) {
            const int8_t a = foundByte(i);
            const int8_t b = static_cast<int8_t>(stored[i]);
            if (a != b) return a < b;
        }
        return false;
    };
    int p = catalogueCount;
    while (p > 0 && isSmaller(catalogue[p - 1])) {
        if (p < kCatalogueCapacity) catalogue[p] = catalogue[p - 1];
        --p;
    }
    if (p >= kCatalogueCapacity) return;
    ListName name;
    name.fill(' ');
    for (int i = 0; i < kNameBytes && i < static_cast<int>(foundName.size()); ++i) {
        if (foundName[i] == '.') break;
        name[i] = static_cast<uint8_t>(foundName[i]);
    }
    catalogue[p] = name;
    if (catalogueCount < kCatalogueCapacity) ++catalogueCount;
}

void Lists::drawCatalogue() {
    Screen& s = screen_;
    s.textColour = kNameColour;
    const int shown = shownNames();
    for (int i = 0; i < shown; ++i) {
        catalogueIndex = static_cast<uint16_t>(i);
        drawCatalogueCell();
    }
    const int last = std::max(shown - 1, 0);
    s.setCursor(static_cast<uint8_t>(cellRow(last) + 1), cellColumn(last));
    s.printMessage(kEndMessage);
    catalogueIndex = catalogueCount;
}

void Lists::drawCatalogueCell() {
    Screen& s = screen_;
    const int index = std::min<int>(catalogueIndex, kCatalogueCapacity - 1);
    s.setCursor(cellRow(index), cellColumn(index));
    for (const uint8_t c : catalogue[index]) s.drawChar(c);
}

uint8_t Lists::pickWordList() {
    Screen& s = screen_;
    const int shown = shownNames();
    if (shown > 0 && catalogueIndex >= shown) catalogueIndex = static_cast<uint16_t>(shown - 1);
    if (shown > 0) {
        s.textColour = kHighlightColour;
        drawCatalogueCell();
        s.markPrinted();
    }
    const auto moveBy = [&](int step) {
        s.textColour = kNameColour;
        drawCatalogueCell();
        catalogueIndex = static_cast<uint16_t>(catalogueIndex + step);
        s.textColour = kHighlightColour;
        drawCatalogueCell();
        s.markPrinted();
    };
    for (;;) {
        const uint8_t key = keyboard_.waitKey();
        const int index = catalogueIndex;
        // Arrows are told by their codes alone, so H, P, K and M move too.
        switch (key) {
            case kKeyUp:
                if (index > 0) moveBy(-1);
                continue;
            case kKeyDown:
                if (index < shown - 1) moveBy(1);
                continue;
            case kKeyLeft:
                if (index >= kNamesPerColumn) moveBy(-kNamesPerColumn);
                continue;
            case kKeyRight:
                if (index + kNamesPerColumn < shown) moveBy(kNamesPerColumn);
                continue;
            default:
                break;
        }
        if (!keyboard_.escArmed()) return key;
        if (key == kKeyEnter && shown > 0) {
            setListName(catalogue[index]);
            return kKeyEnter;
        }
        if (foldKey(key) == 'Q') return 'Q';
    }
}

}  // namespace lex
