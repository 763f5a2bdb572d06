// Where the 640x350 picture goes in a window: with the 4:3 shape of the
// monitors it was drawn for (each pixel about 1.37 times as tall as wide),
// as large as fits, centred between black bars.
#pragma once

#include <string_view>

namespace lex {

struct DisplayLayout {
    // The picture's rectangle in output pixels; empty when nothing fits.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Whole-number enlargement of the page taken with sharp (nearest) pixels;
    // the rest of the way to width x height is smoothed, so edges stay crisp
    // at any window size.
    int scaleX = 1;
    int scaleY = 1;
};

DisplayLayout layoutFor(int outputWidth, int outputHeight);

// True when an OpenGL renderer string (GL_RENDERER) names a rasteriser that
// draws on the CPU, such as Mesa's llvmpipe.
bool isSoftwareRasteriser(std::string_view glRenderer);

}  // namespace lex
