// The redo record as a start finds it: whole records are applied, records a writer left
// part of the way are removed, and everything else (a table that disagrees with its
// lines, more lines than a table has room for, a record larger than any, bytes after END,
// a FIFO or a link at its name) is refused or removed with nothing changed from it.
#include "product/redo_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/product/dos_drive.h"

namespace {

using product::RecordReading;
using product_test::DosText;
using product_test::kProgramDir;

constexpr uint32_t kMarker = 502;

std::string Hex(const std::string& table) {
  std::string hex;
  for (unsigned char c : table) {
    hex += "0123456789ABCDEF"[c >> 4];
    hex += "0123456789ABCDEF"[c & 15];
  }
  return hex;
}

std::string Tildes(size_t n) {
  return std::string(n, '~');
}

std::string TableLine(const std::string& table, uint32_t marker = kMarker) {
  return "TABLE " + std::to_string(marker) + " " + Hex(table);
}

// A record of one archiver, ZIP, as a deletion writes it.
const std::string kWhole = DosText(
    {"VIQ_ARCH.RDO 1", TableLine("ZIP" + Tildes(57)), "LINES 3", "zip x", "zip a", "", "END"});

TEST(RedoRecordText, EachRecordIsWholeCutShortOrRefused) {
  struct Case {
    const char* name;
    std::string text;
    RecordReading::Kind kind;
    std::string why;  // a part of the refusal's words
  };
  const std::string head = DosText({"VIQ_ARCH.RDO 1", TableLine("ZIP" + Tildes(57))});
  const Case cases[] = {
      {"whole", kWhole, RecordReading::Whole, ""},
      {"whole, END without its line end", kWhole.substr(0, kWhole.size() - 2), RecordReading::Whole,
       ""},
      {"empty", "", RecordReading::CutShort, ""},
      {"cut in the header", "VIQ_AR", RecordReading::CutShort, ""},
      {"cut in the table", kWhole.substr(0, 40), RecordReading::CutShort, ""},
      {"cut in the LINES line", head + "LIN", RecordReading::CutShort, ""},
      {"cut in the lines", head + "LINES 3\r\nzip x\r\nzi", RecordReading::CutShort, ""},
      {"cut before END", kWhole.substr(0, kWhole.size() - 5), RecordReading::CutShort, ""},
      {"cut in END", kWhole.substr(0, kWhole.size() - 3), RecordReading::CutShort, ""},
      {"another file", "MZ\x90\x00 a program\r\n", RecordReading::Refused,
       "does not begin with the line VIQ_ARCH.RDO 1"},
      {"a table that names two archivers beside three lines",
       DosText({"VIQ_ARCH.RDO 1", TableLine("ZIPARJ" + Tildes(54)), "LINES 3", "zip x", "zip a", "",
                "END"}),
       RecordReading::Refused, "its table holds 2 archivers (6 lines) but it names 3 lines"},
      {"more lines than a full table has room for", head + "LINES 999999999\r\nzip x\r\n",
       RecordReading::Refused, "names 999999999 lines, more than the 60"},
      {"fewer lines than it names, the last of them END (a list line may read so)",
       head + DosText({"LINES 3", "zip x", "END"}), RecordReading::CutShort, ""},
      {"bytes after END", kWhole + "zip y\r\n", RecordReading::Refused, "after its END line"},
      {"a line longer than a list line", head + "LINES 3\r\n" + std::string(256, 'x') + "\r\n",
       RecordReading::Refused, "longer than 255 characters"},
      {"a table line of the wrong length", DosText({"VIQ_ARCH.RDO 1", "TABLE 502 5A49", "LINES 0"}),
       RecordReading::Refused, "no TABLE line"},
      {"larger than any record", kWhole + std::string(product::kLongestRedoRecordBytes, 'x'),
       RecordReading::Refused, "larger than any record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordReading reading = product::ReadRecordText(c.text);
    EXPECT_EQ(reading.kind, c.kind) << "why: " << reading.why;
    EXPECT_NE(reading.why.find(c.why), std::string::npos)
        << "expected \"" << c.why << "\", got \"" << reading.why << "\"";
    if (c.kind == RecordReading::Whole) {
      EXPECT_EQ(reading.change.marker_position, kMarker);
      EXPECT_EQ(reading.change.lines, (std::vector<std::string>{"zip x", "zip a", ""}));
    }
  }
}

// The longest record a writer can make (twenty archivers, every line at its 255
// characters) is whole: the size limit leaves room for every real record.
TEST(RedoRecordText, TheLongestRealRecordIsWithinTheLimit) {
  std::string table;
  std::vector<std::string> lines = {"VIQ_ARCH.RDO 1"};
  for (int i = 0; i < 20; ++i) table += "A" + std::to_string(10 + i);
  lines.push_back(TableLine(table, 999999999));
  lines.push_back("LINES 60");
  for (int i = 0; i < 60; ++i) lines.push_back(std::string(255, 'c'));
  lines.push_back("END");
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  EXPECT_EQ(text.size(), product::kLongestRedoRecordBytes);
  const RecordReading reading = product::ReadRecordText(text);
  EXPECT_EQ(reading.kind, RecordReading::Whole) << reading.why;
}

}  // namespace
