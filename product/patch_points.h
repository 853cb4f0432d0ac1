// Patch points: where the file manager keeps its settings inside its own program files.
//
// VIQ.PRG carries, at or after byte 124000, the pair "~~" directly followed by the
// 60-byte extension table, a 4-byte gap and the 42-byte install-directory field; after
// the pair comes the delay marker "&&&&&" (after its length byte 5) and the delay byte.
// Both programs find these places by searching a window that begins at byte 124000.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace product {

inline constexpr uint32_t kSearchStart = 124000;
inline constexpr size_t kConfigWindow = 4000;         // what VIQCFG reads
inline constexpr size_t kInstallWindow = 10000;       // what install reads
inline constexpr uint32_t kExtensionTableOffset = 0;  // from the marker position
inline constexpr uint32_t kInstallDirectoryOffset = 64;
inline constexpr size_t kExtensionTableSize = 60;
inline constexpr size_t kInstallDirectorySize = 42;
inline constexpr size_t kLoaderPathOffset = 174;  // in VIQ.COM
inline constexpr size_t kLoaderPathSize = 49;
inline constexpr char kDamagedMarkers[] = "VIQ.PRG is damaged: patch markers not found";
// The text that precedes the exploding-window delay (the toolkit's `ExplodeDelay`) in
// VIQ.PRG: a length byte 5 and "&&&&&". Its first "&&" is how the delay slot is found.
inline constexpr char DelayMarker[] = "&&&&&";

// Index of the first '~' of the first "~~" pair in the window; a lone '~' is passed
// over together with the byte after it. Looks at no byte beyond `count`.
std::optional<size_t> FindTildePair(const uint8_t* window, size_t count);
// Index of the first "&&" pair at or after `from`, within `count` bytes.
std::optional<size_t> FindAmpersandPair(const uint8_t* window, size_t count, size_t from);

struct PatchPointPositions {
  uint32_t marker_position = 0;  // right after the "~~" pair
  uint32_t delay_position = 0;   // the byte after the fifth '&' of the delay marker
};

// `FindPatchPoints`: searches the 4000-byte window of `prg_name` (opened for reading and
// writing). Without both pairs the program ends (a Halt): kDamagedMarkers, exit code 1;
// so it does when the file ends before the slots after the "~~" pair (table, gap and
// install-directory field) or before the delay byte: writing them would lengthen it.
PatchPointPositions FindPatchPoints(const std::string& prg_name);

// The installer's marker search: the "~~" pair in a 10000-byte window; the same Halt
// when it is missing or when the file ends before the slots after it.
uint32_t FindMarkerPosition(const std::string& prg_name);

}  // namespace product
