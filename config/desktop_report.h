// VIQCFG started from a desktop menu or a desktop file manager (--desktop): nobody reads
// its standard error there, so a failure that ends it while its screen is up is shown in
// the window as well, in an ErrorBox, until the user clicks. The program then ends as it
// would have without the box: the same lines on standard error, the same exit code.
#pragma once

#include <cstddef>
#include <string>

#include "platform/core/stop.h"

namespace config {

// The widest line of the box, in characters of the 8 x 8 font, and the most lines that
// fit on the screen with the line that asks for a click.
inline constexpr size_t kFailureLineWidth = 70;
inline constexpr size_t kFailureLineCount = 28;

// The whole run of VIQCFG: Main. Started with --desktop, a run-time error or a normal
// end that ShowsInWindow is shown by ShowFailure before it goes on to end the program.
void Run();

// Whether the end is shown in the window: it ends the program with a failure (a run-time
// error, or a normal end with an exit code other than 0 and a line to report), the
// screen is open, and input can still come (a script that has run out cannot click the
// box away).
bool ShowsInWindow(const platform::Stop& stop);
bool ShowsInWindow(const platform::Halt& halt);

// What the box says: the run-time error's explanation in words where it has one, else
// its report line (a normal end: its line), broken at blanks into lines of at most
// kFailureLineWidth characters with "#" between them (a word longer than a line is cut;
// a "#" of the text ends a line, as it does in every message box). Every line, up to the
// kFailureLineCount that fit on the screen.
std::string FailureText(const platform::Stop& stop);
std::string FailureText(const platform::Halt& halt);

// An ErrorBox with the whole `text` (a FailureText), sized to it and centred on the screen, with
// the pointer visible; returns after the click. An end during the wait (the window
// closed, the input ended, a run-time error) ends only the wait. Leaves what ErrorBox
// leaves.
void ShowFailure(const std::string& text);

}  // namespace config
