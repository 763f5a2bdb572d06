/*
 * Builds, at compile time, the table of initial screen texts that MessageTable copies into its
 * writable store. Plain messages go through text(), where storage equals the byte count, while the
 * three directory fields go through field(), which reserves 68 bytes and may show fewer. The
 * entries are views, not copies, so what they point at is either a string literal or a constant at
 * namespace scope. Order matters: an entry's position is its message number, and because the store
 * is laid out in that order, 13 with 14 and 41 with 42 each form one continuous record.
 */
#include "screen/message_texts.h"

#include <cstddef>

namespace lex {
namespace {

using namespace std::string_view_literals;

// A text whose storage is exactly its bytes.
constexpr MessageText text(std::string_view bytes) {
    // The sv suffix on the literals matters because many texts hold zero bytes as a colour switch.
    // Without it the length would stop at the first zero, and message 25, which begins with one,
    // would come out empty. With it message 112 counts 8 bytes: the zero, three for On/, the 7 and
    // three for Off. Six of them are glyphs, so the byte count can exceed the drawn width. The
    // size must fit 16 bits, since the cast would drop higher bits without an error.
    return {bytes, static_cast<uint16_t>(bytes.size())};
}

// A writable field: all of `storage` is reserved, the first `length` bytes are
// the message as first drawn.
constexpr MessageText field(std::string_view storage, std::size_t length) {
    // The shown part is a prefix of the same array, so bytes.data() still points at the start of
    // the whole storage. For message 66 the length is 16 and the storage 68: the view shows
    // Z:\Current direc, and the other 52 bytes count only towards storage. MessageTable advances
    // its offsets by storage, so message 67 starts 68 bytes after 66, whatever length is set
    // later. A length above storage.size() would be clamped by substr without an error.
    return {storage.substr(0, length), static_cast<uint16_t>(storage.size())};
}

// Runs of blanks are counted, not typed, so that their length is plain to see.
template <std::size_t N>
struct BlankRun {
    // Holds exactly N characters with no end byte, so the length has to travel with the pointer,
    // as it does in blanks(). N must be at least 1, since an array of zero elements is not
    // allowed.
    char bytes[N];
    // Has to be constexpr because kBlankRun is a constexpr variable; the blanks are then in place
    // before any start-up code can copy them. The empty braces set the array to zero first, and
    // the loop overwrites all N bytes.
    constexpr BlankRun() : bytes{} {
        for (char& b : bytes) b = ' ';
    }
};
// One constant array for each distinct width. It has static storage, so the view kept in the table
// stays valid for the whole run; an array local to blanks() would be gone once the function
// returned. Two messages of equal width would share one array, which does no harm because
// MessageTable copies the bytes to separate places and writes go to those copies.
template <std::size_t N>
inline constexpr BlankRun<N> kBlankRun{};
// The width is a template argument because it sizes the array and so must be known at compile
// time. Message 65 uses blanks<2>() and gets exactly the two bytes that Screen::writeTwoDigits
// fills; with a width of 1 the second digit would land in message 66.
template <std::size_t N>
constexpr std::string_view blanks() {
    // N is passed explicitly because no zero byte ends the run; a view made from the pointer alone
    // would search past the array for one.
    return {kBlankRun<N>.bytes, N};
}

// The 68-byte drive-and-directory fields: an initial text padded with blanks.
inline constexpr std::size_t kDirectoryFieldSize = kDirectoryFieldBytes;
// A fixed 68 bytes with no end byte and no record of where the text stops; trailing blanks are the
// only sign of it. Messages 66, 84 and 85 each have an object of their own, and
// kDirectoryFieldBytes in the header is the single place that sets their size.
struct DirectoryField {
    char bytes[kDirectoryFieldSize];
    // The literal arrives as a view without its end byte, so Z:\Current directory counts as 20
    // characters and is followed by 48 blanks. Being explicit, the constructor keeps a plain
    // string from turning into a 68-byte object by accident.
    constexpr explicit DirectoryField(std::string_view initial) : bytes{} {
        // Runs over the field and not over the text, so every byte is set whatever the text's
        // length. The comparison guards initial[i], which is read only below initial.size(). For
        // the label, i = 19 copies the last y and i = 20 writes the first blank. A text of more
        // than 68 characters would lose its tail, and an empty one would give a field of blanks.
        for (std::size_t i = 0; i < kDirectoryFieldSize; ++i)
            bytes[i] = i < initial.size() ? initial[i] : ' ';
    }
    // Covers all 68 bytes, padding included, because field() takes its storage size from this
    // view. The view points into the object itself, so the object must live as long as the table;
    // a view of a temporary would point at something already gone.
    constexpr std::string_view view() const { return {bytes, kDirectoryFieldSize}; }
};

// The list name followed by its extension and an end byte: the 13-byte file
// name handed to the file system.
constexpr std::string_view kListFileName =
    "* NONE *"
    ".DTA"
    "\x00"sv;

// The 43-byte record the directory search fills in; the found name lands in
// its last 13 bytes.
inline constexpr char kSearchRecordBytes[43] = {};
// sizeof supplies the length 43, because a view made from the pointer alone would end at the first
// zero byte and be empty. The table cuts it at 30: message 41 gets bytes 0 to 29 and message 42
// bytes 30 to 42, which is 30 + 13 = 43. Both have storage equal to their size, so no gap opens
// between them in MessageTable, and a write through field(41) can run on into 42. Drawn in this
// initial state they show nothing, as each zero only selects colour 0.
constexpr std::string_view kSearchRecord{kSearchRecordBytes, sizeof kSearchRecordBytes};

// Placeholders until start-up reads the real directory. The label is shown 16
// characters wide; the first character Z of the typed directory means "no
// change made yet".
inline constexpr DirectoryField kDirectoryLabel{"Z:\\Current directory"};
// Message 84 passes the full 68 as its length, so unlike the 16-character label its padding is
// part of the drawn text, and its length already equals its storage.
inline constexpr DirectoryField kStartupDirectory{"C:\\          original directory"};
// Also used at full length, for message 85. The leading Z is a marker and not just wording, so a
// new placeholder text has to keep it in first position.
inline constexpr DirectoryField kNewDirectory{"Z:\\          new directory"};

}  // namespace

// constinit makes the compiler reject anything that needs start-up code, so a MessageTable built
// during start-up finds the entries ready. The size is fixed: an extra entry fails to compile, but
// a missing one compiles, leaves the last entry empty and moves the messages after the gap down by
// one number. Colour bytes stand in literals of their own because a hex escape takes in every hex
// digit after it: in message 102, \x0f joined to the 0 would be read as 0xf0, one byte instead of
// two.
constinit const std::array<MessageText, kMessageCount> messageTexts = {{
    text("LEXIMORA"sv),  // 0
    text("$"sv),         // 1
    // 2
    text("                       LEXIMORA\r\n"
         "\n"
         "Spelling can be FUN. This program makes it much easier for anybody to learn\r\n"
         "how to spell a word and what it means. A lesson from a school text book can\r\n"
         "be typed into the program and used many times. A library of words for the\r\n"
         "study of a specific career or profession can be generated. Two examples are\r\n"
         "included with this package. (Solar WORD LIST and Computer WORD LIST)\r\n"
         "\n"
         "The MAIN MENU contains all the information necessary to guide you through\r\n"
         "a complete session of LEXIMORA. However, a few tips:\r\n"
         "\n"
         " 1. The ESC key is always active and will return to the previous screen\r\n"
         " 2. On any input, the BackSpace key is active.\r\n"
         " 3. Keep the WORD LISTs organized by floppy disks or by directory on your\r\n"
         "    hard disk."sv),
    text(blanks<65>()),                                        // 3
    text("SELECT OPTION: "sv),                                 // 4
    text("  . "sv),                                            // 5
    text("Press any key to proceed with \"LEXIMORA\""sv),      // 6
    text("Do you wish to read the instructions? (Y/N):  "sv),  // 7
    text("Type word: "sv),                                     // 8
    text("Type definition: "sv),                               // 9
    text("THE BUILD PROCESS"sv),                               // 10
    // 11
    text("OPTIONS: "
         "\x04"
         "Enter"
         "\x00"
         "=End-of-Word   "
         "\x04"
         "F2 Key"
         "\x00"
         "=End Process   "
         "\x04"
         "Esc"
         "\x00"
         "=Abort"sv),
    // 12
    text("OPTIONS: "
         "\x04"
         "Enter"
         "\x00"
         "=End-of-Line  "
         "\x04"
         "F1 Key"
         "\x00"
         "=End-of-Def  "
         "\x04"
         "F2 Key"
         "\x00"
         "=End-Process  "
         "\x04"
         "Esc"
         "\x00"
         "=Abort"sv),
    text(kListFileName.substr(0, 8)),  // 13 listName
    text(kListFileName.substr(8)),     // 14 extension and end byte
    text("   ERROR 00/xxxxxxxxxxxx, FATAL - MUST BE FIXED - FATAL   "sv),   // 15
    text("Do you want to save this word list on disk? (Y/N): "sv),          // 16
    text("Type then ENTER a 1-8 Character name (ie: Page-123): "sv),        // 17
    text(" already exists. Shall I overwrite? (Y/N): "sv),                  // 18
    text(" Completed. Do you want to build another word list? (Y/N): "sv),  // 19
    text("THE LOAD PROCESS"sv),                                             // 20
    text(" Word List Not Found. Press ENTER to continue"sv),                // 21
    text(" Word List"sv),                                                   // 22
    text("OPTIONS:  "
         "\x04"
         "ENTER"
         "\x00"
         "-to delete     "
         "\x04"
         "Q"
         "\x00"
         "uit"sv),  // 23
    // 24
    text("No Word List is available. You must LOAD or BUILD a\r\n"
         "WORD LIST.               Press any key to continue."sv),
    // 25
    text("\x00"
         "Change: "
         "\x04"
         "W"
         "\x00"
         "ord/"
         "\x04"
         "D"
         "\x00"
         "efinition/"
         "\x04"
         "B"
         "\x00"
         "oth   OR   "
         "\x04"
         "Q"
         "\x00"
         "uit changes."sv),
    text("NOTE YOUR SCORE"sv),                                                     // 26
    text("Are you sure ? (Y/N) :"sv),                                              // 27
    text("Old Definition: "sv),                                                    // 28
    text("There are no WORD LISTs on this Directory !!  Any key to continue."sv),  // 29
    // 30
    text("\x00"
         "Do you want to "
         "\x04"
         "S"
         "\x00"
         "ave/"
         "\x04"
         "R"
         "\x00"
         "eplace/"
         "\x04"
         "N"
         "\x00"
         "either this word list on disk?"sv),
    text("THE STUDY PROCESS "sv),  // 31
    // 32
    text("\x00"
         "OPTIONS: "
         "\x04"
         "N"
         "\x00"
         "ext/"
         "\x04"
         "P"
         "\x00"
         "revious word   "
         "\x04"
         "D"
         "\x00"
         "isplay word("
         "\x04"
         "A"
         "\x00"
         "uto/"
         "\x04"
         "M"
         "\x00"
         "anual)   "
         "\x04"
         "S"
         "\x00"
         "ound(On"
         "\x07"
         "/Off"
         "\x00"
         ")   "
         "\x04"
         "Q"
         "\x00"
         "uit"sv),
    text("\x00"
         "End of this word list"sv),  // 33
    text("\x0c"
         "No Definition Provided For This Word"sv),  // 34
    text("THE SPELL PROCESS "sv),                    // 35
    text("COLLEGE OF SPELLING"sv),                   // 36
    text(blanks<62>()),                              // 37
    text("No Word Lists in This Directory"sv),       // 38
    text("Invalid Path"sv),                          // 39
    text("** End **"sv),                             // 40
    text(kSearchRecord.substr(0, 30)),               // 41 search record, first part
    text(kSearchRecord.substr(30)),                  // 42 search record: found file name
    text(blanks<39>()),                              // 43
    // 44
    text("\x00"
         "Using the "
         "\x18"
         "\x19"
         "\x1a"
         "\x1b"
         " keys: High light the\r\n"
         "desired WORD LIST, Then press ENTER.\r\n"
         "The WORD LIST will be displayed."sv),
    // 45
    text("\x04"
         "DIRECTORY: \r\n"
         "CURRENT WORD LIST: \r\n"
         "NUMBER OF WORDS: \r\n"
         "\n"
         "\n"
         "\n"
         "DATA MAINTENANCE\r\n"
         "\n"
         "\n"
         "\n"
         "\n"
         "LEXIMORA\r\n"
         "\n"
         "\n"
         "\n"
         "SPECIAL FUNCTIONS"sv),
    text("Build"sv),  // 46
    // 47
    text("BUILD: This function allows you to create \r\n"
         "       a new WORD LIST. A WORD LIST is from\r\n"
         "       one to twenty words with definitions.\r\n"
         "\n"
         "       Building a WORD LIST is the key to\r\n"
         "       using LEXIMORA to it's full\r\n"
         "       Capability. Group the words by lesson\r\n"
         "       or by category for best results.\r\n"
         "\n"
         "NOTE: Make sure the Directory is set to\r\n"
         "      where you want the WORD LIST to be\r\n"
         "      stored. A Directory is limited to\r\n"
         "      50 WORD LISTs."sv),
    text("Load"sv),  // 48
    // 49
    text("LOAD: This function will read a previously\r\n"
         "      stored WORD LIST for the program to\r\n"
         "      operate on.\r\n"
         "\n"
         "\n"
         "NOTE: Make sure the Directory is set to\r\n"
         "      where the WORD LIST has been stored.\r\n"
         "\n"
         "      Also used to get a list of the WORD\r\n"
         "      LISTs on the current directory."sv),
    text("Edit"sv),  // 50
    // 51
    text("EDIT: Use this function to edit a WORD LIST.\r\n"
         "\n"
         "      CHANGE: Modify a word or definition.\r\n"
         "\n"
         "      INSERT: Add a word before current word.\r\n"
         "\n"
         "      APPEND: Add a word after current word.\r\n"
         "\n"
         "      DELETE: Erase a word."sv),
    text("Spell"sv),  // 52
    // 53
    text("SPELL: Select this function when you are\r\n"
         "       ready to be tested on your knowledge\r\n"
         "       of the current WORD LIST.\r\n"
         "\n"
         "\n"
         "NOTE: Pay attention to capital letters."sv),
    text("Study"sv),  // 54
    // 55
    text("STUDY: Select this function to study the\r\n"
         "       words and definitions in the\r\n"
         "       current WORD LIST."sv),
    text("Change Directory"sv),  // 56
    // 57
    text("CHANGE DIRECTORY: Use this function to change\r\n"
         "                  to a new directory to\r\n"
         "                  \"save to\" or \"load from\".\r\n"
         "\n"
         "\n"
         "NOTE: It would be very useful to keep all the\r\n"
         "      WORD LISTS on a diskette by categories.\r\n"
         "      Example: Mary is in the sixth grade and\r\n"
         "      gets her words on one diskette; her\r\n"
         "      brother John gets his words on\r\n"
         "      another diskette."sv),
    text("Delete"sv),  // 58
    // 59
    text("DELETE: This function will delete a WORD LIST\r\n"
         "        from the current directory."sv),
    text("Setup Sound"sv),  // 60
    // 61
    text("SETUP SOUND: Used to turn sound enhancements\r\n"
         "             on and off. The default is on at\r\n"
         "             start of the LEXIMORA."sv),
    text("Quit"sv),  // 62
    // 63
    text("QUIT: Select this function to stop\r\n"
         "      LEXIMORA\r\n"
         "      (Return to DOS)"sv),
    // 64
    text("Using the "
         "\x18"
         "\x19"
         " keys: High light the desired FUNCTION, Then press ENTER."sv),
    text(blanks<2>()),                                     // 65
    field(kDirectoryLabel.view(), kDirectoryLabelLength),  // 66 directoryLabel
    text("CHANGE DIRECTORY"sv),                            // 67
    // 68
    text("\x00"
         "A DISK or Directory change is\r\n"
         "very critical. Follow the instructions\r\n"
         "exactly to prevent a program abort!!!"sv),
    text("Put a diskette in the drive NOW !! - press ENTER when ready."sv),          // 69
    text("The current directory (Displayed on next line) is: "sv),                   // 70
    text("Type in the new directory (Displayed on next line) and press ENTER: "sv),  // 71
    // 72
    text("Building a WORD LIST is key to using LEXIMORA\r\n"
         "to it's full capability. Group the words by lesson or  \r\n"
         "by category for best results.                          "sv),
    // 73
    text("\x00"
         "Press the ESC key to choose another WORD LIST\r\n"
         "or the ENTER key to accept this List."sv),
    text("\x00"
         "Press "
         "\x04"
         "ESC"
         "\x00"
         " key to abort the directory change."sv),  // 74
    // 75
    text("  Directory is Full !    Limit is 50 WORD LISTs.\r\n"
         "Change to new Directory. Press any key to continue."sv),
    // 76
    text("\x00"
         "Using the "
         "\x18"
         "\x19"
         "\x1a"
         "\x1b"
         " keys: High light the desired word, then\r\n"
         "press ENTER and follow directions on bottom line."sv),
    text("* NONE *"sv),                                                           // 77
    text("WARNING ! Word List is full - any key to acknowledge."sv),              // 78
    text("WARNING ! Maximum word length is 25 characters."sv),                    // 79
    text("WARNING ! Maximum definition length is 180 characters or 3 lines."sv),  // 80
    // 81
    text("\x00"
         "Read the definition and spell the word in your mind.\r\n"
         "Follow options on bottom line to study words."sv),
    text("THE EDIT PROCESS"sv),  // 82
    // 83
    text("OPTIONS:  "
         "\x04"
         "C"
         "\x00"
         "hange   "
         "\x04"
         "I"
         "\x00"
         "nsert   "
         "\x04"
         "A"
         "\x00"
         "ppend   "
         "\x04"
         "D"
         "\x00"
         "elete   "
         "\x04"
         "Q"
         "\x00"
         "uit"sv),
    field(kStartupDirectory.view(), kDirectoryFieldSize),  // 84 startupDirectory
    field(kNewDirectory.view(), kDirectoryFieldSize),      // 85 newDirectory
    text("\x00"
         "Select (Type) the Edit function desired: (C,I,A,D,Q)  "sv),  // 86
    text("      EDIT FUNCTION      "sv),                               // 87
    text(" *** CHANGE FUNCTION *** "sv),                               // 88
    text(" *** INSERT FUNCTION *** "sv),                               // 89
    text(" *** APPEND FUNCTION *** "sv),                               // 90
    text(" *** DELETE FUNCTION *** "sv),                               // 91
    text("OPTIONS:  "
         "\x04"
         "Q"
         "\x00"
         "uit editing."sv),        // 92
    text(" DEFINITION "sv),        // 93
    text("THE DELETE PROCESS"sv),  // 94
    // 95
    text("\x00"
         "Using the "
         "\x18"
         "\x19"
         "\x1a"
         "\x1b"
         " keys: High light the\r\n"
         "desired WORD LIST, Then press ENTER.\r\n"
         "The WORD LIST will be deleted."sv),
    text(" "sv),  // 96
    // 97
    text("\x00"
         "Read the definition, then make a selection\r\n"
         "from the OPTIONS line."sv),
    // 98
    text("\x00"
         "OPTIONS:  "
         "\x04"
         "S"
         "\x00"
         "pell Word   "
         "\x04"
         "N"
         "\x00"
         "ext Word    "
         "\x04"
         "G"
         "\x00"
         "raphics (On/Off)   "
         "\x04"
         "A"
         "\x00"
         "udio (On"
         "\x07"
         "/Off"
         "\x00"
         ")   "
         "\x04"
         "Q"
         "\x00"
         "uit"sv),
    text("THAT IS CORRECT !!"sv),     // 99
    text("Sorry, you missed it."sv),  // 100
    // 101
    text("WORD\r\n"
         " xx\r\n"
         "of xx"sv),
    // 102
    text("  SCORE\r\n"
         "\n"
         "Correct  "
         "\x0f"
         "0\r\n"
         "\x07"
         "Missed   "
         "\x0f"
         "0"sv),
    text("OPTIONS: Spell (Type) the word and press ENTER"sv),  // 103
    text("MISSED WORDS"sv),                                    // 104
    text("\x00"
         "OPTIONS:   "
         "\x04"
         "Q"
         "\x00"
         "uit"sv),  // 105
    // 106
    text("REQUESTED DIRECTORY NOT FOUND!\r\n"
         "Press any key to continue."sv),
    text("\x00"
         "OPTIONS:  "
         "\x04"
         "N"
         "\x00"
         "ext Word    "
         "\x04"
         "Q"
         "\x00"
         "uit"sv),  // 107
    // 108
    text("A WORD LIST must have at least\r\n"
         "one word. - Any key to continue."sv),
    text("Edit definition: "sv),  // 109
    // 110
    text("Using the "
         "\x18"
         "\x19"
         "\x1a"
         "\x1b"
         " keys: Move "
         "\x04"
         "CURSOR"
         "\x00"
         "\x00"
         " to desired character,\r\n"
         "then "
         "\x04"
         "OVERTYPE, INSERT"
         "\x00"
         " or "
         "\x04"
         "DELETE"
         "\x00"
         " key to modify.        "sv),
    text("\x07"
         "On"
         "\x00"
         "/Off"sv),  // 111
    text("\x00"
         "On/"
         "\x07"
         "Off"sv),  // 112
    text("\x07"
         "uto  "
         "\x00"
         "anual"sv),  // 113
    text("\x00"
         "uto  "
         "\x07"
         "anual"sv),                                                                    // 114
    text("Illegal Character !  Press a legal character to continue."sv),                // 115
    text("Illegal Word Length !  Must be 1 to 25 characters. Any key to continue."sv),  // 116
    // 117
    text("The PC speaker has NO volume control except for frequency.\r\n"
         "Some PC's are very loud and are more of a nuisance than a\r\n"
         "help. If you wish to turn off some or all of your sound,\r\n"
         "do it with this function."sv),
    // 118
    text("There is 3 different sound controls in LEXIMORA, as follows:\r\n"
         "\n"
         "\x04"
         "E"
         "\x00"
         "rror sound ----- the natural PC beep          (On/Off)\r\n"
         "\x04"
         "P"
         "\x00"
         "age Attention -- a single low frequency note. (On/Off)\r\n"
         "\x04"
         "S"
         "\x00"
         "pelling Sounds - correct word is a ripple.    (On/Off)\r\n"
         "                  incorrect word is a warble.\r\n"
         "\n"
         "\n"
         "Press the high lighted key to toggle a sound On/Off."sv),
    // 119
    text(" OPTIONS:   ("
         "\x04"
         "E"
         "\x00"
         ", "
         "\x04"
         "P"
         "\x00"
         ", "
         "\x04"
         "S"
         "\x00"
         ")-sound on/off    "
         "\x04"
         "Q"
         "\x00"
         "uit"sv),
    text("THE SETUP PROCESS "sv),  // 120
}};

}  // namespace lex
