// The program's console. The standard streams of the windowed program (VIQCFG): where the host
// starts a windowed program with no console of its own (Windows), a start from a console that did
// not redirect the program's output would leave its usage, its refusals and its run-time error
// reports nowhere; a start from the desktop must not open a console at all.
#pragma once

#include <string>

namespace platform::host {

// Gives standard output and standard error that the program was started without the
// console of the program that started it, where that one has a console (a command
// prompt); a stream the program was given (a file, a pipe, a console, the null device) is
// kept as it is. Started from the desktop, with no console anywhere, the missing streams
// stay missing: what is written to them is lost, and no console opens. Standard input is
// left as it is (the window program reads none). Does nothing on hosts whose programs
// always have their streams (POSIX). Called first in `main`, before anything is written.
void UseParentConsoleForMissingStreams();

// Whether UseParentConsoleForMissingStreams left standard error going nowhere (the
// windowed program started from the desktop): a failure then has to be shown in the
// window, or its user never learns why the program ended. Always false on POSIX hosts.
bool StandardErrorIsLost();

// Where UseParentConsoleForMissingStreams left standard error going nowhere (the windowed
// program started from the desktop), shows `text` in a message box of the host titled
// `title` and returns when the user has closed it; elsewhere, and on POSIX hosts, does
// nothing. For the line that says why the program ends before its window could open,
// which its user would otherwise never see.
void ShowWhereStandardErrorIsLost(const std::string& title, const std::string& text);

// Where the console the program writes to closes when the program ends, so that the
// program's last words vanish with it (Windows: a console program started from the
// desktop is the only process on the console opened for it), writes "Press any key to
// close this window." there and returns when a key has been pressed. Elsewhere returns at
// once: started from a command prompt (its console stays), with standard input or error
// not that console (a pipe, a file), with no console, and on POSIX hosts. For the end of
// a failed run, whose report would otherwise be gone before it can be read.
void WaitForKeyWhereConsoleClosesWithProgram();

}  // namespace platform::host
