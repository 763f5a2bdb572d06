// The program's icon, drawn from its own picture tiles (the "ABC" lettering
// and the pencil of the title), for the window and the desktop alike.
#pragma once

#include <string>

#include "platform/image.h"

namespace lex {

inline constexpr int kProgramIconPixels = 128;

// The icon, kProgramIconPixels square; an empty image, with the reason in
// *error, when the tiles do not fit it.
ArgbImage drawProgramIcon(std::string* error = nullptr);

}  // namespace lex
