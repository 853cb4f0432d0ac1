#include "product/patch_points.h"

#include <vector>

#include "platform/core/stop.h"
#include "platform/dos/dos.h"

namespace product {

namespace {

// The bytes after the pair that the programs write: the extension table, the gap and the
// install-directory field.
constexpr uint32_t kSlotsAfterPair = kInstallDirectoryOffset + kInstallDirectorySize;

struct SearchWindow {
  std::vector<uint8_t> bytes;
  uint32_t file_size = 0;
};

// Reads up to `size` bytes from byte 124000 in one read; a file that ends earlier gives
// fewer bytes, which is not an error.
SearchWindow ReadSearchWindow(const std::string& prg_name, size_t size) {
  namespace dos = platform::dos;
  SearchWindow window;
  window.bytes.resize(size);
  dos::File prg = dos::Open(prg_name, dos::Access::ReadWrite);
  window.file_size = dos::FileSize(prg);
  dos::Seek(prg, kSearchStart);
  window.bytes.resize(dos::Read(prg, window.bytes.data(), window.bytes.size()));
  dos::Close(prg);
  return window;
}

// Markers whose slots would lie beyond the end of the file are no markers: a write into
// such a slot would lengthen the program.
void RequireInside(uint64_t end, uint32_t file_size) {
  if (end > file_size) throw platform::Halt{1, kDamagedMarkers};
}

}  // namespace

std::optional<size_t> FindTildePair(const uint8_t* window, size_t count) {
  size_t i = 0;
  // Comparing i + 1 with `count` keeps an empty window out of the loop, where count - 1 would wrap
  // around.
  while (i + 1 < count) {
    if (window[i] == '~') {
      if (window[i + 1] == '~') return i;
      i += 2;  // the lone '~' and the byte after it
    } else {
      ++i;
    }
  }
  return std::nullopt;
}

std::optional<size_t> FindAmpersandPair(const uint8_t* window, size_t count, size_t from) {
  for (size_t j = from; j + 1 < count; ++j) {
    if (window[j] == '&' && window[j + 1] == '&') return j;
  }
  return std::nullopt;
}

PatchPointPositions FindPatchPoints(const std::string& prg_name) {
  const SearchWindow window = ReadSearchWindow(prg_name, kConfigWindow);
  const std::vector<uint8_t>& bytes = window.bytes;
  std::optional<size_t> tilde = FindTildePair(bytes.data(), bytes.size());
  std::optional<size_t> ampersand;
  if (tilde) ampersand = FindAmpersandPair(bytes.data(), bytes.size(), *tilde);
  if (!ampersand) throw platform::Halt{1, kDamagedMarkers};
  const PatchPointPositions positions{static_cast<uint32_t>(kSearchStart + *tilde + 2),
                                      static_cast<uint32_t>(kSearchStart + *ampersand + 5)};
  RequireInside(uint64_t{positions.marker_position} + kSlotsAfterPair, window.file_size);
  RequireInside(uint64_t{positions.delay_position} + 1, window.file_size);
  return positions;
}

uint32_t FindMarkerPosition(const std::string& prg_name) {
  const SearchWindow window = ReadSearchWindow(prg_name, kInstallWindow);
  std::optional<size_t> tilde = FindTildePair(window.bytes.data(), window.bytes.size());
  if (!tilde) throw platform::Halt{1, kDamagedMarkers};
  const uint32_t marker_position = static_cast<uint32_t>(kSearchStart + *tilde + 2);
  RequireInside(uint64_t{marker_position} + kSlotsAfterPair, window.file_size);
  return marker_position;
}

}  // namespace product
