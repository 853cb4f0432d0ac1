#include "platform/core/stop.h"

#include <cstdio>
#include <string_view>

namespace platform {

namespace {

// What a program wires up before its run: nothing resets it (platform::Reset keeps it).
struct Wiring {
  CallDescriber describer = nullptr;  // the DOS services'
  Advisor advisor = nullptr;          // the program's
  Explainer explainer = nullptr;      // the program's
};

Wiring wiring;

// FNV-1a over the file name: a stable "segment" for each source file of one build.
uint16_t SegmentOf(std::string_view file) {
  uint32_t hash = 2166136261u;
  for (char c : file) {
    hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  }
  return static_cast<uint16_t>(hash ^ (hash >> 16));
}

// Run-time errors of 200 and above come from the program's run-time itself (203: the heap
// is used up), never from a DOS call.
constexpr uint16_t kFirstRunTimeNumber = 200;

}  // namespace

void SetCallDescriber(CallDescriber to) {
  wiring.describer = to;
}
void SetAdvisor(Advisor to) {
  wiring.advisor = to;
}
void SetExplainer(Explainer to) {
  wiring.explainer = to;
}

std::string RunTimeErrorLine(uint16_t number, const std::source_location& where) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %u at %04X:%04X.", number,
                SegmentOf(where.file_name()), static_cast<unsigned>(where.line() & 0xFFFF));
  return text;
}

Stop RunTimeError(uint16_t number, const std::source_location& where) {
  Stop stop;
  stop.error_number = number;
  stop.line = RunTimeErrorLine(number, where);
  if (wiring.describer && number < kFirstRunTimeNumber) stop.call = wiring.describer();
  if (wiring.explainer) {
    stop.explanation = wiring.explainer(stop);
    if (!stop.explanation.empty()) return stop;
  }
  stop.explanation = ErrorWords(stop);
  const std::string& shown = stop.call.shown_name.empty() ? stop.call.name : stop.call.shown_name;
  if (!shown.empty()) stop.explanation = shown + ": " + stop.explanation;
  if (wiring.advisor) {
    const std::string advice = wiring.advisor(stop);
    if (!advice.empty()) stop.explanation += " (" + advice + ")";
  }
  return stop;
}

void RunError(uint16_t number, const std::source_location& where) {
  throw RunTimeError(number, where);
}

}  // namespace platform
