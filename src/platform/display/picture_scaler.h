// The page enlarged to a window without a graphics card's help: the same
// two stages as the renderer path (whole-number nearest enlargement, then the
// smooth last fraction to the 4:3 rectangle of DisplayLayout), worked out on
// the CPU straight into the window's pixels, a few rows at a time.
//
// The smooth stage follows the arithmetic of SDL's software stretch as it
// runs on x86-64 (16.16 positions through pixel centres, 7-bit weights,
// vertical then horizontal with one rounding at the end), so a window drawn
// here holds exactly the pixels SDL's software renderer shows for it.
// No SDL here: the tests run it on its own.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/display/display_layout.h"
#include "platform/platform.h"

namespace lex {

// A band of rows, first to last inclusive; empty when last < first.
struct RowSpan {
    int first = 0;
    int last = -1;
    bool empty() const { return last < first; }
};

// A rectangle of the page: rows and columns.
struct PageArea {
    RowSpan rows;
    RowSpan columns;
};

// The areas of now that differ from was, top to bottom, into *areas: each
// changed row's changed columns, joined with the rows above where one area
// draws fewer pixels than two (a help panel and a menu item beside it stay
// apart).
void findChangedAreas(const Page& now, const Page& was, std::vector<PageArea>* areas);

class PictureScaler {
public:
    // Prepares the tables for an output of width x height pixels.
    void setOutput(int width, int height);
    int outputWidth() const { return width_; }
    int outputHeight() const { return height_; }
    const DisplayLayout& layout() const { return layout_; }

    // The output rows whose pixels come from any of page rows pageRows.
    RowSpan outputRowsFor(RowSpan pageRows) const;
    // The same for output columns and page columns.
    RowSpan outputColumnsFor(RowSpan pageColumns) const;

    // Writes output rows rows (clipped to the output) of the picture of page
    // into pixels, which holds the whole output with pitch bytes per row:
    // 32-bit pixels of four 8-bit channels in any order, colours[c] being
    // colour number c in that format and background the bars' pixel.
    void drawRows(const Page& page, const std::array<uint32_t, 16>& colours, uint32_t background,
                  RowSpan rows, uint8_t* pixels, int pitch);
    // The same for the output columns columns of those rows only.
    void drawArea(const Page& page, const std::array<uint32_t, 16>& colours, uint32_t background,
                  RowSpan rows, RowSpan columns, uint8_t* pixels, int pitch);

private:
    // One output pixel along an axis: the page pixels it mixes and the
    // weight (0..127, in 128ths) of the second; weight 0 means first only.
    struct Sample {
        int first = 0;
        int second = 0;
        int weight = 0;
    };

    int width_ = 0;
    int height_ = 0;
    DisplayLayout layout_;
    std::vector<Sample> rows_;     // per output row of the picture
    std::vector<Sample> columns_;  // per output column of the picture
    // Per page column p: the first output column taking nothing left of p,
    // and the last taking nothing right of p.
    std::vector<int> from_;
    std::vector<int> upTo_;
    // Two page rows mixed horizontally, per picture column: four 16-bit
    // channels in 128ths, not yet rounded.
    std::array<std::vector<uint64_t>, 2> mixed_;

    // The samples of an axis of outCount output pixels, taking pageCount
    // page pixels enlarged scale times.
    static std::vector<Sample> samplesFor(int pageCount, int scale, int outCount);
    // Writes into out[xFirst..xLast] page row row mixed horizontally.
    void mixColumns(const uint8_t* row, const std::array<uint64_t, 16>& spreadColours, int xFirst,
                    int xLast, uint64_t* out) const;

    // The steps of drawArea: which page rows are alike in the area's
    // columns, a page row mixed horizontally (kept while keep is needed
    // too), and one output row y written into out.
    struct Area;
    void findAlikeRows(Area& area, int first, int last) const;
    const uint64_t* mixedRow(Area& area, int pageRow, int keep);
    void drawAreaRow(Area& area, int y, uint32_t* out);
};

}  // namespace lex
