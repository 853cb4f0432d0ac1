// The host's standard streams as the installer's console uses them: whether they are a
// terminal, bytes out and in, and the end by an interrupt (Ctrl-C, a termination
// request, a hang-up) that gives the terminal back first.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::host {

// Prepares standard output for the console: bytes go out as they are written (no line
// end translation), and a terminal shows ANSI colour and cursor sequences where the host
// can be asked to (a terminal that cannot is then no terminal to OutputIsTerminal).
void SetUpConsoleStreams();
// Whether standard output is a terminal that shows ANSI sequences.
bool OutputIsTerminal();
// Whether standard input is a terminal (which echoes what is typed).
bool InputIsTerminal();
// Writes UTF-8 text to standard output through its buffer, in the terminal's characters
// (a Windows console: its output code page); FlushOutput hands the buffer on.
void WriteOutput(std::string_view text);
void FlushOutput();
// The next byte of standard input, unbuffered (nothing beyond it is taken from the
// input); false at the end of the input or on a read error.
bool ReadInputByte(char& byte);

// A typed line, the bytes standard input gave for it, in UTF-8: the input is read in the
// terminal's character set (POSIX: the locale's, LC_ALL, LC_CTYPE or LANG, where the plain
// C locale counts as UTF-8, as today's terminals send it; Windows: the console's input
// code page at a console, UTF-8 from a pipe or a file). Nothing when the bytes are no text
// in that character set.
std::optional<std::string> InputAsUtf8(std::string_view bytes);

// Key input at a terminal, for the console's own line editing: standard input stops
// echoing and hands on each key as it is typed (Ctrl-C still interrupts). False where the
// console is no terminal or edits lines itself (a Windows console), and nothing changes.
// EndKeyInput gives the terminal its line mode back; so does an interrupt.
bool BeginKeyInput();
void EndKeyInput();
// How many columns the terminal of standard output has (80 where it does not say).
int TerminalColumns();

// From now on an interrupt writes `give_back` to standard output when the console has
// marked it needed (SetGiveBackNeeded), then ends the program as the interrupt would
// have. An interrupt the program was started with ignored (nohup, a background job)
// stays ignored. `give_back` must outlive the program.
void TakeInterrupts(std::string_view give_back);
void SetGiveBackNeeded(bool needed);

}  // namespace platform::host
