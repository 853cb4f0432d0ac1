#include "platform/core/line_breaks.h"

#include <cstdint>
#include <cstring>

namespace platform::text {

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

// Whether one of the eight bytes of `word` is `byte`.
constexpr bool HasByte(uint64_t word, unsigned char byte) {
  const uint64_t x = word ^ (kOnes * byte);
  return ((x - kOnes) & ~x & kHighs) != 0;
}

bool IsBreak(char c) {
  return c == '\r' || c == '\n' || c == kCtrlZ;
}

}  // namespace

const char* FindLineBreak(const char* from, const char* to) {
  while (to - from >= 8) {
    uint64_t word = 0;
    std::memcpy(&word, from, sizeof word);
    if (HasByte(word, '\r') || HasByte(word, '\n') || HasByte(word, kCtrlZ)) break;
    from += 8;
  }
  while (from != to && !IsBreak(*from)) ++from;
  return from;
}

}  // namespace platform::text
