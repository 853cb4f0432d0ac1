/*
 * Converts between DOS bytes and UTF-8 with a Unicode code point as the step between: one
 * direction looks each byte up in the table and encodes it, the other decodes a sequence and
 * searches the table for its byte. The UTF-8 check runs on the same decoder, so both accept
 * exactly the same input. No state is kept between calls.
 */
#include "platform/core/text.h"

#include "platform/core/code_page_437.h"

namespace platform::text {

namespace {

bool IsContinuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

char32_t CodePage437Picture(uint8_t byte) {
  return kCodePage437[byte];
}

char32_t CodePage437Character(uint8_t byte) {
  return byte < 0x80 ? char32_t{byte} : char32_t{kCodePage437[byte]};
}

std::optional<uint8_t> CodePage437Byte(char32_t c) {
  if (c < 0x80) return static_cast<uint8_t>(c);
  // Starting at 0x80 keeps the control-code pictures from matching. The counter is wider than a
  // byte, since a uint8_t would wrap after 0xFF and never end the loop.
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
    if (kCodePage437[byte] == c) return static_cast<uint8_t>(byte);
  }
  return std::nullopt;
}

std::string Utf8FromCodePage437(std::string_view dos_text) {
  std::string utf8;
  utf8.reserve(dos_text.size());
  // The cast matters where char is signed: a byte from 0x80 up would otherwise become a negative
  // number, not a table index.
  for (char c : dos_text) AppendUtf8(utf8, CodePage437Character(static_cast<uint8_t>(c)));
  return utf8;
}

std::optional<std::string> CodePage437FromUtf8(std::string_view utf8) {
  std::string dos_text;
  dos_text.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> c = NextUtf8(utf8, at);
    // One bad or unmappable character drops the whole result, so a caller never gets a partly
    // converted name.
    if (!c) return std::nullopt;
    const std::optional<uint8_t> byte = CodePage437Byte(*c);
    if (!byte) return std::nullopt;
    dos_text += static_cast<char>(*byte);
  }
  return dos_text;
}

void AppendUtf8(std::string& text, char32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::optional<char32_t> NextUtf8(std::string_view text, size_t& at) {
  const size_t start = at;
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at++);
  if (lead < 0x80) return char32_t{lead};
  // The length of the sequence, the lead's own bits, and the least value that needs it.
  size_t length = 0;
  char32_t c = 0, least = 0;
  // C0 and C1 could only begin overlong forms, and F5 and above would pass U+10FFFF; these and
  // stray continuation bytes leave the length 0, which means ill-formed.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, least = 0x10000;
  }
  bool whole = length != 0;
  for (size_t i = 1; whole && i < length; ++i) {
    if (start + i >= text.size() || !IsContinuation(byte(start + i))) {
      whole = false;
      break;
    }
    // Each continuation byte adds six bits: C3 A9 starts with c = 3 and gives 3 * 64 + 0x29 =
    // 0xE9.
    c = (c << 6) | (byte(start + i) & 0x3F);
  }
  // The least value catches overlong forms the lead byte cannot show: E0 80 80 decodes to 0, below
  // 0x800. On failure `at` is still just past the lead, so callers' loops always advance; after E2
  // 82 41 it stops at 41.
  if (whole && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
    at = start + length;
    return c;
  }
  while (at < text.size() && IsContinuation(byte(at))) ++at;
  return std::nullopt;
}

bool IsUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    if (!NextUtf8(text, at)) return false;
  }
  return true;
}

char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string AsciiUpper(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Equal lengths are needed before the loop, which indexes both views by the size of `a`.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

}  // namespace platform::text
