#include "platform/display/picture_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lex {

namespace {

constexpr int kWeightOne = 128;  // weights are in 128ths
constexpr uint64_t kLanes32 = 0x0000FFFF0000FFFFull;

// The four channels of a pixel spread to 16-bit lanes, so that weighting
// them is one multiplication.
uint64_t spread(uint32_t pixel) {
    return (pixel & 0xFFull) | (uint64_t{(pixel >> 8) & 0xFF} << 16) |
           (uint64_t{(pixel >> 16) & 0xFF} << 32) | (uint64_t{pixel >> 24} << 48);
}

// Changed rows this close together may be one area: a few unchanged rows
// cost less than another rectangle for the display.
constexpr int kAreaGapRows = 8;
// What another rectangle costs, counted as page pixels drawn.
constexpr int kAreaCostPixels = kScreenWidth;

// The first and the last column where two rows known to differ differ,
// eight columns at a time.
int firstDifference(const uint8_t* now, const uint8_t* was) {
    int x = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; x + 8 <= kScreenWidth; x += 8) {
        uint64_t a, b;
        std::memcpy(&a, now + x, sizeof a);
        std::memcpy(&b, was + x, sizeof b);
        if (a != b) return x + __builtin_ctzll(a ^ b) / 8;
    }
#endif
    while (now[x] == was[x]) ++x;
    return x;
}

int lastDifference(const uint8_t* now, const uint8_t* was) {
    int x = kScreenWidth;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; x >= 8; x -= 8) {
        uint64_t a, b;
        std::memcpy(&a, now + x - 8, sizeof a);
        std::memcpy(&b, was + x - 8, sizeof b);
        if (a != b) return x - 1 - __builtin_clzll(a ^ b) / 8;
    }
#endif
    do --x;
    while (now[x] == was[x]);
    return x;
}

}  // namespace

void findChangedAreas(const Page& nowPage, const Page& wasPage, std::vector<PageArea>* areas) {
    areas->clear();
    const auto width = [](RowSpan span) { return span.last - span.first + 1; };
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* now = nowPage.data() + static_cast<size_t>(y) * kScreenWidth;
        const uint8_t* was = wasPage.data() + static_cast<size_t>(y) * kScreenWidth;
        if (std::memcmp(now, was, kScreenWidth) == 0) continue;
        const RowSpan columns{firstDifference(now, was), lastDifference(now, was)};
        if (!areas->empty() && y - areas->back().rows.last <= kAreaGapRows) {
            PageArea& area = areas->back();
            const RowSpan joined{std::min(area.columns.first, columns.first),
                                 std::max(area.columns.last, columns.last)};
            const int apart =
                width(area.rows) * width(area.columns) + width(columns) + kAreaCostPixels;
            const int together = (y - area.rows.first + 1) * width(joined);
            if (together <= apart) {
                area.rows.last = y;
                area.columns = joined;
                continue;
            }
        }
        areas->push_back(PageArea{{y, y}, columns});
    }
}

// Where each of outCount output pixels falls among the page's pageCount
// pixels enlarged scale times: the two enlarged pixels around its centre, in
// 16.16 fixed point with the centre offset rounded as SDL's stretch rounds
// it; the edge pixels are taken alone.
std::vector<PictureScaler::Sample> PictureScaler::samplesFor(int pageCount, int scale,
                                                             int outCount) {
    std::vector<Sample> out(static_cast<size_t>(outCount));
    const int enlargedCount = pageCount * scale;
    const int step = static_cast<int>((static_cast<uint32_t>(enlargedCount) << 16) /
                                      static_cast<uint32_t>(outCount));
    // The first centre, half a step in, less half a pixel.
    const int start = static_cast<int>((int64_t{step} * 0x8000 + 0x8000) >> 16) - 0x8000;
    for (int i = 0; i < outCount; ++i) {
        const int64_t at = int64_t{start} + int64_t{step} * i;
        int first = 0, second = 0, weight = 0;
        if (at >= 0) {
            const int index = static_cast<int>(at >> 16);
            if (index > enlargedCount - 2) {
                first = second = enlargedCount - 1;
            } else {
                first = index;
                second = index + 1;
                weight = static_cast<int>((at >> 9) & (kWeightOne - 1));
            }
        }
        Sample& s = out[static_cast<size_t>(i)];
        s.first = first / scale;
        s.second = second / scale;
        s.weight = weight;
        if (s.weight == 0 || s.first == s.second) {
            s.second = s.first;
            s.weight = 0;
        }
    }
    return out;
}

void PictureScaler::setOutput(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    layout_ = layoutFor(width_, height_);
    rows_.clear();
    columns_.clear();
    if (layout_.width <= 0 || layout_.height <= 0) return;

    rows_ = samplesFor(kScreenHeight, layout_.scaleY, layout_.height);
    columns_ = samplesFor(kScreenWidth, layout_.scaleX, layout_.width);
    // For each page column p: the first output column that takes nothing
    // left of p, and the last that takes nothing right of it.
    const int count = layout_.width;
    from_.assign(kScreenWidth, count);
    upTo_.assign(kScreenWidth, -1);
    int x = 0;
    for (int p = 0; p < kScreenWidth; ++p) {
        while (x < count && columns_[static_cast<size_t>(x)].first < p) ++x;
        from_[static_cast<size_t>(p)] = x;
    }
    x = count - 1;
    for (int p = kScreenWidth - 1; p >= 0; --p) {
        while (x >= 0 && columns_[static_cast<size_t>(x)].second > p) --x;
        upTo_[static_cast<size_t>(p)] = x;
    }
}

RowSpan PictureScaler::outputRowsFor(RowSpan pageRows) const {
    RowSpan out;
    if (pageRows.empty()) return out;
    const auto hits = [&](const Sample& s) {
        return (s.first >= pageRows.first && s.first <= pageRows.last) ||
               (s.second >= pageRows.first && s.second <= pageRows.last);
    };
    const int count = static_cast<int>(rows_.size());
    int first = 0;
    while (first < count && !hits(rows_[static_cast<size_t>(first)])) ++first;
    if (first == count) return out;
    int last = count - 1;
    while (!hits(rows_[static_cast<size_t>(last)])) --last;
    out.first = layout_.y + first;
    out.last = layout_.y + last;
    return out;
}

RowSpan PictureScaler::outputColumnsFor(RowSpan pageColumns) const {
    RowSpan out;
    if (pageColumns.empty() || layout_.width <= 0) return out;
    // Columns take page pixels in order: the first that takes one at or right
    // of the span's start, the last that takes one at or left of its end.
    const int first =
        from_[static_cast<size_t>(std::clamp(pageColumns.first, 0, kScreenWidth - 1))];
    int last = layout_.width - 1;
    while (last >= 0 && columns_[static_cast<size_t>(last)].first > pageColumns.last) --last;
    // Those before first may still reach into the span with their second pixel.
    int from = first;
    while (from > 0 && columns_[static_cast<size_t>(from - 1)].second >= pageColumns.first) --from;
    if (from > last) return out;
    out.first = layout_.x + from;
    out.last = layout_.x + last;
    return out;
}

void PictureScaler::drawRows(const Page& page, const std::array<uint32_t, 16>& colours,
                             uint32_t background, RowSpan rows, uint8_t* pixels, int pitch) {
    drawArea(page, colours, background, rows, RowSpan{0, width_ - 1}, pixels, pitch);
}

namespace {

// The last index from p on, up to last, that holds the same byte as p.
inline int spanEnd(const uint8_t* bytes, int p, int last) {
    const uint8_t byte = bytes[p];
    int q = p;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Eight bytes at a time: the first that differs is the lowest set byte.
    const uint64_t repeated = byte * 0x0101010101010101ull;
    while (q + 8 <= last) {
        uint64_t next;
        std::memcpy(&next, bytes + q + 1, sizeof next);
        if (const uint64_t differ = next ^ repeated; differ != 0) {
            return q + __builtin_ctzll(differ) / 8;
        }
        q += 8;
    }
#endif
    while (q < last && bytes[q + 1] == byte) ++q;
    return q;
}

// Output pixels of a row from two rows already mixed horizontally (four
// 16-bit channels per pixel, in 128ths): each channel mixed vertically with
// weight (in 128ths) of the lower, rounded down once, as a pixel of four
// bytes.
void mixRows(const uint64_t* upper, const uint64_t* lower, int weight, uint32_t* out, int count) {
    int x = 0;
#if defined(__SSE2__)
    // Two pixels at a time: their channels beside those of the lower row,
    // weighted and summed in one step.
    const __m128i weights = _mm_set1_epi32(weight << 16 | (kWeightOne - weight));
    for (; x + 2 <= count; x += 2) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x));
        __m128i both;
        if (weight == 0) {
            both = _mm_srli_epi16(a, 7);
        } else {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x));
            const __m128i left =
                _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), weights), 14);
            const __m128i right =
                _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), weights), 14);
            both = _mm_packs_epi32(left, right);
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(both, both));
    }
#endif
    const auto upperWeight = static_cast<uint64_t>(kWeightOne - weight);
    const auto lowerWeight = static_cast<uint64_t>(weight);
    for (; x < count; ++x) {
        const uint64_t even =
            ((upper[x] & kLanes32) * upperWeight + (lower[x] & kLanes32) * lowerWeight) >> 14;
        const uint64_t odd = (((upper[x] >> 16) & kLanes32) * upperWeight +
                              ((lower[x] >> 16) & kLanes32) * lowerWeight) >>
                             14;
        out[x] =
            static_cast<uint32_t>((even & 0xFF) | ((odd & 0xFF) << 8) |
                                  (((even >> 32) & 0xFF) << 16) | (((odd >> 32) & 0xFF) << 24));
    }
}

}  // namespace

void PictureScaler::mixColumns(const uint8_t* row, const std::array<uint64_t, 16>& spreadColours,
                               int xFirst, int xLast, uint64_t* out) const {
    const auto mix = [&](int x) __attribute__((always_inline)) {
        const Sample& c = columns_[static_cast<size_t>(x)];
        return spreadColours[row[c.first] & 15] * static_cast<uint64_t>(kWeightOne - c.weight) +
               spreadColours[row[c.second] & 15] * static_cast<uint64_t>(c.weight);
    };
    // Most of a page is spans of one colour: the output pixels that take
    // only pixels of a span are that colour, filled at once; only those
    // across the edges between spans are mixed one by one.
    const int pLast = columns_[static_cast<size_t>(xLast)].second;
    int x = xFirst;
    for (int p = columns_[static_cast<size_t>(xFirst)].first; p <= pLast;) {
        const int q = spanEnd(row, p, pLast);
        const int insideFirst = std::max(from_[static_cast<size_t>(p)], x);
        const int insideLast = std::min(upTo_[static_cast<size_t>(q)], xLast);
        if (insideFirst <= insideLast) {
            for (; x < insideFirst; ++x) out[x] = mix(x);
            std::fill(out + insideFirst, out + insideLast + 1,
                      spreadColours[row[p] & 15] * kWeightOne);
            x = insideLast + 1;
        }
        p = q + 1;
    }
    for (; x <= xLast; ++x) out[x] = mix(x);
}

// What drawing one area takes, worked out once for all its rows.
struct PictureScaler::Area {
    Area(const Page& areaPage, uint32_t areaBackground)
        : page(areaPage), background(areaBackground) {}

    const Page& page;
    uint32_t background;
    std::array<uint64_t, 16> spreadColours{};
    int left = 0;  // the output columns, clipped to the output
    int right = -1;
    // The part of the area inside the picture, in picture columns (none
    // when xLast < xFirst), and the page columns it takes.
    int xFirst = 0;
    int xLast = -1;
    int pFirst = 0;
    int pLast = -1;
    bool inPicture() const { return xFirst <= xLast; }
    // Per page row: the first of its run of rows alike in the columns taken.
    std::array<int, kScreenHeight> alike{};
    // The page rows whose horizontal mix mixed_ holds.
    int kept[2] = {-1, -1};
};

void PictureScaler::drawArea(const Page& page, const std::array<uint32_t, 16>& colours,
                             uint32_t background, RowSpan rows, RowSpan columns, uint8_t* pixels,
                             int pitch) {
    const int first = std::max(rows.first, 0);
    const int last = std::min(rows.last, height_ - 1);
    Area area(page, background);
    area.left = std::max(columns.first, 0);
    area.right = std::min(columns.last, width_ - 1);
    if (first > last || area.left > area.right) return;
    area.xFirst = std::max(area.left - layout_.x, 0);
    area.xLast = std::min(area.right - layout_.x, layout_.width - 1);
    if (area.inPicture()) {
        area.pFirst = columns_[static_cast<size_t>(area.xFirst)].first;
        area.pLast = columns_[static_cast<size_t>(area.xLast)].second;
    }
    for (size_t c = 0; c < 16; ++c) area.spreadColours[c] = spread(colours[c]);
    findAlikeRows(area, first, last);
    for (int y = first; y <= last; ++y) {
        drawAreaRow(area, y,
                    reinterpret_cast<uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch));
    }
}

void PictureScaler::findAlikeRows(Area& area, int first, int last) const {
    // Page rows alike in every pixel the area takes make the same output,
    // whatever their mix: each row is known by the first of its run of
    // equal rows. Only the page rows the area's rows take are looked at.
    const auto pictureRow = [&](int y) { return std::clamp(y - layout_.y, 0, layout_.height - 1); };
    const int rFirst = layout_.height > 0 ? rows_[static_cast<size_t>(pictureRow(first))].first : 0;
    const int rLast = layout_.height > 0 ? rows_[static_cast<size_t>(pictureRow(last))].second : -1;
    const int columns = area.pLast - area.pFirst + 1;
    const auto count = static_cast<size_t>(columns);
    for (int y = rFirst; y <= rLast; ++y) {
        const uint8_t* row = area.page.data() + static_cast<size_t>(y) * kScreenWidth + area.pFirst;
        area.alike[static_cast<size_t>(y)] =
            y > rFirst && area.inPicture() && std::memcmp(row, row - kScreenWidth, count) == 0
                ? area.alike[static_cast<size_t>(y - 1)]
                : y;
    }
}

const uint64_t* PictureScaler::mixedRow(Area& area, int pageRow, int keep) {
    // Each page row is mixed horizontally once, into one of two rows kept:
    // the output rows take page rows in order, two at a time.
    for (size_t s = 0; s < 2; ++s) {
        if (area.kept[s] == pageRow) return mixed_[s].data();
    }
    const size_t s = area.kept[0] == keep ? 1 : 0;
    mixed_[s].resize(static_cast<size_t>(layout_.width));
    mixColumns(area.page.data() + static_cast<size_t>(pageRow) * kScreenWidth, area.spreadColours,
               area.xFirst, area.xLast, mixed_[s].data());
    area.kept[s] = pageRow;
    return mixed_[s].data();
}

void PictureScaler::drawAreaRow(Area& area, int y, uint32_t* out) {
    // Copies, so that the writes through out need not reload them.
    const int left = area.left, right = area.right;
    const uint32_t background = area.background;
    const int pictureRow = y - layout_.y;
    if (pictureRow < 0 || pictureRow >= layout_.height) {
        std::fill(out + left, out + right + 1, background);
        return;
    }
    // The bars beside the picture, where the area reaches them.
    for (int x = left; x <= right && x < layout_.x; ++x) out[x] = background;
    for (int x = std::max(layout_.x + layout_.width, left); x <= right; ++x) out[x] = background;
    if (!area.inPicture()) return;

    const Sample& sample = rows_[static_cast<size_t>(pictureRow)];
    const int upperRow = area.alike[static_cast<size_t>(sample.first)];
    const int lowerRow = area.alike[static_cast<size_t>(sample.second)];
    const int weight = upperRow == lowerRow ? 0 : sample.weight;
    const uint64_t* upper = mixedRow(area, upperRow, lowerRow);
    const uint64_t* lower = weight == 0 ? upper : mixedRow(area, lowerRow, upperRow);
    mixRows(upper + area.xFirst, lower + area.xFirst, weight, out + layout_.x + area.xFirst,
            area.xLast - area.xFirst + 1);
}

}  // namespace lex
