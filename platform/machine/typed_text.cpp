#include "platform/machine/typed_text.h"

#include <cstdint>
#include <optional>

#include "platform/core/code_page_437.h"

namespace platform::console {

namespace {

// The character whose UTF-8 sequence starts at `at`, which moves past it; nothing for an
// ill-formed sequence (a stray continuation byte, a cut or overlong one, a surrogate,
// beyond U+10FFFF).
std::optional<char32_t> NextCharacter(std::string_view text, size_t& at) {
  const auto lead = static_cast<uint8_t>(text[at++]);
  if (lead < 0x80) return lead;
  int more = 0;
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, c = lead & 0x07;
  } else {
    return std::nullopt;
  }
  for (int i = 0; i < more; ++i) {
    if (at >= text.size() || (static_cast<uint8_t>(text[at]) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (static_cast<uint8_t>(text[at++]) & 0x3F);
  }
  const char32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (c < least[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return c;
}

// The byte of code page 437's upper half that stands for `c`.
std::optional<char> UpperHalfByte(char32_t c) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (kCodePage437[byte] == c) return static_cast<char>(byte);
  }
  return std::nullopt;
}

}  // namespace

TypedText DosTextOfTyped(std::string_view utf8) {
  TypedText typed;
  for (size_t at = 0; at < utf8.size();) {
    const size_t start = at;
    const std::optional<char32_t> c = NextCharacter(utf8, at);
    if (!c) {
      typed.not_utf8 = true;
      continue;
    }
    if (*c < 0x80) {
      typed.dos += static_cast<char>(*c);
    } else if (const std::optional<char> byte = UpperHalfByte(*c)) {
      typed.dos += *byte;
    } else if (typed.foreign.empty()) {
      typed.foreign = std::string(utf8.substr(start, at - start));
    }
  }
  return typed;
}

}  // namespace platform::console
