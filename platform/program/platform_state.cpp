/*
 * Swaps in a fresh platform state, then lets three services finish with their own resets.
 */
#include "platform/program/platform_state.h"

#include "platform/dos/dos.h"
#include "platform/machine/speaker.h"

namespace platform {

PlatformState platform_state;

void Reset() {
  const Wiring wiring = platform_state.wiring;
  // A fresh state restarts this at 1, which would repeat numbers already used.
  const uint64_t generation = platform_state.graphics.generation;
  platform_state = PlatformState{};
  platform_state.wiring = wiring;
  platform_state.graphics.generation = generation;
  dos::Reset();
  speaker::Reset();
  graphics::Reset();
}

}  // namespace platform
