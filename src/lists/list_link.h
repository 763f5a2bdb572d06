// The link that carries a whole list file to the page: the page's address,
// then "#list=" with the file's bytes deflated and in base64url, then
// "&name=" with the list's name. The fragment never reaches a web server,
// so the list goes from the teacher's screen to the pupil's page and nowhere
// else. The list tool and the page make the same link from the same file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lex {

// RFC 4648 base64url, without padding.
std::string base64Url(std::span<const uint8_t> bytes);

// The link for the list file named listName ("SOLAR") on the page at
// pageAddress; anything from a '#' on in the address is left out.
std::string listLink(std::string_view pageAddress, std::string_view listName,
                     std::span<const uint8_t> listFile);

}  // namespace lex
