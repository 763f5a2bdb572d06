#include "lists/lists.h"

#include <algorithm>

#include "shell/program.h"

namespace lex {

uint8_t* Lists::listName() {
    return p_.screen.messages.field(13);
}

std::string_view Lists::listNameView() {
    return {reinterpret_cast<const char*>(listName()), kNameBytes};
}

Lists::ListName Lists::currentName() {
    ListName name{};
    std::copy_n(listName(), kNameBytes, name.begin());
    return name;
}

void Lists::setListName(const ListName& name) {
    std::copy(name.begin(), name.end(), listName());
}

// The list name in red from column 1 of the bottom line, a message behind it
// in black.
void Lists::showNameAndMessage(uint16_t message) {
    Screen& s = p_.screen;
    s.textColour = 4;
    s.showOptionsLineFront(13);
    s.textColour = 0;
    s.printMessage(message);
}

}  // namespace lex
