// Authoring: Build and Edit with the word grid, word entry and definition
// editor.
#pragma once

namespace lex {

class Program;

class Authoring {
public:
    explicit Authoring(Program& program) : p_(program) {}

    void buildProcess();
    void editProcess();

private:
    Program& p_;
};

}  // namespace lex
