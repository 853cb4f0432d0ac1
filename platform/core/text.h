// Text between the two worlds: DOS text is bytes of code page 437, host text is Unicode
// in UTF-8; and the capitals of DOS names, which DOS makes of the ASCII letters only
// (code page 437's own letters above 127 stay as they are). The one place for these
// conversions; the table itself is code_page_437.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// --- Code page 437 ---

// What the screen shows for `byte`: control codes 1-31 and 127 as their pictures
// (smiley, arrows, house), byte 0 as 0.
char32_t CodePage437Picture(uint8_t byte);

// The character `byte` stands for in DOS text (names, command lines): ASCII (0-127) as
// itself, the upper half as the letters, signs and box pieces the screen shows.
char32_t CodePage437Character(uint8_t byte);

// The byte that stands for `c` in DOS text, the inverse of CodePage437Character; nothing
// where code page 437 has no such character (the control-code pictures included).
std::optional<uint8_t> CodePage437Byte(char32_t c);

// DOS text in UTF-8, each byte as CodePage437Character.
std::string Utf8FromCodePage437(std::string_view dos_text);

// UTF-8 text as DOS text, each character as CodePage437Byte; nothing where the text is
// not valid UTF-8 or holds a character that code page 437 lacks.
std::optional<std::string> CodePage437FromUtf8(std::string_view utf8);

// --- UTF-8 ---

// `c`, a Unicode scalar value (not a surrogate, at most U+10FFFF), appended in UTF-8.
void AppendUtf8(std::string& text, char32_t c);

// The character whose UTF-8 sequence starts at `at`, which moves past it. An ill-formed
// sequence (a stray continuation byte, a cut or overlong sequence, a surrogate, beyond
// U+10FFFF) gives nothing, and `at` moves past its first byte and the continuation bytes
// that follow it. Needs at < text.size().
std::optional<char32_t> NextUtf8(std::string_view text, size_t& at);

// Whether `text` is valid UTF-8 throughout.
bool IsUtf8(std::string_view text);

// --- ASCII capitals ---

// 'a'-'z' as 'A'-'Z'; every other byte as it is.
char AsciiUpper(char c);
std::string AsciiUpper(std::string text);
// 'A'-'Z' as 'a'-'z' (for words that other programs write in small letters, such as a DOS
// emulator's configuration); every other byte as it is.
std::string AsciiLower(std::string text);

// Whether `a` and `b` are the same but for the case of ASCII letters.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace platform::text
