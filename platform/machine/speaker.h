// The PC speaker and the millisecond clock.
//
// Headless, time is virtual: delays are recorded, not slept. With VIQ_TRACE set, each
// call writes one line to that file: "sound HZ", "nosound", "delay MS".
#pragma once

#include <cstdint>

namespace platform::speaker {

void Sound(unsigned tone_hz);
void NoSound();
void Delay(unsigned delay_ms);

// Virtual milliseconds passed through Delay since start (headless and sdl alike).
uint64_t ElapsedMs();
// Virtual time back to 0; the trace (VIQ_TRACE, read afresh) starts again, empty. Part
// of platform::Reset (platform/program/platform.h); alone, for a trace started in the
// middle of a test.
void Reset();

}  // namespace platform::speaker
