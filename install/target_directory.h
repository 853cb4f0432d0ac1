// The installation directory an answer names, as DOS takes it, and the words for people
// when the installer cannot use it.
#pragma once

#include <string>
#include <vector>

namespace install {

// The full path an answer at the path prompt names, as DOS expands it, ending in a
// backslash and in capitals: a drive-relative or relative answer (C:VIQ, VIQ, \VIQ,
// ..\VIQ) is taken from the current directory of its drive ('.' and '..' resolved, never
// above the root, '/' as '\'). An answer whose drive is no letter stays as typed.
std::string TargetOfAnswer(const std::string& answer);

// The notice lines of a target the installer does not take, the last one ending in
// "<PRESS ENTER>"; none when the target can be taken. A full path too long for the slots,
// or one with "&&", is refused as the typed line is; so is a name DOS cannot hold (a
// blank, a character DOS keeps out of names, two dots, a device, a byte the DOS emulator
// cannot reach), named in the terminal's text; a target on a drive of its own (the
// distribution's folder, which has that letter only here) is refused with how to map the
// emulator's drive.
std::vector<std::string> TargetRefusal(const std::string& target);

// A DOS name as the terminal shows it: its code page 437 text in UTF-8.
std::string ShownName(const std::string& dos_name);

// Why there is not enough space for the installation on TargetDir's drive, in words
// for the line after the stop: no such drive and how to map it, or how much is free.
std::string WhyNoSpace();

// Why the bare path could be neither entered nor made (`error`, MakeDirectory's DOS
// number), in words: no such drive, the parent folder missing, no permission, a link
// that leaves the drive, an entry of that name, a name DOS cannot hold.
std::string WhyNoDirectory(int error);

}  // namespace install
