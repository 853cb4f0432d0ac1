// A stand-in distribution of known bytes on a scratch drive, for the installer's tests.
//
// VIQ.PRG is made so that its copy takes two blocks and its patch places are known: the
// "~~" pair 100 bytes into the search window, a starting extension table "ABC", the
// gap "GAP!", the 42-byte install-directory field of '%', the delay marker and its byte.
// Its first 124000 bytes are binary (CR, LF, Ctrl-Z and '~' among them), so a copy that
// treats the file as text or stops early shows. VIQ.COM carries the distribution's date;
// every other file carries a later one, so a copy that keeps its source's date shows.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/file_facts.h"

namespace install_test {

namespace fs = std::filesystem;

inline constexpr uint32_t kPairAt = 124000 + 100;
inline constexpr uint32_t kMarker = kPairAt + 2;  // the installer's marker position
inline constexpr uint32_t kDirectorySlot = kMarker + 64;
inline const std::string kDistributedTable = "ABC" + std::string(57, '~');

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// The date of the distribution's VIQ.COM: 2 January 1995, 10:20:30 (an even second, as
// DOS keeps times in two-second steps), and the same in the DOS packed form.
inline time_t DistributionTime() {
  return LocalTime(1995, 1, 2, 10, 20, 30);
}
inline constexpr uint32_t kDistributionStamp =
    (uint32_t{15u << 9 | 1u << 5 | 2u} << 16) | (10u << 11 | 20u << 5 | 15u);

using test_support::Modified;
using test_support::SetModified;

inline std::string Pattern(size_t size, unsigned factor, unsigned offset) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * factor + offset) & 255);
  return bytes;
}

// VIQ.PRG as distributed, with `table` in its extension-table slot and `field` in its
// install-directory field.
inline std::string PrgBytes(const std::string& table = kDistributedTable,
                            const std::string& field = std::string(42, '%')) {
  std::string prg = Pattern(124000, 31, 7);
  for (int i = 0; i < 100; ++i) prg += static_cast<char>('a' + i % 26);
  prg += "~~" + table + "GAP!" + field + "\x05&&&&&" + '\x0a';
  prg += std::string(3000, 'z');
  return prg;
}

// VIQ.COM as distributed, with `path_field` in its 49-byte loader path field.
inline std::string ComBytes(const std::string& path_field = std::string(49, '\0')) {
  std::string com = Pattern(300, 13, 1);
  com.replace(174, 49, path_field);
  return com;
}

// The seven distribution files and their bytes.
inline std::map<std::string, std::string> DistributionFiles() {
  return {
      {"VIQ.COM", ComBytes()},
      {"VIQ.PRG", PrgBytes()},
      {"VIQCFG.PRG", Pattern(70000, 17, 3)},
      {"VIQ_UTIL.DAT", "utilities\r\nline two\r\n"},
      {"VIQ.HLP", "help text\r\n"},
      {"WHATS.NEW", "what is new\r\n"},
      {"ORDER.FRM", "order form\r\n\x1a"},
  };
}

// Writes the distribution into `dir`: VIQ.COM with the distribution's date, the others
// with a date of 2001.
inline void WriteDistribution(const fs::path& dir) {
  for (const auto& [name, bytes] : DistributionFiles()) {
    WriteBytes(dir / name, bytes);
    SetModified(dir / name,
                name == "VIQ.COM" ? DistributionTime() : LocalTime(2001, 6, 7, 8, 9, 10));
  }
}

// Printable form of bytes for failure messages: controls and high bytes as \xNN.
inline std::string Shown(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '\\') {
      text += static_cast<char>(c);
    } else {
      text += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    }
  }
  return text;
}

}  // namespace install_test
