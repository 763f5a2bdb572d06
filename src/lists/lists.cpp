#include "lists/lists.h"

#include <algorithm>

#include "shell/program.h"

namespace lex {

namespace {
constexpr uint16_t kListNameMessage = 13;
constexpr uint16_t kNoListName = 77;  // "* NONE *"
}  // namespace

Lists::Lists(Program& program) : p_(program) {
    const std::span<const uint8_t> initial = p_.screen.messages.text(kListNameMessage);
    std::copy_n(initial.begin(), kNameBytes, listName_.begin());
}

std::string_view Lists::listNameView() const {
    return {reinterpret_cast<const char*>(listName_.data()), kNameBytes};
}

void Lists::setListName(const ListName& name) {
    listName_ = name;
    std::copy(name.begin(), name.end(), p_.screen.messages.field(kListNameMessage));
}

void Lists::setListName(std::string_view name) {
    ListName padded;
    padded.fill(' ');
    std::copy_n(name.begin(), std::min<size_t>(name.size(), kNameBytes), padded.begin());
    setListName(padded);
}

void Lists::clearWordList() {
    const std::span<const uint8_t> none = p_.screen.messages.text(kNoListName);
    ListName name;
    std::copy_n(none.begin(), kNameBytes, name.begin());
    setListName(name);
    p_.wordList.wordCount = 0;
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
