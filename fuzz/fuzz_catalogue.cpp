// Any set of names through the catalogue's insertion sort, then drawn and
// picked from. The input is a mode byte followed by names, each a length
// byte (0..15 used) and that many bytes.
//
// Even mode byte: the names are made into list-file names as the directory
// search returns them (capitals, characters DOS allowed, 1..8 of them, each
// name once, ".DTA" behind), and the table must hold them in the order the
// insertion sort gives: every name stands before each earlier name that it
// compares smaller than, and after the nearest earlier name before it, which
// it does not compare smaller than. Names compare as the search returns them
// (with the dot) against the stored blank-filled names, byte by byte as
// signed values over 8 places.
//
// Odd mode byte: the names go in raw, any bytes and any length; the table
// must stay inside its 99 places and hold only blank-filled name parts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lists/list_store.h"
#include "platform/headless/headless_platform.h"
#include "reliability/heap_frame_platform.h"
#include "shell/program.h"

namespace {

using lex::Lists;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "catalogue fuzz: %s\n", what);
    __builtin_trap();
}

std::vector<std::string> splitNames(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    size_t at = 1;
    while (at < size) {
        const size_t length = std::min<size_t>(data[at] % 16, size - at - 1);
        names.emplace_back(reinterpret_cast<const char*>(data + at + 1), length);
        at += 1 + length;
    }
    return names;
}

// The list-file name the directory search would return for a raw name, if
// any: small letters as capitals, other bytes DOS did not allow dropped.
std::string searchFormOf(const std::string& raw) {
    std::string base;
    for (const char c : raw) {
        uint8_t b = static_cast<uint8_t>(c);
        if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 32);
        if (lex::listfs::isDosNameByte(b) && base.size() < 8) base += static_cast<char>(b);
    }
    const std::string entry = base + ".DTA";
    // The same filter the search applies to directory entries.
    const auto accepted = lex::listfs::listFileBase(entry);
    return accepted ? *accepted + ".DTA" : std::string();
}

Lists::ListName blankFilled(std::string_view found) {
    Lists::ListName name;
    name.fill(' ');
    for (size_t i = 0; i < name.size() && i < found.size() && found[i] != '.'; ++i) {
        name[i] = static_cast<uint8_t>(found[i]);
    }
    return name;
}

// True when the found name compares smaller than the stored name.
bool comparesSmaller(std::string_view found, const Lists::ListName& stored) {
    for (size_t i = 0; i < stored.size(); ++i) {
        const auto a = static_cast<int8_t>(i < found.size() ? found[i] : 0);
        const auto b = static_cast<int8_t>(stored[i]);
        if (a != b) return a < b;
    }
    return false;
}

void checkSearchOrder(const Lists& lists, const std::vector<std::string>& found) {
    std::map<Lists::ListName, size_t> order;  // stored form -> place in the search
    for (size_t i = 0; i < found.size(); ++i) order.emplace(blankFilled(found[i]), i);
    const int count = lists.catalogueCount;
    if (count != static_cast<int>(std::min<size_t>(found.size(), Lists::kCatalogueCapacity))) {
        fail("the count is not the number of names (at most 99)");
    }
    std::vector<size_t> place(static_cast<size_t>(count));
    std::set<size_t> seen;
    for (int i = 0; i < count; ++i) {
        const auto it = order.find(lists.catalogue[i]);
        if (it == order.end()) fail("the table holds a name that was never found");
        if (!seen.insert(it->second).second) fail("the table holds a name twice");
        place[i] = it->second;
    }
    for (int i = 0; i < count; ++i) {
        const std::string& name = found[place[i]];
        // Each earlier name after it was passed, so it compares smaller.
        for (int j = i + 1; j < count; ++j) {
            if (place[j] < place[i] && !comparesSmaller(name, lists.catalogue[j])) {
                fail("a name stands before an earlier name it is not smaller than");
            }
        }
        // The nearest earlier name before it is where its insertion stopped.
        for (int j = i - 1; j >= 0; --j) {
            if (place[j] > place[i]) continue;
            if (comparesSmaller(name, lists.catalogue[j])) {
                fail("a name stands after an earlier name it is smaller than");
            }
            break;
        }
    }
}

void checkRawTable(const Lists& lists, const std::vector<std::string>& raw) {
    if (lists.catalogueCount != std::min<size_t>(raw.size(), Lists::kCatalogueCapacity)) {
        fail("the count is not the number of names (at most 99)");
    }
    std::set<Lists::ListName> stored;
    for (const std::string& name : raw) stored.insert(blankFilled(name));
    for (int i = 0; i < lists.catalogueCount; ++i) {
        if (!stored.count(lists.catalogue[i])) fail("the table holds a name that was never found");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool raw = (data[0] & 1) != 0;
    std::vector<std::string> names = splitNames(data, size);
    if (!raw) {
        std::vector<std::string> found;
        std::set<std::string> once;  // the search returns each name once
        for (const std::string& name : names) {
            const std::string form = searchFormOf(name);
            if (!form.empty() && once.insert(form).second) found.push_back(form);
        }
        names = found;
    }

    // The picker moves across the grid and takes a name.
    lex::test::HeapFramePlatform platform("{Right}{Right}{Right}{Right}{Right}{Down}{Down}{Enter}");
    lex::Program program(platform);
    Lists& lists = program.lists;
    for (const std::string& name : names) lists.insertCatalogueName(name);
    if (raw) {
        checkRawTable(lists, names);
    } else {
        checkSearchOrder(lists, names);
    }

    lists.drawCatalogue();
    lists.catalogueIndex = 0;
    program.keyboard.escReturns = 1;
    try {
        lists.pickWordList();
    } catch (const lex::ScriptExhausted&) {
        // An empty catalogue takes no name: Enter does nothing there.
        if (lists.catalogueCount != 0) fail("the picker did not take Enter");
        return 0;
    }
    const int shown = std::min<int>(lists.catalogueCount, Lists::kCatalogueCells);
    if (lists.catalogueIndex >= shown) fail("the highlight left the grid");
    if (!std::equal(lists.catalogue[lists.catalogueIndex].begin(),
                    lists.catalogue[lists.catalogueIndex].end(),
                    program.screen.messages.field(13))) {
        fail("Enter did not take the highlighted name");
    }
    return 0;
}
