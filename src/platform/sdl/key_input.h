// SDL's key events as the input of the shared key table (keys/key_table.h).
#pragma once

#include <SDL_keyboard.h>

#include <string_view>

#include "platform/pc_keys/key_table.h"

namespace lex {

// The key table's input for an SDL key-down. altGr: the held right Alt is
// taken as AltGr for this press (see rightAltMayBeAltGr).
KeyDown keyDownFor(const SDL_Keysym& key, bool altGr);

// True when the press may be typing with AltGr: SDL's KMOD_MODE, or right
// Alt (alone or with Ctrl, as some systems report AltGr) held with a key
// that types a character. Whether right Alt is AltGr depends on the layout,
// which SDL does not tell: the text the press types decides.
bool altGrHeld(const SDL_Keysym& key);
bool rightAltMayBeAltGr(const SDL_Keysym& key);

// For a press with right Alt held: true when its text is not what the key
// types alone, so right Alt typed the layout's third character (German
// AltGr+Q types @); false when Alt only came along (US right Alt+] types ]).
bool typedWithAltGr(const SDL_Keysym& key, std::string_view utf8);

}  // namespace lex
