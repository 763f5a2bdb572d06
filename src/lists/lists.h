// Word lists on disk: the list file, the catalogue of list files with its
// picker, the directories, and the Load and Delete processes.
//
// Shared state lives where the screens print it: listName is message 13
// (8 bytes, followed by ".DTA" and an end byte in message 14), the directory
// fields are messages 84 (startupDirectory) and 85 (newDirectory), and the
// main menu's 16-character directoryLabel is message 66.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lex {

class Program;

// The main menu's short form of an absolute directory path, 16 characters:
// "/" for the root, "/words" for one level, and for deeper paths one dot
// per separator inside the path followed by the last component
// ("/home/ann/words" gives "/../words"). Blank-filled, cut at 16.
std::string directoryLabelFor(std::string_view path);

class Lists {
public:
    explicit Lists(Program& program) : p_(program) {}

    static constexpr int kNameBytes = 8;
    static constexpr int kCatalogueCapacity = 99;
    static constexpr int kCatalogueCells = 50;
    using ListName = std::array<uint8_t, kNameBytes>;

    // ---- The list file -------------------------------------------------

    // Set by Edit's Replace answer: the next saveWordList clears it and
    // writes under the current listName without asking.
    uint8_t replaceListFile = 0;

    // Asks for the name (unless replaceListFile), asks before overwriting,
    // writes the list file. Drawn on the shown page's bottom line, which the
    // caller has made white (fillColour 15). Callers rescan afterwards.
    void saveWordList();
    // Reads the list file named by listName into the current list, clearing
    // the list area first. The current list changes only when the file is
    // whole and sound; returns whether it did. Failures are shown on the
    // bottom line (a missing file without a key wait).
    bool loadWordList();
    // The file-error line: message 15 with the number (0..99) and the file
    // name, on the bottom line in the current fillColour; waits for a key.
    void showFileError(int errorNumber);
    // Reads up to 8 characters into listName from the cursor reached by the
    // prompt just printed.
    void askListName();

    // ---- The catalogue ---------------------------------------------------

    // The names of the list files of the current directory, sorted, in the
    // form of listName. Entries at and above catalogueCount are stale.
    std::array<ListName, kCatalogueCapacity> catalogue{};
    // Names found by the last scan (at most 99); the 50-list limit of
    // Build and Edit is tested against it.
    uint16_t catalogueCount = 0;
    // The highlighted name while the picker runs; callers set it to 0
    // before the first pickWordList.
    uint16_t catalogueIndex = 0;

    // Rebuilds the catalogue from the current directory. Prints message 38
    // (no list file) or 39 (cannot be searched) in light red at row 12,
    // column 8 of drawPage. Start-up calls it once to count the lists.
    void scanDirectory();
    // One step of the scan: puts a found name ("AB.DTA") in its sorted
    // place. When the table is full, the name that sorts last drops out.
    void insertCatalogueName(std::string_view foundName);
    // Draws the names (the first 50) and "** End **" below the last one.
    void drawCatalogue();
    void drawCatalogueCell();
    // Moves the highlight until Enter, Q or Esc; Enter copies the name into
    // listName. Returns 13, 'Q', or the key that came with escReturns clear.
    uint8_t pickWordList();

    // ---- Directories -----------------------------------------------------

    // The 68-byte drive-and-directory fields, by message number.
    enum DirectoryField : uint16_t { startupDirectory = 84, newDirectory = 85 };

    // Writes the current directory into field (the absolute path, shown as
    // far as 67 bytes go, then a zero byte) and rebuilds directoryLabel.
    // Start-up calls it once with startupDirectory: that records the
    // directory quitting returns to. If start-up never did, Lists records it
    // the first time one of its processes runs.
    void readCurrentDirectory(DirectoryField field);
    // There are no drives here; kept so the quit sequence reads as designed.
    void selectDrive(uint8_t driveLetter);
    // Makes path current ("~" at the front means the home directory); a
    // refusal shows message 106 in a window and waits for a key. Then reads
    // the directory back into newDirectory and rescans.
    void changeDirectory(const std::string& path);
    // Deletes the list file named by listName; returns 0 or the DOS error.
    int deleteListFile();
    void changeDirectoryProcess();
    // The first step of quitting: the start-up directory becomes current
    // again (message 106 if it has gone). Does nothing when none was
    // recorded.
    void restoreStartupDirectory();

    // ---- Processes -------------------------------------------------------

    void loadProcess();
    void deleteProcess();

private:
    uint8_t* listName();
    std::string_view listNameView();
    ListName currentName();
    void setListName(const ListName& name);
    void recordStartupIfNeeded();
    void showNameAndMessage(uint16_t message);
    int shownNames() const;

    Program& p_;
    // The real start-up directory; the field holds only what fits.
    std::string startupPath_;
    bool startupRecorded_ = false;
};

}  // namespace lex
