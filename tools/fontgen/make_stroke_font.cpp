// Build-time tool: turns a Hershey font in the .jhf text form into the small stroked
// font of the graphics service.
//
//   viq-make-stroke-font FONT.jhf OUT.cpp
//
// A .jhf glyph is a 5-column glyph number, a 3-column count of coordinate pairs, the
// left and right bearing as one pair, then the vertices; every coordinate is a character
// offset from 'R', and the pair " R" lifts the pen. Long glyphs go on over continuation
// lines (the classic files wrap at 72 columns). The file holds ASCII 32 to 126 in order.
// Hershey's capitals run from y -12 to 9 and x 0 is the glyph's middle; the output puts
// x 0 at the left bearing and y 0 at the top of the font's line, kStrokeCapTop above
// the capitals.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/machine/fonts.h"

namespace {

using platform::fonts::kStrokeBaseline;
using platform::fonts::kStrokeCapTop;

constexpr int kFirstCode = 32, kLastCode = 126;
constexpr int kHersheyCapTop = -12, kHersheyBaseline = 9;
static_assert(kStrokeBaseline - kStrokeCapTop == kHersheyBaseline - kHersheyCapTop,
              "the cap height of the font lines must be the Hershey cap height");

struct Point {
  int x, y;
  bool pen_down;
};
struct Glyph {
  int advance = 0;
  std::vector<Point> points;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "viq-make-stroke-font: %s\n", message.c_str());
  std::exit(1);
}

// The glyph records of the file, each joined from its line and continuation lines.
std::vector<std::string> ReadRecords(const char* path) {
  std::ifstream in(path);
  if (!in) Fail(std::string("cannot read ") + path);
  std::vector<std::string> records;
  std::string line;
  size_t wanted = 0;  // characters the record being joined still lacks
  int line_number = 0;
  while (std::getline(in, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (wanted > 0) {
      records.back() += line;
      wanted = line.size() >= wanted ? 0 : wanted - line.size();
      continue;
    }
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    if (line.size() < 8) Fail("line " + std::to_string(line_number) + ": short glyph header");
    const int pairs = std::atoi(line.substr(5, 3).c_str());
    if (pairs < 1) Fail("line " + std::to_string(line_number) + ": bad vertex count");
    const size_t length = 8 + 2 * size_t(pairs);
    records.push_back(line);
    wanted = line.size() >= length ? 0 : length - line.size();
  }
  if (wanted > 0) Fail("the last glyph is cut short");
  return records;
}

Glyph ParseRecord(const std::string& record, int code) {
  const int pairs = std::atoi(record.substr(5, 3).c_str());
  const std::string body = record.substr(8, 2 * size_t(pairs));
  const int left = body[0] - 'R', right = body[1] - 'R';
  if (right <= left) Fail("glyph of code " + std::to_string(code) + ": no advance");
  Glyph glyph;
  glyph.advance = right - left;
  bool pen_down = false;
  for (size_t at = 2; at + 1 < body.size(); at += 2) {
    if (body[at] == ' ' && body[at + 1] == 'R') {
      pen_down = false;
      continue;
    }
    const int x = body[at] - 'R' - left;
    const int y = body[at + 1] - 'R' - kHersheyCapTop + kStrokeCapTop;
    if (x < -128 || x > 127 || y < -128 || y > 127)
      Fail("glyph of code " + std::to_string(code) + ": coordinate out of range");
    glyph.points.push_back({x, y, pen_down});
    pen_down = true;
  }
  return glyph;
}

// The capitals must span exactly the cap height that the graphics service assumes.
void CheckCapitals(const Glyph& capital_h) {
  int top = 127, bottom = -128;
  for (const Point& point : capital_h.points) {
    top = std::min(top, point.y);
    bottom = std::max(bottom, point.y);
  }
  if (top != kStrokeCapTop || bottom != kStrokeBaseline)
    Fail("capital H runs from " + std::to_string(top) + " to " + std::to_string(bottom) +
         ", expected " + std::to_string(kStrokeCapTop) + " to " + std::to_string(kStrokeBaseline));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Fail("usage: viq-make-stroke-font FONT.jhf OUT.cpp");
  const std::vector<std::string> records = ReadRecords(argv[1]);
  const int count = kLastCode - kFirstCode + 1;
  if (int(records.size()) < count)
    Fail(std::string(argv[1]) + " holds " + std::to_string(records.size()) +
         " glyphs, expected at least " + std::to_string(count));
  std::vector<Glyph> glyphs;
  for (int code = kFirstCode; code <= kLastCode; ++code)
    glyphs.push_back(ParseRecord(records[code - kFirstCode], code));
  if (!glyphs[0].points.empty()) Fail("the first glyph is not the space");
  CheckCapitals(glyphs['H' - kFirstCode]);

  std::ofstream out(argv[2]);
  out << "// Made by viq-make-stroke-font from " << argv[1] << "; do not edit.\n"
      << "#include \"platform/machine/fonts.h\"\n\nnamespace platform::fonts {\nnamespace {\n";
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    const Glyph& glyph = glyphs[code - kFirstCode];
    if (glyph.points.empty()) continue;
    out << "const StrokePoint kPoints" << code << "[] = {";
    for (size_t k = 0; k < glyph.points.size(); ++k) {
      const Point& point = glyph.points[k];
      out << (k % 6 == 0 ? "\n    " : " ") << "{" << point.x << ", " << point.y << ", "
          << (point.pen_down ? "true" : "false") << "},";
    }
    out << "\n};\n";
  }
  out << "const StrokeGlyph kGlyphs[" << count << "] = {\n";
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    const Glyph& glyph = glyphs[code - kFirstCode];
    if (glyph.points.empty())
      out << "    {" << glyph.advance << ", nullptr, 0},";
    else
      out << "    {" << glyph.advance << ", kPoints" << code << ", " << glyph.points.size() << "},";
    out << "  // " << code << "\n";
  }
  out << "};\n}  // namespace\n\n"
      << "const StrokeGlyph& StrokeGlyphFor(uint8_t code) {\n"
      << "  if (code < " << kFirstCode << " || code > " << kLastCode << ") code = " << kFirstCode
      << ";\n"
      << "  return kGlyphs[code - " << kFirstCode << "];\n}\n\n"
      << "}  // namespace platform::fonts\n";
  out.close();
  if (!out) Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
