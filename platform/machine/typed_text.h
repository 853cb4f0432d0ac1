// Text typed at the console as DOS text: each character in code page 437, the character
// set of the DOS screen and of the file manager's files.
#pragma once

#include <string>
#include <string_view>

namespace platform::console {

struct TypedText {
  std::string dos;        // the characters code page 437 has, as its bytes
  std::string foreign;    // the first character it lacks, in UTF-8; empty when none
  bool not_utf8 = false;  // the typed bytes are no UTF-8 (a character cut or ill-formed)
};

// `utf8` as DOS text: ASCII as itself, every other character as the code page 437 byte
// the DOS screen shows it as (Ü is 0x9A). A character code page 437 has no byte for (€,
// or a picture the screen shows for a control code) is left out and named in `foreign`.
TypedText DosTextOfTyped(std::string_view utf8);

}  // namespace platform::console
