#include "platform/speaker.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "platform/backend/backend.h"
#include "platform/process.h"

namespace platform::speaker {

namespace {

uint64_t elapsed_ms = 0;
struct TraceFile {
  std::FILE* file = nullptr;
  ~TraceFile() {
    if (file) std::fclose(file);
  }
} trace;

// VIQ_TRACE: one line per speaker or clock call, so that a run's timing can be checked.
// The file is made when the run starts, so that a run without any such call leaves an
// empty trace rather than none.
void OpenTrace() {
  if (std::optional<std::string> path = process::GetEnv("VIQ_TRACE")) {
    trace.file = std::fopen(path->c_str(), "w");
  }
}

void Trace(const char* format, unsigned value) {
  if (!trace.file) return;
  std::fprintf(trace.file, format, value);
  std::fflush(trace.file);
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
  elapsed_ms += delay_ms;
  backend::Current().Sleep(delay_ms);
}

uint64_t ElapsedMs() { return elapsed_ms; }

void Reset() {
  elapsed_ms = 0;
  if (trace.file) std::fclose(trace.file);
  trace.file = nullptr;
  OpenTrace();
}

}  // namespace platform::speaker
