// The file manager's files made byte for byte on a scratch drive C: (the installation in
// C:\VIQ\), for reading them back with the stand-in's reader.
#pragma once

#include <string>
#include <vector>

#include "tests/product/dos_drive.h"

namespace reader_test {

inline const std::string F = "\xD5";  // FileMarker
inline const std::string W = "\xD0";  // WaitMarker

// Bytes readable in a failure message: the markers as <F> and <W>, other bytes outside
// printable ASCII as \xNN.
inline std::string Shown(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char c : bytes) {
    if (c == 0xD5) {
      text += "<F>";
    } else if (c == 0xD0) {
      text += "<W>";
    } else if (c >= 32 && c < 127) {
      text += static_cast<char>(c);
    } else {
      text += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    }
  }
  return text;
}

// Lines joined with CR LF after each.
inline std::string Dos(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A VIQ.COM of 256 bytes: the settings bytes at 3 and 4, `loader_path` zero-padded at 174.
inline std::string Com(uint8_t display, uint8_t behaviour, const std::string& loader_path = "") {
  std::string com(256, 'c');
  com[3] = static_cast<char>(display);
  com[4] = static_cast<char>(behaviour);
  std::string slot = loader_path;
  slot.resize(49, '\0');
  com.replace(174, 49, slot);
  return com;
}

// A VIQ.PRG whose "~~" pair stands `pair_offset` bytes into the search window: the pair,
// `table` filled with '~' to 60, a gap, `directory` filled with '%' to 42, then the delay
// marker and `delay`.
inline std::string Prg(const std::string& table, const std::string& directory, uint8_t delay,
                       size_t pair_offset = 37) {
  std::string prg(124000 + pair_offset, 'p');
  std::string slot = table;
  slot.resize(60, '~');
  std::string field = directory;
  field.resize(42, '%');
  prg += "~~" + slot + "gap!" + field + "\x05&&&&&" + static_cast<char>(delay);
  return prg + std::string(200, 'z');
}

class ReaderTest : public product_test::DosDrive {
 protected:
  // A whole installation: settings, table and both lists.
  void Install(const std::string& table, const std::vector<std::string>& view,
               const std::vector<std::string>& arch) {
    Put("VIQ.COM", Com(0x21, 0x00, "C:\\VIQ\\VIQ.PRG"));
    Put("VIQ.PRG", Prg(table, "C:\\VIQ\\", 10));
    Put("VIQ_VIEW.DAT", Dos(view));
    Put("VIQ_ARCH.DAT", Dos(arch));
  }
};

}  // namespace reader_test
