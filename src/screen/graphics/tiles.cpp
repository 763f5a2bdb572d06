#include "screen/graphics/tiles.h"

namespace lex {

// The tile images arrive with the pictures; until then every tile is empty.
const std::array<TileEntry, kTileCount> tileTable{};

}  // namespace lex
