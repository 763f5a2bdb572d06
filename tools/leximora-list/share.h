// The list tool's commands that give lists to a class: link (a link to the
// page that carries a list, and its QR code) and publish (the class folder a
// school serves beside the page).
#pragma once

#include <string_view>

namespace lex::listtool {

// The usage lines of these commands.
inline constexpr const char* kShareUsage =
    "       leximora-list link [--base URL] [--qr FILE.svg|FILE.png [--force]] FILE.DTA\n"
    "       leximora-list publish [--force] -o FOLDER FILE.DTA...\n";

bool isShareCommand(std::string_view command);

// Runs link or publish with the whole command line; the exit status.
int runShareCommand(int argc, char** argv);

}  // namespace lex::listtool
