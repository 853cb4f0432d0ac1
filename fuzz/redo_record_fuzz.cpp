// The redo record reader on arbitrary bytes, and on records as a writer makes them.
//
// The first input byte chooses the mode. Odd: the rest is the record's bytes as anything
// may have left them; the reading never crashes, a refusal says why, and a whole record
// holds three lines per entry of its table (at most 60), each at most 255 characters with
// no CR, LF or Ctrl-Z. Even: the rest makes a change (60 table bytes, a marker position,
// the lines of its entries), written in the writer's form; the whole text reads back as
// that change, and every prefix of it (a writer stopped part of the way) reads as cut short
// or whole, never refused.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "product/extension_table.h"
#include "product/redo_record.h"

namespace {

using product::RecordReading;

void CheckReading(const RecordReading& reading) {
  fuzz::Check(reading.kind == RecordReading::Whole || reading.kind == RecordReading::CutShort ||
                  reading.kind == RecordReading::Refused,
              "a reading is whole, cut short or refused");
  if (reading.kind == RecordReading::Refused) {
    fuzz::Check(!reading.why.empty(), "a refusal says why");
  }
  if (reading.kind != RecordReading::Whole) return;
  const size_t entries = product::EntryCount(reading.change.table);
  fuzz::CheckEqual(static_cast<long long>(3 * entries),
                   static_cast<long long>(reading.change.lines.size()),
                   "a whole record's lines are three per table entry");
  for (const std::string& line : reading.change.lines) {
    fuzz::Check(line.size() <= 255, "no line longer than 255");
    fuzz::Check(line.find_first_of("\r\n\x1A") == std::string::npos, "no line end inside a line");
  }
}

std::string Written(const product::PairChange& change) {
  std::string text = "VIQ_ARCH.RDO 1\r\nTABLE " + std::to_string(change.marker_position) + " ";
  for (char c : change.table.bytes) {
    const auto byte = static_cast<unsigned char>(c);
    text += "0123456789ABCDEF"[byte >> 4];
    text += "0123456789ABCDEF"[byte & 15];
  }
  text += "\r\nLINES " + std::to_string(change.lines.size()) + "\r\n";
  for (const std::string& line : change.lines) text += line + "\r\n";
  return text + "END\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const uint8_t mode = input.Byte();
  if (mode & 1) {
    CheckReading(product::ReadRecordText(input.Rest()));
    return 0;
  }
  product::PairChange change;
  const std::string table = input.Bytes(60) + std::string(60, '~');
  std::copy(table.begin(), table.begin() + 60, change.table.bytes.begin());
  change.marker_position = input.Byte() * 65536u + input.Byte() * 256u + input.Byte();
  const size_t count = 3 * product::EntryCount(change.table);
  for (size_t i = 0; i < count; ++i) {
    std::string line = input.Bytes(input.Byte() % 64);
    for (char& c : line) {
      if (c == '\r' || c == '\n' || c == '\x1A') c = ' ';
    }
    change.lines.push_back(line);
  }
  const std::string text = Written(change);
  const RecordReading whole = product::ReadRecordText(text);
  CheckReading(whole);
  fuzz::Check(whole.kind == RecordReading::Whole, "a written record reads as whole");
  fuzz::CheckEqual(std::string(change.table.bytes.begin(), change.table.bytes.end()),
                   std::string(whole.change.table.bytes.begin(), whole.change.table.bytes.end()),
                   "the table read back");
  fuzz::CheckEqual(change.marker_position, whole.change.marker_position, "the marker read back");
  fuzz::Check(whole.change.lines == change.lines, "the lines read back");
  for (size_t cut = 0; cut < text.size(); ++cut) {
    const RecordReading part = product::ReadRecordText(text.substr(0, cut));
    CheckReading(part);
    if (part.kind == RecordReading::Refused) {
      fuzz::Fail("a prefix of a written record is cut short or whole", "not refused", part.why);
    }
  }
  return 0;
}
