// A model of how every reader of the file manager's lists sees a DOS text file, for
// checking the programs' writes against it (tests and fuzz targets alike).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace test_model {

// The lines of a DOS text file: a line ends at CR LF, LF or CR, a Ctrl-Z ends the text,
// a line holds at most 255 characters.
inline std::vector<std::string> DosLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < bytes.size() && bytes[i] != '\x1A') {
    const size_t start = i;
    while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\x1A') ++i;
    lines.push_back(bytes.substr(start, std::min<size_t>(i - start, 255)));
    if (i < bytes.size() && bytes[i] == '\r') {
      ++i;
      if (i < bytes.size() && bytes[i] == '\n') ++i;
    } else if (i < bytes.size() && bytes[i] == '\n') {
      ++i;
    }
  }
  return lines;
}

}  // namespace test_model
