// Where a DOS text line ends: at its CR or LF, or at a Ctrl-Z, which ends the whole text.
// Found eight bytes at a time, since the lists are read and written at the disk's pace.
#pragma once

#include <string_view>

namespace platform::text {

inline constexpr char kCtrlZ = 0x1A;

// The first CR, LF or Ctrl-Z in [from, to), or `to` when there is none.
const char* FindLineBreak(const char* from, const char* to);

// Whether `line` holds a CR, LF or Ctrl-Z.
inline bool HoldsLineBreak(std::string_view line) {
  return FindLineBreak(line.data(), line.data() + line.size()) != line.data() + line.size();
}

}  // namespace platform::text
