// Text between DOS bytes and host Unicode: the code page 437 table both ways, UTF-8
// encoded and decoded (ill-formed input refused, never misread), and the ASCII capitals
// of DOS names.
#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace text = platform::text;

namespace {

TEST(CodePage437, EveryByteIsOneCharacterThatGoesBackToTheSameByte) {
  std::set<char32_t> seen;
  // The counter is wider than a byte, because a uint8_t would wrap from 255 to 0 and the loop
  // would never end.
  for (unsigned byte = 0; byte < 256; ++byte) {
    const char32_t c = text::CodePage437Character(static_cast<uint8_t>(byte));
    // insert reports false for a character already in the set, so 256 successes mean 256 different
    // characters.
    EXPECT_TRUE(seen.insert(c).second) << "byte " << byte << ": character used twice";
    const std::optional<uint8_t> back = text::CodePage437Byte(c);
    // ASSERT leaves the test here, so an empty optional is never dereferenced below.
    ASSERT_TRUE(back.has_value()) << "byte " << byte << ": expected a way back, got none";
    EXPECT_EQ(*back, byte);
  }
}

TEST(CodePage437, ControlCodesArePicturesOnScreenButThemselvesInText) {
  struct Case {
    uint8_t byte;
    char32_t picture, character;
  };
  // The two columns differ only for control codes: 0x01 is U+263A as a picture but U+0001 in text,
  // while 0x82 is U+00E9 in both.
  const Case cases[] = {
      {0x00, 0x0000, 0x0000}, {0x01, 0x263A, 0x0001}, {0x1F, 0x25BC, 0x001F},
      {0x41, 0x0041, 0x0041}, {0x7F, 0x2302, 0x007F}, {0x82, 0x00E9, 0x00E9},
      {0xC9, 0x2554, 0x2554}, {0xE1, 0x00DF, 0x00DF}, {0xFF, 0x00A0, 0x00A0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::CodePage437Picture(c.byte), c.picture) << "byte " << int{c.byte};
    EXPECT_EQ(text::CodePage437Character(c.byte), c.character) << "byte " << int{c.byte};
  }
  // No DOS text types a picture: the smiley and the house have no byte.
  EXPECT_FALSE(text::CodePage437Byte(0x263A).has_value());
  // CodePage437Byte reverses the text mapping, where 0x7F stands for U+007F and not for the house.
  EXPECT_FALSE(text::CodePage437Byte(0x2302).has_value());
  EXPECT_FALSE(text::CodePage437Byte(0x20AC).has_value());  // the euro sign came later
}

TEST(CodePage437, NamesCrossToUtf8AndBack) {
  // A hex escape runs on through every hex digit after it, so a letter from A to F must not
  // directly follow one here.
  const std::string dos = "\x82t\x82\x7F.\xE1\xC9";
  const std::string utf8 = text::Utf8FromCodePage437(dos);
  EXPECT_EQ(utf8, "\u00E9t\u00E9\x7F.\u00DF\u2554");
  EXPECT_EQ(text::CodePage437FromUtf8(utf8), dos);
  EXPECT_EQ(text::CodePage437FromUtf8("plain.txt"), "plain.txt");
  EXPECT_EQ(text::CodePage437FromUtf8("\u20AC.txt"), std::nullopt) << "a euro sign has no byte";
  // A lone 0x82 is e-acute in code page 437 but only a continuation byte in UTF-8, so DOS bytes
  // passed in unconverted are refused.
  EXPECT_EQ(text::CodePage437FromUtf8("\x82.txt"), std::nullopt) << "not UTF-8";
}

TEST(Utf8, EveryLengthEncodesAndDecodesAtItsBounds) {
  struct Case {
    char32_t c;
    const char* utf8;
  };
  // The rows pair the last character of one length with the first of the next, and D7FF with E000
  // around the surrogates. For example, 0x0800 splits into the bits 0000, 100000 and 000000, which
  // gives E0 A0 80.
  const Case cases[] = {
      {0x0000, ""},  // NUL: one zero byte, checked below
      {0x007F, "\x7F"},
      {0x0080, "\xC2\x80"},
      {0x07FF, "\xDF\xBF"},
      {0x0800, "\xE0\xA0\x80"},
      {0xD7FF, "\xED\x9F\xBF"},
      {0xE000, "\xEE\x80\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    // A string built from a C string stops at the first zero byte, so NUL needs the constructor
    // that takes a count.
    const std::string expected = c.c == 0 ? std::string(1, '\0') : std::string(c.utf8);
    std::string encoded;
    text::AppendUtf8(encoded, c.c);
    EXPECT_EQ(encoded, expected) << "U+" << std::hex << uint32_t{c.c};
    size_t at = 0;
    EXPECT_EQ(text::NextUtf8(expected, at), c.c) << "U+" << std::hex << uint32_t{c.c};
    EXPECT_EQ(at, expected.size()) << "U+" << std::hex << uint32_t{c.c};
    EXPECT_TRUE(text::IsUtf8(expected));
  }
}

TEST(Utf8, IllFormedSequencesGiveNothingAndReadingGoesOnAtTheNextCharacter) {
  struct Case {
    const char* what;
    // The "A" is a separate literal in the rows because it is a hex digit: "\x80A" would be read
    // as one escape.
    std::string bytes;  // the ill-formed part, then "A"
    // A failed read takes the bad byte and the continuation bytes after it together, so F8 88 80
    // 80 80 counts 5, not 1.
    size_t skipped;     // bytes the failed read moves past
  };
  const Case cases[] = {
      {"a stray continuation byte",
       "\x80"
       "A",
       1},
      {"continuation bytes in a row",
       "\x80\xBF\x80"
       "A",
       3},
      {"an overlong two-byte NUL",
       "\xC0\x80"
       "A",
       2},
      {"an overlong three-byte slash",
       "\xE0\x80\xAF"
       "A",
       3},
      {"an encoded surrogate",
       "\xED\xA0\x80"
       "A",
       3},
      {"beyond U+10FFFF",
       "\xF4\x90\x80\x80"
       "A",
       4},
      {"a lead byte no sequence has",
       "\xF8\x88\x80\x80\x80"
       "A",
       5},
      {"a sequence cut short",
       "\xE2\x82"
       "A",
       2},
      {"a sequence cut by the end", "\xF0\x9F\x98", 3},
  };
  for (const Case& c : cases) {
    size_t at = 0;
    EXPECT_EQ(text::NextUtf8(c.bytes, at), std::nullopt) << c.what;
    EXPECT_EQ(at, c.skipped) << c.what;
    // The row cut by the end has no "A": at is then 3, the whole size, and nothing is left to
    // read.
    if (at < c.bytes.size()) {
      EXPECT_EQ(text::NextUtf8(c.bytes, at), U'A') << c.what;
    }
    EXPECT_FALSE(text::IsUtf8(c.bytes)) << c.what;
  }
}

TEST(AsciiCapitals, OnlyTheAsciiLettersChange) {
  EXPECT_EQ(text::AsciiUpper("\x82t\x82.txt"), "\x82T\x82.TXT");  // DOS leaves its own letters
  // The neighbours of the letters, such as ` before a and { after z, must stay as they are.
  EXPECT_EQ(text::AsciiUpper("`az{@AZ[09~"), "`AZ{@AZ[09~");      // the bounds of a-z
  EXPECT_EQ(text::AsciiUpper('q'), 'Q');
  EXPECT_EQ(text::AsciiUpper('\xE1'), '\xE1');
  EXPECT_TRUE(text::SameIgnoringAsciiCase("viqcfg.Exe", "VIQCFG.EXE"));
  EXPECT_FALSE(text::SameIgnoringAsciiCase("\x82.txt", "\x90.TXT")) << "e-acute is not E-acute";
  // One name being the start of the other is not enough; the lengths must agree too.
  EXPECT_FALSE(text::SameIgnoringAsciiCase("CON", "CON1"));
  // [ is 0x5B and { is 0x7B, which differ by 0x20 just as A and a do, so a comparison that merely
  // ignored that bit would call them equal.
  EXPECT_FALSE(text::SameIgnoringAsciiCase("[", "{")) << "expected no folding outside a-z";
}

}  // namespace
