// The stand-in file manager's reading side: what the file manager takes from the files
// that install and VIQCFG write, read the way the file manager reads them, so that a user
// can see what an installation will do and every writer can be checked against one
// reader that shares none of their code.
//
// Every file is read through the DOS file services (platform/dos/dos.h), so lines end at CR
// LF, LF or CR, a Ctrl-Z ends a text file and a line holds at most 255 characters, as
// for any DOS reader. Files are opened for reading only: a read-only installation is
// read as well as any other.
//
// The rules:
// - Settings: the two settings bytes at offsets 3 and 4 of VIQ.COM and its 49-byte
//   loader path slot at 174 (a zero-ended path); in VIQ.PRG the first "~~" pair from
//   byte 124000 (within 4000 bytes), the 60-byte extension table right after it, the
//   42-byte install-directory slot 64 bytes after it ('%'-padded), and the delay byte
//   right after the fifth '&' of the first "&&" pair at or after the "~~".
// - Opening a file (VIQ_VIEW.DAT): the command of the first line from line 2 on whose
//   first three characters are the file's extension (blank-filled to three), else line
//   1, the default viewer. "NOTHING", or no command at all, runs nothing. In the
//   parameters (from the first blank on) every FileMarker is where the file's name goes
//   and every WaitMarker asks for a wait for a mouse button; neither reaches the command
//   line. Without a FileMarker the name goes last, after a blank (a blank that already
//   ends the command is that blank).
// - Archives (the extension table and VIQ_ARCH.DAT): a file is an archive when its
//   extension is an entry of the table; entry i owns lines 3i-2 (extract) and 3i-1
//   (create). In the parameters the first ARCH is the archive's name, the first DEST
//   the destination, and, for create, the first FILE one marked file's name. A create
//   command that names the list file C:\VIQ.DAT (in any case) has the marked names
//   written there first and runs once; one with FILE runs once for every name; one with
//   neither runs once without the names.
// - Names are taken as DOS holds them, in capitals (a to z made A to Z); a name's
//   extension is what follows the first full stop of its last component, cut to three.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace file_manager {

inline constexpr char kFileMarker = '\xD5';
inline constexpr char kWaitMarker = '\xD0';
inline constexpr char kListFile[] = "C:\\VIQ.DAT";

// What the file manager takes from VIQ.COM and VIQ.PRG at its start.
struct Settings {
  std::string refusal;  // why the files cannot be read (one line); empty when they were
  uint8_t display_flags = 0;
  uint8_t behaviour_flags = 0;
  uint32_t marker_position = 0;         // right after the "~~" pair
  uint32_t delay_position = 0;          // right after the fifth '&'
  uint8_t delay_ms = 0;                 // per step of the exploding animation
  std::string install_directory;        // the slot without its '%' padding
  std::string loader_path;              // the slot up to its first zero byte
  std::vector<std::string> extensions;  // the table's entries in slot order, 3 characters each
};

// Reads the settings of the installation in `program_dir` (a DOS name ending in '\').
Settings ReadSettings(const std::string& program_dir);

// The settings in the words of VIQCFG's main menu (what follows its "Current : ").
struct SettingWords {
  std::string columns;            // "1 column" or "2 columns"
  std::string date_format;        // "European" or "American"
  std::string date_time_window;   // "Yes" or "No"
  std::string sort_order;         // "Name" ... "Not sorted", "Unknown" for 0, 6 and 7
  std::string mouse_jumps;        // "Yes" or "No"
  std::string exploding_windows;  // "Yes" or "No"
};
SettingWords WordsFor(uint8_t display_flags, uint8_t behaviour_flags);

// What opening a file with the right mouse button runs.
struct Opening {
  std::string refusal;
  std::string name;            // in capitals, as the file manager passes it
  std::string extension;       // the name's extension field, blank-filled to three
  size_t line = 0;             // the list line whose command is taken; 1: the default viewer
  std::string stored_command;  // that command as stored, markers as bytes
  bool runs = false;           // false: runs nothing
  std::string command_line;    // what runs, when it runs
  bool waits = false;          // the output stays on screen until a mouse button is pressed
  std::string four_dos;        // the command processor, when the command is 4DOS's LIST form
};
Opening Open(const std::string& program_dir, const std::string& name);

// What extracting an archive into a destination runs.
struct Extraction {
  std::string refusal;
  std::string archive;      // in capitals
  std::string destination;  // in capitals
  std::string extension;
  size_t entry = 0;  // the slot of the extension table, from 1
  size_t line = 0;   // the line of VIQ_ARCH.DAT that holds the command
  std::string stored_command;
  std::string command_line;
  bool names_archive = false;      // the command holds ARCH
  bool names_destination = false;  // the command holds DEST
};
Extraction Extract(const std::string& program_dir, const std::string& archive,
                   const std::string& destination);

enum class CreateForm {
  kListFile,     // the names go into C:\VIQ.DAT, the command runs once
  kEachFile,     // the command runs once for every name, in place of FILE
  kArchiveOnly,  // neither: the command runs once and the names are not passed
};

// What creating an archive of the marked files runs.
struct Creation {
  std::string refusal;
  std::string archive;             // in capitals
  std::vector<std::string> names;  // the marked files, in capitals
  std::string extension;
  size_t entry = 0;
  size_t line = 0;
  std::string stored_command;
  CreateForm form = CreateForm::kArchiveOnly;
  std::vector<std::string> list_file_lines;  // written to C:\VIQ.DAT first (kListFile)
  std::vector<std::string> command_lines;    // what runs, in this order
  bool names_archive = false;                // the command holds ARCH
};
Creation Create(const std::string& program_dir, const std::string& archive,
                const std::vector<std::string>& names);

// A stored association command with its markers (in the parameters) shown as the words
// the user typed: FileMarker as FILE, WaitMarker as WAIT.
std::string CommandInWords(const std::string& stored_command);

// Every line of the DOS text file `dos_name`, read as the file manager reads a list (the
// reader's own way of reading, open for checks against the DOS line rules). A failing
// DOS call ends with the run-time error stop (platform::Stop).
std::vector<std::string> ReadListLines(const std::string& dos_name);

}  // namespace file_manager
