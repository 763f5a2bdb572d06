// Word lists on disk: the list file, the catalogue of list files with its
// picker, the directories, and the Load and Delete processes.
//
// The current list's name is data here; its picture is message 13 (8 bytes,
// followed by ".DTA" and an end byte in message 14), written whenever the
// name changes. The start-up and the current directory are data here too;
// their pictures are the 68-byte fields of messages 84 (startupDirectory) and
// 85 (newDirectory) and the main menu's 16-character directoryLabel, message
// 66, written whenever a directory is read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lists/list_store.h"
#include "lists/word_list.h"
#include "screen/message_texts.h"

namespace lex {

class EscScope;
class Files;
class Keyboard;
class Screen;
class Sound;
class UnsavedWork;

// The word grid as Load shows a loaded list with it.
class WordGridDrawing {
public:
    virtual ~WordGridDrawing() = default;
    virtual void drawWordGrid() = 0;
};

// The main menu's short form of an absolute directory path, 16 characters:
// "/" for the root, "/words" for one level, and for deeper paths one dot
// per separator inside the path followed by the last component
// ("/home/ann/words" gives "/../words"). Blank-filled, cut at 16.
std::string directoryLabelFor(std::string_view path);

class Lists {
public:
    Lists(Screen& screen, Keyboard& keyboard, Sound& sound, WordList& wordList, Files& files,
          WordGridDrawing& wordGrid, UnsavedWork& work);

    static constexpr int kNameBytes = listfs::kNameBytes;
    // " Word List", printed behind the list's name (kListNameField).
    static constexpr uint16_t kWordListMessage = 22;
    static constexpr int kCatalogueCapacity = 99;
    static constexpr int kCatalogueCells = 50;
    using ListName = std::array<uint8_t, kNameBytes>;

    // ---- The current list's name -------------------------------------

    // Eight characters, blank-padded; "* NONE *" while no list is current.
    const ListName& listName() const { return listName_; }
    void setListName(const ListName& name);
    // Pads name with blanks (or cuts it) to eight characters.
    void setListName(std::string_view name);
    // No list is current: listName "* NONE *" and no words. The word and
    // definition fields keep their bytes.
    void clearWordList();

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
    // Names found by the last scan (at most 99).
    uint16_t catalogueCount = 0;
    // The highlighted name while the picker runs; callers set it to 0
    // before the first pickWordList.
    uint16_t catalogueIndex = 0;

    // Rebuilds the catalogue from the current directory. Prints message 38
    // (no list file) or 39 (cannot be searched) in light red at row 12,
    // column 8 of drawPage. Start-up calls it once to count the lists.
    void scanDirectory();
    // The list files in the current directory now, counted afresh without
    // drawing: the 50-list limit of Build and Edit is tested against it,
    // since another program (or another tab of the page) sharing the
    // directory may have saved lists since the last scan.
    int countListFiles();
    // One step of the scan: puts a found name ("AB.DTA") in its sorted
    // place. When the table is full, the name that sorts last drops out.
    void insertCatalogueName(std::string_view foundName);
    // Draws the names (the first 50) and "** End **" below the last one.
    void drawCatalogue();
    void drawCatalogueCell();
    // Moves the highlight until Enter, Q or Esc; Enter copies the name into
    // listName. Returns 13, 'Q', or any other key once Esc has been taken.
    uint8_t pickWordList();

    // ---- Directories -----------------------------------------------------

    // The 68-byte drive-and-directory fields, by message number.
    enum DirectoryField : uint16_t {
        startupDirectory = kStartupDirectoryField,
        newDirectory = kNewDirectoryField
    };

    // A directory as last read back from the files.
    struct DirectoryReading {
        bool read = false;  // false until the first reading
        bool gone = false;  // removed while current: it has no path any more
        std::string path;   // whole, however little of it the field shows
    };
    // The start-up directory (startupDirectory) or the directory the last
    // change left current (newDirectory). The field shows its placeholder
    // until the first reading.
    const DirectoryReading& directory(DirectoryField field) const;

    // Reads the current directory into the reading of field and draws it:
    // the field gets the absolute path, as far as 67 bytes go, then a zero
    // byte, and directoryLabel is rebuilt.
    // Start-up calls it once with startupDirectory: that records the
    // directory quitting returns to. If start-up never did, Lists records it
    // the first time one of its processes runs.
    void readCurrentDirectory(DirectoryField field);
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
    std::string_view listNameView() const;
    void recordStartupIfNeeded();
    bool startupRecorded() const { return startup_.read && !startup_.gone; }
    void drawDirectoryField(DirectoryField field, const std::string& text);
    bool pickListToDelete(const ListName& before, const EscScope& esc);
    void deletePickedList(const ListName& before);
    void drawChangeDirectoryScreen();
    int typeDirectory(uint8_t* typed);
    void showNameAndMessage(uint16_t message);
    // The overwrite question: true for Y, false for N.
    bool askToOverwrite();
    int shownNames() const;

    Screen& screen_;
    Keyboard& keyboard_;
    Sound& sound_;
    WordList& wordList_;
    Files& files_;
    WordGridDrawing& wordGrid_;
    UnsavedWork& work_;
    ListName listName_{};
    DirectoryReading startup_;
    DirectoryReading current_;
};

}  // namespace lex
