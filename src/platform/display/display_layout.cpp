/*
 * Fits a 4:3 rectangle into an output with integer arithmetic, and spots CPU renderers by
 * searching the lower-cased name for known substrings.
 */
#include "platform/display/display_layout.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/platform.h"

namespace lex {

DisplayLayout layoutFor(int outputWidth, int outputHeight) {
    DisplayLayout layout;
    if (outputWidth <= 0 || outputHeight <= 0) return layout;
    // Cross-multiplying avoids fractions: 1920x1080 compares 5760 with 4320, so the height limits
    // and the width becomes 4321 / 3 = 1440.
    if (outputWidth * 3 >= outputHeight * 4) {
        layout.height = outputHeight;
        layout.width = (outputHeight * 4 + 1) / 3;  // rounded
    } else {
        layout.width = outputWidth;
        layout.height = (outputWidth * 3 + 2) / 4;  // rounded
    }
    layout.x = (outputWidth - layout.width) / 2;
    layout.y = (outputHeight - layout.height) / 2;
    // At least 1 even for a picture smaller than the page, because PictureScaler divides by these.
    layout.scaleX = std::max(1, layout.width / kScreenWidth);
    layout.scaleY = std::max(1, layout.height / kScreenHeight);
    return layout;
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
    std::string name(glRenderer);
    // std::tolower is undefined for negative char values, hence the inner cast.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Mesa's rasterisers, and those of other systems and emulators.
    for (const std::string_view cpu :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe", "swiftshader",
          "basic render driver", "apple software renderer", "gdi generic"}) {
        if (name.find(cpu) != std::string::npos) return true;
    }
    return false;
}

}  // namespace lex
