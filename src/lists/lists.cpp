#include "lists/lists.h"

#include <algorithm>

#include "keys/keyboard.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

namespace {
constexpr uint16_t kNoListName = 77;  // "* NONE *"
}  // namespace

Lists::Lists(Screen& screen, Keyboard& keyboard, Sound& sound, WordList& wordList, Files& files,
             WordGridDrawing& wordGrid, UnsavedWork& work)
    : screen_(screen),
      keyboard_(keyboard),
      sound_(sound),
      wordList_(wordList),
      files_(files),
      wordGrid_(wordGrid),
      work_(work) {
    const std::span<const uint8_t> initial = screen_.messages.text(kListNameField);
    std::copy_n(initial.begin(), kNameBytes, listName_.begin());
}

std::string_view Lists::listNameView() const {
    return {reinterpret_cast<const char*>(listName_.data()), kNameBytes};
}

void Lists::setListName(const ListName& name) {
    listName_ = name;
    std::copy(name.begin(), name.end(), screen_.messages.field(kListNameField));
}

void Lists::setListName(std::string_view name) {
    ListName padded;
    padded.fill(' ');
    std::copy_n(name.begin(), std::min<size_t>(name.size(), kNameBytes), padded.begin());
    setListName(padded);
}

void Lists::clearWordList() {
    const std::span<const uint8_t> none = screen_.messages.text(kNoListName);
    ListName name;
    std::copy_n(none.begin(), kNameBytes, name.begin());
    setListName(name);
    wordList_.wordCount = 0;
    // No file stands behind the list from here: words typed anew are unsaved
    // even where a deleted file held the same.
    work_.listMatchesFile();
}

// The list name in red from column 1 of the bottom line, a message behind it
// in black.
void Lists::showNameAndMessage(uint16_t message) {
    Screen& s = screen_;
    s.textColour = kRed;
    s.showOptionsLineFront(kListNameField);
    s.textColour = kBlack;
    s.printMessage(message);
}

}  // namespace lex
