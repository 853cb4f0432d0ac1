#include "product/patch_points.h"

#include <vector>

#include "platform/core/stop.h"
#include "platform/dos/dos.h"

namespace product {

namespace {

// Reads up to `size` bytes from byte 124000 in one read; a file that ends earlier gives
// fewer bytes, which is not an error.
std::vector<uint8_t> ReadSearchWindow(const std::string& prg_name, size_t size) {
  namespace dos = platform::dos;
  std::vector<uint8_t> window(size);
  dos::File prg = dos::Open(prg_name, dos::Access::ReadWrite);
  dos::Seek(prg, kSearchStart);
  window.resize(dos::Read(prg, window.data(), window.size()));
  dos::Close(prg);
  return window;
}

}  // namespace

std::optional<size_t> FindTildePair(const uint8_t* window, size_t count) {
  size_t i = 0;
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
  std::vector<uint8_t> window = ReadSearchWindow(prg_name, kConfigWindow);
  std::optional<size_t> tilde = FindTildePair(window.data(), window.size());
  std::optional<size_t> ampersand;
  if (tilde) ampersand = FindAmpersandPair(window.data(), window.size(), *tilde);
  if (!ampersand) throw platform::Halt{1, kDamagedMarkers};
  return {static_cast<uint32_t>(kSearchStart + *tilde + 2),
          static_cast<uint32_t>(kSearchStart + *ampersand + 5)};
}

uint32_t FindMarkerPosition(const std::string& prg_name) {
  std::vector<uint8_t> window = ReadSearchWindow(prg_name, kInstallWindow);
  std::optional<size_t> tilde = FindTildePair(window.data(), window.size());
  if (!tilde) throw platform::Halt{1, kDamagedMarkers};
  return static_cast<uint32_t>(kSearchStart + *tilde + 2);
}

}  // namespace product
