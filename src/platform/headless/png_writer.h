// Writes a page as an RGB PNG through libpng.
#pragma once

#include <string>

#include "platform/platform.h"

namespace lex {

struct PngOptions {
    int scale = 1;          // each pixel becomes scale x scale
    bool aspect43 = false;  // stretch rows to the 4:3 shape of the original monitors
};

// Returns false (with a message in *error) when the file cannot be written.
bool writePagePng(const Page& page, const std::string& path, const PngOptions& options = {},
                  std::string* error = nullptr);

}  // namespace lex
