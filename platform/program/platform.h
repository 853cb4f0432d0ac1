// The platform as a whole: its state is one object (platform/program/platform_state.h, for the
// services' own files), set back by one call.
#pragma once

namespace platform {

// The platform as at a program's start: blank screen in the resting drawing state (see
// platform/machine/graphics.h), the mouse after its driver's reset, an empty key buffer with
// Insert off, no time elapsed and VIQ_TRACE made anew, no script, no command line, no
// heap failure planned, the headless backend selected, and the DOS services' own reset
// (drives from VIQ_DRIVE_*, faults from VIQ_FAULT: a bad one ends the run with a Halt).
// What the program wired up before its run (advisor, window backend) is kept. Each
// program's start does it (process::RunProgram), and each test that uses the platform.
void Reset();

}  // namespace platform
