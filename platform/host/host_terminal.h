// The host's standard streams as the installer's console uses them: whether they are a
// terminal, bytes out and in, and the end by an interrupt (Ctrl-C, a termination
// request, a hang-up) that gives the terminal back first.
#pragma once

#include <cstddef>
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
// Writes to standard output through its buffer; FlushOutput hands the buffer on.
void WriteOutput(std::string_view text);
void FlushOutput();
// The next byte of standard input, unbuffered (nothing beyond it is taken from the
// input); false at the end of the input or on a read error.
bool ReadInputByte(char& byte);

// From now on an interrupt writes `give_back` to standard output when the console has
// marked it needed (SetGiveBackNeeded), then ends the program as the interrupt would
// have. An interrupt the program was started with ignored (nohup, a background job)
// stays ignored. `give_back` must outlive the program.
void TakeInterrupts(std::string_view give_back);
void SetGiveBackNeeded(bool needed);

}  // namespace platform::host
