#include "platform/machine/speaker.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "platform/backend/backend.h"
#include "platform/host/environment.h"
#include "platform/machine/display.h"

namespace platform::speaker {

namespace {

struct CloseTrace {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The clock and the trace: the service's state, set back by Reset.
struct SpeakerState {
  uint64_t elapsed_ms = 0;
  std::unique_ptr<std::FILE, CloseTrace> trace;  // VIQ_TRACE, opened by Reset
};

SpeakerState state;

// VIQ_TRACE: one line per speaker or clock call, so that a run's timing can be checked.
// The file is made when the run starts, so that a run without any such call leaves an
// empty trace rather than none. Binary, so that a line ends in "\n" on every host.
void OpenTrace() {
  if (std::optional<std::string> path = environment::Get("VIQ_TRACE")) {
    state.trace.reset(std::fopen(path->c_str(), "wb"));
  }
}

void Trace(const char* format, unsigned value) {
  if (!state.trace) return;
  std::fprintf(state.trace.get(), format, value);
  std::fflush(state.trace.get());
}

}  // namespace

void Sound(unsigned tone_hz) {
  Trace("sound %u\n", tone_hz);
  backend::Current().Sound(tone_hz);
}

void NoSound() {
  Trace("nosound\n", 0);
  backend::Current().NoSound();
}

void Delay(unsigned delay_ms) {
  Trace("delay %u\n", delay_ms);
  state.elapsed_ms += delay_ms;
  display::Sleep(delay_ms);
}

uint64_t ElapsedMs() {
  return state.elapsed_ms;
}

void Reset() {
  state.elapsed_ms = 0;
  state.trace.reset();
  OpenTrace();
}

}  // namespace platform::speaker
