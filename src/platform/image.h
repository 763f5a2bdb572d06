// A picture handed to the machine as it is, such as the window's icon.
#pragma once

#include <cstdint>
#include <vector>

namespace lex {

// Rows of 0xAARRGGBB pixels from the top left; empty when width or height is 0.
struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

}  // namespace lex
