#include "platform/sdl/picture_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lex {

namespace {

constexpr int kWeightOne = 128;  // weights are in 128ths
constexpr uint64_t kLanes16 = 0x00FF00FF00FF00FFull;
[[maybe_unused]] constexpr uint64_t kLanes32 = 0x0000FFFF0000FFFFull;
[[maybe_unused]] constexpr uint64_t kBytes32 = 0x000000FF000000FFull;

// The four channels of a pixel spread to 16-bit lanes, so that weighting
// them is one multiplication.
uint64_t spread(uint32_t pixel) {
    return (pixel & 0xFFull) | (uint64_t{(pixel >> 8) & 0xFF} << 16) |
           (uint64_t{(pixel >> 16) & 0xFF} << 32) | (uint64_t{pixel >> 24} << 48);
}

uint32_t gather(uint64_t lanes) {
    return static_cast<uint32_t>((lanes & 0xFF) | ((lanes >> 8) & 0xFF00) |
                                 ((lanes >> 16) & 0xFF0000) | ((lanes >> 24) & 0xFF000000));
}

// Changed rows this close together may be one area: a few unchanged rows
// cost less than another rectangle for the display.
constexpr int kAreaGapRows = 8;
// What another rectangle costs, counted as page pixels drawn.
constexpr int kAreaCostPixels = kScreenWidth;

}  // namespace

void findChangedAreas(const Page& now_page, const Page& was_page, std::vector<PageArea>* areas) {
    areas->clear();
    const auto width = [](RowSpan span) { return span.last - span.first + 1; };
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* now = now_page.data() + static_cast<size_t>(y) * kScreenWidth;
        const uint8_t* was = was_page.data() + static_cast<size_t>(y) * kScreenWidth;
        if (std::memcmp(now, was, kScreenWidth) == 0) continue;
        RowSpan columns{0, kScreenWidth - 1};
        while (now[columns.first] == was[columns.first]) ++columns.first;
        while (now[columns.last] == was[columns.last]) --columns.last;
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

void PictureScaler::setOutput(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    layout_ = layoutFor(width_, height_);
    rows_.clear();
    columns_.clear();
    if (layout_.width <= 0 || layout_.height <= 0) return;

    // Where each of dst_count output pixels falls among the page's page_count
    // pixels enlarged scale times: the two enlarged pixels around its centre,
    // in 16.16 fixed point with the centre offset rounded as SDL's stretch
    // rounds it; the edge pixels are taken alone.
    const auto samples = [](int page_count, int scale, int dst_count) {
        std::vector<Sample> out(static_cast<size_t>(dst_count));
        const int src_count = page_count * scale;
        const int step = static_cast<int>((static_cast<uint32_t>(src_count) << 16) /
                                          static_cast<uint32_t>(dst_count));
        // The first centre, half a step in, less half a pixel.
        const int start = static_cast<int>((int64_t{step} * 0x8000 + 0x8000) >> 16) - 0x8000;
        for (int i = 0; i < dst_count; ++i) {
            const int64_t at = int64_t{start} + int64_t{step} * i;
            int first = 0, second = 0, weight = 0;
            if (at >= 0) {
                const int index = static_cast<int>(at >> 16);
                if (index > src_count - 2) {
                    first = second = src_count - 1;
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
    };
    rows_ = samples(kScreenHeight, layout_.scaleY, layout_.height);
    columns_ = samples(kScreenWidth, layout_.scaleX, layout_.width);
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
                             uint32_t background, RowSpan rows, uint8_t* pixels, int pitch) const {
    drawArea(page, colours, background, rows, RowSpan{0, width_ - 1}, pixels, pitch);
}

namespace {

// One output pixel: the pixels (colour pairs of the upper and lower page row)
// at its two page columns, each mixed vertically, then mixed horizontally.
inline uint32_t mixPixel(unsigned left_pair, unsigned right_pair, int weight,
                         const std::array<uint32_t, 16>& colours,
                         const std::array<uint64_t, 16>& spread_colours, uint64_t w_upper,
                         uint64_t w_lower) {
    const bool one_column = weight == 0 || left_pair == right_pair;
    if (one_column && w_lower == 0) return colours[left_pair >> 4];
    const uint64_t left =
        spread_colours[left_pair >> 4] * w_upper + spread_colours[left_pair & 15] * w_lower;
    if (one_column) return gather((left >> 7) & kLanes16);
    const uint64_t right =
        spread_colours[right_pair >> 4] * w_upper + spread_colours[right_pair & 15] * w_lower;
#if defined(__SSE2__)
    // The four channels of both side by side, each weighted and summed in
    // one step, rounded down once at the end.
    const __m128i sides = _mm_unpacklo_epi16(_mm_cvtsi64_si128(static_cast<long long>(left)),
                                             _mm_cvtsi64_si128(static_cast<long long>(right)));
    const __m128i weights = _mm_set1_epi32(weight << 16 | (kWeightOne - weight));
    __m128i sum = _mm_srli_epi32(_mm_madd_epi16(sides, weights), 14);
    sum = _mm_packs_epi32(sum, sum);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
    // In 32-bit lanes, two channels at a time, rounded down once at the end.
    const auto w_left = static_cast<uint64_t>(kWeightOne - weight);
    const auto w_right = static_cast<uint64_t>(weight);
    const uint64_t even =
        (((left & kLanes32) * w_left + (right & kLanes32) * w_right) >> 14) & kBytes32;
    const uint64_t odd =
        ((((left >> 16) & kLanes32) * w_left + ((right >> 16) & kLanes32) * w_right) >> 14) &
        kBytes32;
    return static_cast<uint32_t>((even & 0xFF) | ((odd & 0xFF) << 8) |
                                 (((even >> 32) & 0xFF) << 16) | (((odd >> 32) & 0xFF) << 24));
#endif
}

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

}  // namespace

// NOLINTNEXTLINE(readability-function-size): one list of steps, to be split
void PictureScaler::drawArea(const Page& page, const std::array<uint32_t, 16>& colours,
                             uint32_t background, RowSpan rows, RowSpan columns, uint8_t* pixels,
                             int pitch) const {
    const int first = std::max(rows.first, 0);
    const int last = std::min(rows.last, height_ - 1);
    const int left = std::max(columns.first, 0);
    const int right = std::min(columns.last, width_ - 1);
    if (first > last || left > right) return;
    // The part of the area inside the picture, in picture columns, and the
    // page columns it takes.
    const int x_first = std::max(left - layout_.x, 0);
    const int x_last = std::min(right - layout_.x, layout_.width - 1);
    const bool in_picture = x_first <= x_last;
    const int p_first = in_picture ? columns_[static_cast<size_t>(x_first)].first : 0;
    const int p_last = in_picture ? columns_[static_cast<size_t>(x_last)].second : -1;
    const int p_columns = p_last - p_first + 1;
    const auto p_count = static_cast<size_t>(p_columns);

    std::array<uint64_t, 16> spread_colours{};
    for (size_t c = 0; c < 16; ++c) spread_colours[c] = spread(colours[c]);
    // Page rows alike in every pixel the area takes make the same output,
    // whatever their mix: each row is known by the first of its run of
    // equal rows.
    // Only the page rows the area's rows take are looked at.
    const auto picture_rows = [&](int y) {
        return std::clamp(y - layout_.y, 0, layout_.height - 1);
    };
    const int r_first =
        layout_.height > 0 ? rows_[static_cast<size_t>(picture_rows(first))].first : 0;
    const int r_last =
        layout_.height > 0 ? rows_[static_cast<size_t>(picture_rows(last))].second : -1;
    std::array<int, kScreenHeight> alike{};
    for (int y = r_first; y <= r_last; ++y) {
        const uint8_t* row = page.data() + static_cast<size_t>(y) * kScreenWidth + p_first;
        alike[static_cast<size_t>(y)] =
            y > r_first && in_picture && std::memcmp(row, row - kScreenWidth, p_count) == 0
                ? alike[static_cast<size_t>(y - 1)]
                : y;
    }
    // Output rows already drawn from one page row alone, by that row.
    std::array<int, kScreenHeight> drawn_alone;
    drawn_alone.fill(-1);
    Sample previous{-1, -1, -1};
    // Per page column: the colour numbers of the upper and lower row.
    std::array<uint8_t, kScreenWidth> pairs{};

    for (int y = first; y <= last; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
        const int picture_row = y - layout_.y;
        if (picture_row < 0 || picture_row >= layout_.height) {
            std::fill(out + left, out + right + 1, background);
            previous = Sample{-1, -1, -1};
            continue;
        }
        // The bars beside the picture, where the area reaches them.
        for (int x = left; x <= right && x < layout_.x; ++x) out[x] = background;
        for (int x = std::max(layout_.x + layout_.width, left); x <= right; ++x)
            out[x] = background;
        if (!in_picture) continue;
        uint32_t* picture = out + layout_.x;

        Sample row = rows_[static_cast<size_t>(picture_row)];
        row.first = alike[static_cast<size_t>(row.first)];
        row.second = alike[static_cast<size_t>(row.second)];
        if (row.first == row.second) row.weight = 0;
        const int copy_from = row.weight == 0 ? drawn_alone[static_cast<size_t>(row.first)]
                              : (previous.first == row.first && previous.second == row.second &&
                                 previous.weight == row.weight)
                                  ? y - 1
                                  : -1;
        previous = row;
        if (copy_from >= 0) {
            const auto* from = reinterpret_cast<const uint32_t*>(
                pixels + static_cast<std::ptrdiff_t>(copy_from) * pitch);
            std::memcpy(picture + x_first, from + layout_.x + x_first,
                        static_cast<size_t>(x_last - x_first + 1) * sizeof(uint32_t));
            continue;
        }
        if (row.weight == 0) drawn_alone[static_cast<size_t>(row.first)] = y;

        const uint8_t* upper = page.data() + static_cast<size_t>(row.first) * kScreenWidth;
        const uint8_t* lower = page.data() + static_cast<size_t>(row.second) * kScreenWidth;
        for (int p = p_first; p <= p_last; ++p) {
            pairs[static_cast<size_t>(p)] =
                static_cast<uint8_t>((upper[p] & 15) << 4 | (lower[p] & 15));
        }
        const auto w_upper = static_cast<uint64_t>(kWeightOne - row.weight);
        const auto w_lower = static_cast<uint64_t>(row.weight);
        const auto pixel = [&](int x) __attribute__((always_inline)) {
            const Sample& c = columns_[static_cast<size_t>(x)];
            return mixPixel(pairs[static_cast<size_t>(c.first)],
                            pairs[static_cast<size_t>(c.second)], c.weight, colours, spread_colours,
                            w_upper, w_lower);
        };
        // Most of a page is spans of one colour: the output pixels that take
        // only pixels of a span are that colour, filled at once; only those
        // across the edges between spans are mixed one by one.
        int x = x_first;
        for (int p = p_first; p <= p_last;) {
            const int q = spanEnd(pairs.data(), p, p_last);
            const int inside_first = std::max(from_[static_cast<size_t>(p)], x);
            const int inside_last = std::min(upTo_[static_cast<size_t>(q)], x_last);
            if (inside_first <= inside_last) {
                for (; x < inside_first; ++x) picture[x] = pixel(x);
                std::fill(picture + inside_first, picture + inside_last + 1, pixel(inside_first));
                x = inside_last + 1;
            }
            p = q + 1;
        }
        for (; x <= x_last; ++x) picture[x] = pixel(x);
    }
}

}  // namespace lex
