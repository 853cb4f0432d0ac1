// The patch-point search over arbitrary windows: FindTildePair and FindAmpersandPair must
// find the first pair and never look at a byte beyond the count. The window is copied
// into a heap block of exactly `count` bytes, so that AddressSanitizer sees any read past
// it; the answers are compared with a plain scan for the first pair.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz_check.h"
#include "product/patch_points.h"

namespace {

std::optional<size_t> FirstPair(const std::vector<uint8_t>& window, uint8_t byte, size_t from) {
  for (size_t i = from; i + 1 < window.size(); ++i) {
    if (window[i] == byte && window[i + 1] == byte) return i;
  }
  return std::nullopt;
}

std::string Position(std::optional<size_t> at) {
  return at ? std::to_string(*at) : "none";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  // The first two bytes choose where the ampersand search starts, also past the window.
  const size_t from_choice = input.Byte() | (input.Byte() << 8);
  const std::string rest = input.Rest();
  std::vector<uint8_t> window(rest.begin(), rest.end());
  // A heap block of exactly the window's size (a vector of size 0 has no block at all).
  uint8_t* exact = window.empty() ? nullptr : new uint8_t[window.size()];
  std::copy(window.begin(), window.end(), exact);

  const std::optional<size_t> tilde = product::FindTildePair(exact, window.size());
  const std::optional<size_t> tilde_expected = FirstPair(window, '~', 0);
  if (tilde != tilde_expected) {
    fuzz::Fail("FindTildePair gives the first \"~~\"", Position(tilde_expected), Position(tilde));
  }
  if (tilde) fuzz::Check(*tilde + 1 < window.size(), "the pair lies inside the window");

  // Where the program starts the search (the first '~' of the pair), and anywhere else.
  for (size_t from : {tilde.value_or(0), from_choice}) {
    const std::optional<size_t> amp = product::FindAmpersandPair(exact, window.size(), from);
    const std::optional<size_t> amp_expected = FirstPair(window, '&', from);
    if (amp != amp_expected) {
      fuzz::Fail("FindAmpersandPair gives the first \"&&\" at or after the start",
                 Position(amp_expected), Position(amp));
    }
  }
  delete[] exact;
  return 0;
}
