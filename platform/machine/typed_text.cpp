#include "platform/machine/typed_text.h"

#include <cstdint>
#include <optional>

#include "platform/core/text.h"

namespace platform::console {

TypedText DosTextOfTyped(std::string_view utf8) {
  TypedText typed;
  for (size_t at = 0; at < utf8.size();) {
    const size_t start = at;
    const std::optional<char32_t> c = text::NextUtf8(utf8, at);
    if (!c) {
      typed.not_utf8 = true;
      continue;
    }
    if (const std::optional<uint8_t> byte = text::CodePage437Byte(*c)) {
      typed.dos += static_cast<char>(*byte);
    } else if (typed.foreign.empty()) {
      typed.foreign = std::string(utf8.substr(start, at - start));
    }
  }
  return typed;
}

}  // namespace platform::console
