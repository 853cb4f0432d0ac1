// The platform as a whole, set back by one call. Each service keeps its own state in its
// own files (a service of several files in a private header of its folder, as
// platform/dos/private/dos_state.h) and has its own Reset; this one calls them all.
#pragma once

namespace platform {

// The platform as at a program's start: blank screen in the resting drawing state (see
// platform/machine/graphics.h), the mouse after its driver's reset, an empty key buffer with
// Insert off, no time elapsed and VIQ_TRACE made anew, no script, no command line, no
// heap failure planned, the headless backend selected, and the DOS services' own reset
// (drives from VIQ_DRIVE_*, faults from VIQ_FAULT: a bad one ends the run with a Halt).
// What the program wired up before its run (advisor, call describer, window backend) is
// kept. Each program's start does it (process::RunProgram), and each test that uses the
// platform.
//
// The order, written down in platform/program/reset.cpp: the services that cannot fail
// first, then the DOS services (which may halt), then the speaker's trace.
void Reset();

}  // namespace platform
