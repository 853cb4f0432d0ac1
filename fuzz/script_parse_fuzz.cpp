// The input-script parser on arbitrary texts: it never crashes, and a text it refuses ends
// with the stop of exit code 2 whose line names the script and the line: "NAME:LINE: ...",
// LINE a line of the text. Events it gives come from lines of the text.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/core/stop.h"
#include "platform/machine/script.h"

namespace {

constexpr char kName[] = "fuzz.script";

// `idle N` becomes N events, one per mouse read; a count of millions measures memory, not
// the parser. Texts asking for more than 100000 steps in one line are passed over.
bool AsksForHugeIdle(const std::string& text) {
  for (size_t at = text.find("idle"); at != std::string::npos; at = text.find("idle", at + 1)) {
    size_t digits = 0;
    for (size_t i = at + 4; i < text.size() && digits < 7; ++i) {
      if (text[i] >= '0' && text[i] <= '9') {
        ++digits;
      } else if (digits > 0) {
        break;
      }
    }
    if (digits >= 6) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (AsksForHugeIdle(text)) return 0;
  const long long lines = std::count(text.begin(), text.end(), '\n') + 1;
  try {
    for (const platform::script::Event& event : platform::script::Parse(text, kName)) {
      fuzz::Check(event.line >= 1 && event.line <= lines, "an event comes from a line of the text");
    }
  } catch (const platform::Halt& halt) {  // a refused script is a halt, no run-time error
    fuzz::CheckEqual(2, halt.exit_code, "the exit code of a refused script");
    const std::string prefix = std::string(kName) + ":";
    fuzz::CheckEqual(prefix, halt.line.substr(0, prefix.size()), "the refusal names the script");
    size_t end = prefix.size();
    long long number = 0;
    while (end < halt.line.size() && halt.line[end] >= '0' && halt.line[end] <= '9') {
      number = number * 10 + (halt.line[end++] - '0');
      if (number > lines) break;
    }
    fuzz::Check(end > prefix.size() && end < halt.line.size() && halt.line[end] == ':',
                "the refusal names the line: NAME:LINE:");
    fuzz::Check(number >= 1 && number <= lines, "the named line is a line of the text");
  }
  return 0;
}
