// What a Spell test hands on once its score is shown: each word asked, in
// list order, with its result as the score counts it. Kept only where the
// user asked for it; the program itself keeps nothing between runs.
#pragma once

#include <string>
#include <vector>

namespace lex {

struct AskedWord {
    // The bytes as stored in the list (the program's code page).
    std::string word;
    // The definition's first definitionLengths bytes, line breaks included;
    // empty for a word without one.
    std::string definition;
    bool right = false;
};

struct SpellTestResult {
    // The list's name without its padding blanks.
    std::string listName;
    std::vector<AskedWord> words;
};

class SpellResults {
public:
    virtual ~SpellResults() = default;
    virtual void keepSpellTest(const SpellTestResult& result) = 0;
};

}  // namespace lex
