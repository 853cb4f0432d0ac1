// The one reset of the platform: each service's own Reset, in this fixed order.
//
//   1. heap       no failure planned
//   2. process    no command line, no program name
//   3. script     no script
//   4. keyboard   empty buffer, Insert off
//   5. mouse      the driver's reset
//   6. backend    the headless backend (a window closes); the window backend kept;
//                 the display's words said (display::Reset)
//   7. graphics   blank frame, resting drawing state, power-on registers, screen closed
//                 (the frame's generation goes on: a reset is a change of the frame)
//   8. dos        open files closed, drives from VIQ_DRIVE_*, faults from VIQ_FAULT; the
//                 call describer wired anew. A bad VIQ_FAULT halts here, after every
//                 service above is already as at a start.
//   9. speaker    virtual time 0, VIQ_TRACE made anew (not made for a run that halted)
//
// Not here, as nothing of theirs lasts from one run into the next or a program wires it:
// the stop's advisor and call describer (platform/core/stop.h) and the console's terminal,
// which the console program sets up at its start (console::Reset).
#include "platform/backend/backend.h"
#include "platform/core/heap.h"
#include "platform/dos/dos.h"
#include "platform/machine/display.h"
#include "platform/machine/graphics.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/mouse.h"
#include "platform/machine/script.h"
#include "platform/machine/speaker.h"
#include "platform/program/platform.h"
#include "platform/program/process.h"

namespace platform {

void Reset() {
  heap::Reset();
  process::Reset();
  script::Reset();
  keyboard::Reset();
  mouse::Reset();
  backend::Reset();
  display::Reset();
  graphics::Reset();
  dos::Reset();
  speaker::Reset();
}

}  // namespace platform
