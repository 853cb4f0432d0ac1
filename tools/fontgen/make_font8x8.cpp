// Build-time tool: turns an 8 x 8 console font with a Unicode table (PSF1 or PSF2) into
// the code page 437 table of the graphics service.
//
//   viq-make-font8x8 FONT.psf OUT.cpp [FILL.psf]
//
// Each of the 256 code page 437 bytes is looked up through its Unicode character; bytes
// 1-31 and 127 are the pictures (smiley, card suits, arrows, house) that the adapter's
// own font shows for them. The console font has no glyph for seven of them: two are
// taken from its nearest triangles, five are drawn below. Any other missing character
// stops the build, so that a changed font package can never silently blank a glyph.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/core/code_page_437.h"

namespace {

// Characters the console font lacks but has a close neighbour for: the adapter's
// pointers 0x10 and 0x11 are the font's solid right and left triangles.
const std::map<uint32_t, uint32_t> kStandIns = {{0x25BA, 0x25B6}, {0x25C4, 0x25C0}};

// The five the console font has nothing like, drawn to sit with its glyphs: the bottom
// row left empty, strokes two pixels wide where the font's nearest glyphs have them.
struct DrawnGlyph {
  uint32_t unicode;
  const char* rows[8];
};
// clang-format off
const DrawnGlyph kDrawn[] = {
    {0x20A7, {"###.....",   // peseta sign: "Pt" with a crossed t
              "#..#....",
              "#..#.#..",
              "###.###.",
              "#....#..",
              "#....#.#",
              "#.....#.",
              "........"}},
    {0x2310, {"........",   // reversed not sign: the font's not sign, mirrored
              "........",
              "........",
              ".#######",
              ".##.....",
              ".##.....",
              "........",
              "........"}},
    {0x221E, {"........",   // infinity
              "........",
              ".##.##..",
              "#..#..#.",
              "#..#..#.",
              ".##.##..",
              "........",
              "........"}},
    {0x2229, {"........",   // intersection
              "..###...",
              ".##.##..",
              "##...##.",
              "##...##.",
              "##...##.",
              "##...##.",
              "........"}},
    {0x2261, {"........",   // identical to: three bars
              ".######.",
              "........",
              ".######.",
              "........",
              ".######.",
              "........",
              "........"}},
};
// clang-format on

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "viq-make-font8x8: %s\n", message.c_str());
  std::exit(1);
}

uint32_t Le32(const std::vector<uint8_t>& data, size_t at) {
  return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | uint32_t(data[at + 3]) << 24;
}

struct ConsoleFont {
  std::vector<uint8_t> bitmaps;         // 8 bytes a glyph
  std::map<uint32_t, size_t> glyph_of;  // Unicode -> glyph index, the first that names it
  // The characters that head their glyph's list: the glyph is drawn for them. A
  // character named further down the list only borrows a look-alike (a console font
  // without double lines shows the double-line box characters as single lines).
  std::map<uint32_t, size_t> own_glyph_of;
};

void Name(ConsoleFont& font, uint32_t unicode, size_t glyph, bool heads_list) {
  font.glyph_of.emplace(unicode, glyph);  // keeps the first glyph that names a character
  if (heads_list) font.own_glyph_of.emplace(unicode, glyph);
}

// PSF1: 2 magic bytes 36 04, mode, bytes per glyph; 256 glyphs (512 with mode bit 0x01);
// with mode bit 0x02 or 0x04 a table of 16-bit little-endian characters follows, each
// glyph's list ended by FFFF, its multi-character sequences introduced by FFFE.
ConsoleFont ReadPsf1(const std::vector<uint8_t>& data) {
  if (data.size() < 4) Fail("truncated PSF1 header");
  const uint8_t mode = data[2];
  const size_t height = data[3];
  if (height != 8) Fail("the font is not 8 pixels high (" + std::to_string(height) + ")");
  if (!(mode & 0x06)) Fail("the font has no Unicode table");
  const size_t count = (mode & 0x01) ? 512 : 256;
  const size_t table = 4 + count * height;
  if (data.size() < table) Fail("truncated PSF1 glyphs");
  ConsoleFont font;
  font.bitmaps.assign(data.begin() + 4, data.begin() + table);
  size_t at = table;
  for (size_t glyph = 0; glyph < count; ++glyph) {
    bool in_sequences = false;
    bool heads_list = true;
    for (;;) {
      if (at + 2 > data.size()) Fail("truncated PSF1 Unicode table");
      const uint32_t value = data[at] | data[at + 1] << 8;
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) {
        in_sequences = true;
      } else if (!in_sequences) {
        Name(font, value, glyph, heads_list);
        heads_list = false;
      }
    }
  }
  return font;
}

// PSF2: magic 72 B5 4A 86, then 32-bit fields version, header size, flags (bit 0: Unicode
// table), glyph count, bytes per glyph, height, width; the table is UTF-8, each glyph's
// list ended by FF, its sequences introduced by FE.
ConsoleFont ReadPsf2(const std::vector<uint8_t>& data) {
  if (data.size() < 32) Fail("truncated PSF2 header");
  const size_t header = Le32(data, 8), flags = Le32(data, 12), count = Le32(data, 16);
  const size_t bytes = Le32(data, 20), height = Le32(data, 24), width = Le32(data, 28);
  if (height != 8 || width != 8 || bytes != 8)
    Fail("the font is not 8 x 8 (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  if (!(flags & 1)) Fail("the font has no Unicode table");
  const size_t table = header + count * bytes;
  if (data.size() < table) Fail("truncated PSF2 glyphs");
  ConsoleFont font;
  font.bitmaps.assign(data.begin() + header, data.begin() + table);
  size_t at = table;
  for (size_t glyph = 0; glyph < count; ++glyph) {
    bool in_sequences = false;
    bool heads_list = true;
    for (;;) {
      if (at >= data.size()) Fail("truncated PSF2 Unicode table");
      const uint8_t lead = data[at];
      if (lead == 0xFF) {
        ++at;
        break;
      }
      if (lead == 0xFE) {
        in_sequences = true;
        ++at;
        continue;
      }
      const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
      if (at + extra >= data.size()) Fail("truncated PSF2 Unicode table");
      uint32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
      for (int k = 1; k <= extra; ++k) value = value << 6 | (data[at + k] & 0x3F);
      at += 1 + extra;
      if (!in_sequences) {
        Name(font, value, glyph, heads_list);
        heads_list = false;
      }
    }
  }
  return font;
}

std::vector<uint8_t> Rows(const DrawnGlyph& drawn) {
  std::vector<uint8_t> rows;
  for (const char* row : drawn.rows) {
    uint8_t bits = 0;
    for (int k = 0; k < 8; ++k)
      if (row[k] == '#') bits |= 0x80 >> k;
    rows.push_back(bits);
  }
  return rows;
}

ConsoleFont ReadFont(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(std::string("cannot read ") + path);
  const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (data.size() >= 2 && data[0] == 0x36 && data[1] == 0x04) return ReadPsf1(data);
  if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A && data[3] == 0x86)
    return ReadPsf2(data);
  Fail(std::string(path) + " is not a PSF font");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) Fail("usage: viq-make-font8x8 FONT.psf OUT.cpp [FILL.psf]");
  const ConsoleFont font = ReadFont(argv[1]);
  // The fill font gives its own glyphs for the characters that the main font only
  // borrows a look-alike for (the double-line box characters, whose two codes 0xD5 and
  // 0xD0 are the file manager's FILE and WAIT markers and must not look like others).
  const ConsoleFont fill = argc == 4 ? ReadFont(argv[3]) : ConsoleFont{};

  uint8_t table[256][8] = {};
  std::string missing;
  for (int code = 1; code < 256; ++code) {
    uint32_t unicode = platform::kCodePage437[code];
    if (auto stand_in = kStandIns.find(unicode); stand_in != kStandIns.end())
      unicode = stand_in->second;
    std::vector<uint8_t> rows;
    for (const DrawnGlyph& drawn : kDrawn)
      if (drawn.unicode == unicode) rows = Rows(drawn);
    if (rows.empty() && !font.own_glyph_of.contains(unicode)) {
      {
        if (auto own = fill.own_glyph_of.find(unicode); own != fill.own_glyph_of.end()) {
          rows.assign(fill.bitmaps.begin() + own->second * 8,
                      fill.bitmaps.begin() + own->second * 8 + 8);
        }
      }
    }
    if (rows.empty()) {
      const auto glyph = font.glyph_of.find(unicode);
      if (glyph == font.glyph_of.end()) {
        char line[48];
        std::snprintf(line, sizeof line, "\n  code 0x%02X (U+%04X)", code, unsigned(unicode));
        missing += line;
        continue;
      }
      rows.assign(font.bitmaps.begin() + glyph->second * 8,
                  font.bitmaps.begin() + glyph->second * 8 + 8);
    }
    for (int row = 0; row < 8; ++row) table[code][row] = rows[row];
  }
  if (!missing.empty()) Fail(std::string(argv[1]) + " lacks code page 437 glyphs:" + missing);

  std::ofstream out(argv[2]);
  out << "// Made by viq-make-font8x8 from " << argv[1] << "; do not edit.\n"
      << "#include \"platform/machine/fonts.h\"\n\nnamespace platform::fonts {\nnamespace {\n"
      << "const uint8_t kGlyphs[256][8] = {\n";
  for (int code = 0; code < 256; ++code) {
    char line[96];
    std::snprintf(
        line, sizeof line,
        "    {0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X},  // %02X\n",
        table[code][0], table[code][1], table[code][2], table[code][3], table[code][4],
        table[code][5], table[code][6], table[code][7], code);
    out << line;
  }
  out << "};\n}  // namespace\n\n"
      << "const uint8_t* Glyph8x8(uint8_t code) { return kGlyphs[code]; }\n\n"
      << "}  // namespace platform::fonts\n";
  out.close();
  if (!out) Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
