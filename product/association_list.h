// The association list VIQ_VIEW.DAT: which program the file manager starts for a file that
// the user opens with the right mouse button.
//
// Line 1 is `DefaultViewer`, the command for every extension without a line of its own
// ("NOTHING" runs nothing). Every further line is an association: the extension in columns
// 1 to 3 (blank-filled), the stored command from column 4 on. A stored command is the
// program part (up to the first blank) and the parameters, in which the two marker bytes
// stand for the words FILE and WAIT the user typed: `FileMarker` is where the opened file's
// name goes (else it goes last), `WaitMarker` asks the file manager to keep the program's
// output on screen until a mouse button is pressed.
#pragma once

#include <cstddef>
#include <string>

namespace product {

inline constexpr char FileMarker = '\xD5';
inline constexpr char WaitMarker = '\xD0';
inline constexpr char kAssociationListName[] = "VIQ_VIEW.DAT";
inline constexpr char kNoViewer[] = "NOTHING";  // `DefaultViewer` that runs nothing
inline constexpr size_t kExtensionWidth = 3;

// The stored form of the command `typed` (cut to 255): in the parameters, the first "FILE"
// becomes `FileMarker` and the first "WAIT" becomes `WaitMarker`, dropping WAIT and all after
// it; both found puts `WaitMarker` right before `FileMarker`. Without a blank: `typed` as is.
std::string EncodeCommand(const std::string& typed);

// The 3-character extension field: the first three characters of `extension`, a to z made
// capitals, filled up with blanks.
std::string ExtensionField(const std::string& extension);

// The program part of a command: the text before its first blank (all of it without one).
std::string ProgramPart(const std::string& command);

// An association line: ExtensionField(`extension`) followed by `stored_command`, cut to 255.
std::string AssociationLine(const std::string& extension, const std::string& stored_command);

// The 4DOS LIST form of `DefaultViewer`: `comspec` + " /C LIST", or with `wait`
// `comspec` + " /C LIST " + `WaitMarker`; cut to 255.
std::string FourDosViewer(const std::string& comspec, bool wait);

// What a list row shows of association `line`: its first three characters ...
std::string DisplayedExtension(const std::string& line);
// ... and the rest of it up to and including its first blank (the whole rest without one).
std::string DisplayedProgram(const std::string& line);

// Adds `line` (cut to 255) as the new last line of ProgramDir + "VIQ_VIEW.DAT", through
// the rewrite: every line a reader sees stays as it was (line 1 written empty when the
// list has no line), the new one follows. A missing list is run-time error 2.
void AppendLine(const std::string& program_dir, const std::string& line);

// Rewrites VIQ_VIEW.DAT with `line` in place of line 1 and every further line unchanged.
void ReplaceLineOne(const std::string& program_dir, const std::string& line);

// Rewrites VIQ_VIEW.DAT without its line `k` (from 1; k > 1 for an association); every
// other line stays, and a k past the last line leaves the content as it was.
void DeleteLine(const std::string& program_dir, size_t k);

}  // namespace product
