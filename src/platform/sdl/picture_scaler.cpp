#include "platform/sdl/picture_scaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace lex {

namespace {

constexpr int kWeightOne = 128;  // weights are in 128ths
constexpr uint64_t kLanes16 = 0x00FF00FF00FF00FFull;
constexpr uint64_t kLanes32 = 0x0000FFFF0000FFFFull;
constexpr uint64_t kBytes32 = 0x000000FF000000FFull;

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

}  // namespace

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
    for (const Sample& s : samples(kScreenWidth, layout_.scaleX, layout_.width)) {
        if (!columns_.empty()) {
            ColumnRun& run = columns_.back();
            if (run.sample.first == s.first && run.sample.second == s.second &&
                run.sample.weight == s.weight) {
                ++run.count;
                continue;
            }
        }
        columns_.push_back(ColumnRun{s, 1});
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

void PictureScaler::drawRows(const Page& page, const std::array<uint32_t, 16>& colours,
                             uint32_t background, RowSpan rows, uint8_t* pixels, int pitch) const {
    const int first = std::max(rows.first, 0);
    const int last = std::min(rows.last, height_ - 1);
    // Per pair of colour numbers (upper row's << 4 | lower row's): the
    // vertical mix in 16-bit lanes, and that mix as a finished pixel.
    std::array<uint64_t, 256> mixed{};
    std::array<uint32_t, 256> finished{};
    int tables_weight = -1;
    const Sample* previous = nullptr;

    for (int y = first; y <= last; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
        const int picture_row = y - layout_.y;
        if (picture_row < 0 || picture_row >= layout_.height) {
            std::fill(out, out + width_, background);
            previous = nullptr;
            continue;
        }
        const Sample& row = rows_[static_cast<size_t>(picture_row)];
        // Rows made of the same page rows alike are the same pixels.
        if (previous && previous->first == row.first && previous->second == row.second &&
            previous->weight == row.weight) {
            std::memcpy(out, reinterpret_cast<uint8_t*>(out) - pitch,
                        static_cast<size_t>(width_) * sizeof(uint32_t));
            continue;
        }
        previous = &row;
        if (row.weight != tables_weight) {
            tables_weight = row.weight;
            for (int upper = 0; upper < 16; ++upper) {
                for (int lower = 0; lower < 16; ++lower) {
                    const uint64_t v = spread(colours[static_cast<size_t>(upper)]) *
                                           static_cast<uint64_t>(kWeightOne - row.weight) +
                                       spread(colours[static_cast<size_t>(lower)]) *
                                           static_cast<uint64_t>(row.weight);
                    mixed[static_cast<size_t>(upper << 4 | lower)] = v;
                    finished[static_cast<size_t>(upper << 4 | lower)] = gather((v >> 7) & kLanes16);
                }
            }
        }
        const uint8_t* upper = page.data() + static_cast<size_t>(row.first) * kScreenWidth;
        const uint8_t* lower = page.data() + static_cast<size_t>(row.second) * kScreenWidth;
        const auto pair = [&](int x) {
            return static_cast<size_t>((upper[x] & 15) << 4 | (lower[x] & 15));
        };

        std::fill(out, out + layout_.x, background);
        uint32_t* at = out + layout_.x;
        for (const ColumnRun& run : columns_) {
            const Sample& s = run.sample;
            uint32_t value;
            if (s.weight == 0) {
                value = finished[pair(s.first)];
            } else {
                // Horizontal mix of the two vertical mixes, in 32-bit lanes
                // (two channels at a time), rounded down once at the end.
                const uint64_t left = mixed[pair(s.first)];
                const uint64_t right = mixed[pair(s.second)];
                const auto w_left = static_cast<uint64_t>(kWeightOne - s.weight);
                const auto w_right = static_cast<uint64_t>(s.weight);
                const uint64_t even =
                    (((left & kLanes32) * w_left + (right & kLanes32) * w_right) >> 14) & kBytes32;
                const uint64_t odd =
                    ((((left >> 16) & kLanes32) * w_left + ((right >> 16) & kLanes32) * w_right) >>
                     14) &
                    kBytes32;
                value = static_cast<uint32_t>((even & 0xFF) | ((odd & 0xFF) << 8) |
                                              (((even >> 32) & 0xFF) << 16) |
                                              (((odd >> 32) & 0xFF) << 24));
            }
            std::fill(at, at + run.count, value);
            at += run.count;
        }
        std::fill(at, out + width_, background);
    }
}

}  // namespace lex
