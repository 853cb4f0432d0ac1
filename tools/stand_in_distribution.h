// The stand-in distribution of the file manager: the seven files with exactly the places
// that the installer and the configuration program read and patch, and nothing of any
// real program. Written by viq-mkdist and by the tests that need a distribution.
//   VIQ.COM      256 bytes: the settings bytes at offsets 3 and 4, the zeroed 49-byte
//                loader path field at 174. It starts with a RET, so it does nothing if
//                someone runs it under DOS.
//   VIQ.PRG      140000 bytes: after byte 124000 the "~~" pair, the 60-byte extension
//                table (padded with '~'), a 4-byte gap, the 42-byte install-directory
//                field (filled with '%'), then the delay marker (length byte 5, "&&&&&")
//                and the delay byte. No other "~~" or "&&" anywhere in the search windows.
//   VIQCFG.PRG   a copy of the given VIQCFG.
//   VIQ_UTIL.DAT, VIQ.HLP, WHATS.NEW, ORDER.FRM   a few lines of text each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "product/patch_points.h"

namespace stand_in {

struct DistributionOptions {
  uint8_t display_flags = 0x21;    // one column, sorted by name
  uint8_t behaviour_flags = 0x00;  // no mouse jumps, no exploding windows
  std::string table = "ARJZIP";    // the starting extension table
  uint8_t delay_ms = 10;
};

// Where VIQ.PRG holds its "~~" pair: a little after the start of the search, so the
// search really has to look for it.
inline constexpr size_t kPairAt = product::kSearchStart + 100;

// Why `table` cannot be a starting extension table ("" when it can): whole
// three-character extensions, at most 20, printable, none of the markers' characters.
std::string TableProblem(const std::string& table);

std::vector<uint8_t> ComImage(const DistributionOptions& options);
std::vector<uint8_t> PrgImage(const DistributionOptions& options);

// Writes the seven files into `dir` (made when missing), VIQCFG.PRG a copy of `viqcfg`.
// Throws std::runtime_error naming what could not be made, written or copied.
void WriteDistribution(const std::filesystem::path& dir, const DistributionOptions& options,
                       const std::filesystem::path& viqcfg);

}  // namespace stand_in
