#include "platform/stop.h"

#include <cstdio>
#include <string_view>

namespace platform {

namespace {

// FNV-1a over the file name: a stable "segment" for each source file of one build.
uint16_t SegmentOf(std::string_view file) {
  uint32_t hash = 2166136261u;
  for (char c : file) {
    hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  }
  return static_cast<uint16_t>(hash ^ (hash >> 16));
}

}  // namespace

std::string RunTimeErrorLine(uint16_t number, const std::source_location& where) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %u at %04X:%04X.", number,
                SegmentOf(where.file_name()), static_cast<unsigned>(where.line() & 0xFFFF));
  return text;
}

void RunError(uint16_t number, const std::source_location& where) {
  throw Stop{number, RunTimeErrorLine(number, where), true, number};
}

void Halt(int exit_code, const std::string& line) { throw Stop{exit_code, line, false, 0}; }

}  // namespace platform
