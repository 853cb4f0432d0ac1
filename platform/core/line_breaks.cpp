#include "platform/core/line_breaks.h"

#include <cstdint>
#include <cstring>

namespace platform::text {

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

// Whether one of the eight bytes of `word` is below 0x20, as CR, LF and Ctrl-Z are (and
// hardly anything else in a text line): one test for the three.
constexpr bool HasControlByte(uint64_t word) {
  return ((word - kOnes * 0x20) & ~word & kHighs) != 0;
}

bool IsBreak(char c) {
  return c == '\r' || c == '\n' || c == kCtrlZ;
}

}  // namespace

const char* FindLineBreak(const char* from, const char* to) {
  while (to - from >= 8) {
    uint64_t word = 0;
    std::memcpy(&word, from, sizeof word);
    if (HasControlByte(word)) {
      for (const char* end = from + 8; from != end; ++from) {
        if (IsBreak(*from)) return from;
      }
      continue;  // a tab or another control code
    }
    from += 8;
  }
  while (from != to && !IsBreak(*from)) ++from;
  return from;
}

}  // namespace platform::text
