// Word lists on disk: the list file, the catalogue, directories, Load and
// Delete.
#pragma once

#include <cstdint>

namespace lex {

class Program;

class Lists {
public:
    explicit Lists(Program& program) : p_(program) {}

    void loadProcess();
    void deleteProcess();
    void changeDirectoryProcess();
    // Makes the start-up directory current again (the first step of quitting).
    void restoreStartupDirectory();

private:
    Program& p_;
};

}  // namespace lex
