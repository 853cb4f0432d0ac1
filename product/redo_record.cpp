#include "product/redo_record.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "product/archiver_list.h"
#include "product/list_lock.h"
#include "product/list_rewrite.h"

namespace product {

namespace dos = platform::dos;

namespace {

constexpr char kHeader[] = "VIQ_ARCH.RDO 1";
constexpr char kEnd[] = "END";
constexpr char kHex[] = "0123456789ABCDEF";

std::string RecordName(const std::string& program_dir) {
  return program_dir + kRedoRecordName;
}

std::string TableLine(const PairChange& change) {
  std::string line = "TABLE " + std::to_string(change.marker_position) + " ";
  for (char c : change.table.bytes) {
    const auto byte = static_cast<unsigned char>(c);
    line += kHex[byte >> 4];
    line += kHex[byte & 15];
  }
  return line;
}

std::optional<unsigned> Decimal(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<PairChange> ParseTable(const std::string& line) {
  const std::string prefix = "TABLE ";
  if (!line.starts_with(prefix)) return std::nullopt;
  const size_t blank = line.find(' ', prefix.size());
  if (blank == std::string::npos) return std::nullopt;
  const std::optional<unsigned> position =
      Decimal(line.substr(prefix.size(), blank - prefix.size()));
  const std::string hex = line.substr(blank + 1);
  if (!position || hex.size() != 2 * kExtensionTableSize) return std::nullopt;
  PairChange change;
  change.marker_position = *position;
  for (size_t i = 0; i < kExtensionTableSize; ++i) {
    const int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    change.table.bytes[i] = static_cast<char>(high * 16 + low);
  }
  return change;
}

// The record's text split into lines by the DOS text rules; `ended` tells for each line
// whether its line end came (the last one of a record cut short may lack it).
struct Lines {
  std::vector<std::string> text;
  std::vector<bool> ended;
};

Lines SplitLines(std::string_view bytes) {
  Lines lines;
  const size_t stop = std::min(bytes.find('\x1A'), bytes.size());
  size_t start = 0;
  while (start < stop) {
    size_t end = start;
    while (end < stop && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    lines.text.emplace_back(bytes.substr(start, end - start));
    lines.ended.push_back(end < stop);
    if (end < stop && bytes[end] == '\r' && end + 1 < stop && bytes[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

RecordReading Refusal(std::string why) {
  RecordReading reading;
  reading.kind = RecordReading::Refused;
  reading.why = std::move(why);
  return reading;
}

// Whether `line`, the last of the text and without its line end, is the start of `whole`.
bool StartOf(const std::string& line, std::string_view whole) {
  return whole.starts_with(line);
}

}  // namespace

RecordReading ReadRecordText(std::string_view bytes) {
  RecordReading cut_short;
  if (bytes.size() > kLongestRedoRecordBytes) {
    return Refusal("it is larger than any record (" + std::to_string(bytes.size()) +
                   " bytes; a whole record has at most " + std::to_string(kLongestRedoRecordBytes) +
                   ")");
  }
  const Lines lines = SplitLines(bytes);
  const size_t count = lines.text.size();
  // The last line without its line end may be a line cut short: it is judged as the
  // start of what belongs there.
  auto cut_at = [&](size_t i) { return i + 1 == count && !lines.ended[i]; };
  if (count == 0) return cut_short;
  if (lines.text[0] != kHeader) {
    if (cut_at(0) && StartOf(lines.text[0], kHeader)) return cut_short;
    return Refusal("it does not begin with the line " + std::string(kHeader));
  }
  if (count == 1) return cut_short;
  std::optional<PairChange> change = ParseTable(lines.text[1]);
  if (!change) {
    const std::string& line = lines.text[1];
    if (cut_at(1) && (StartOf(line, "TABLE ") || line.starts_with("TABLE "))) return cut_short;
    return Refusal("its second line is no TABLE line of 60 table bytes");
  }
  if (count == 2) return cut_short;
  const std::string& count_line = lines.text[2];
  std::optional<unsigned> declared;
  if (count_line.starts_with("LINES ")) declared = Decimal(count_line.substr(6));
  if (!declared) {
    if (cut_at(2) && StartOf(count_line, "LINES ")) return cut_short;
    return Refusal("its third line is no LINES line");
  }
  if (cut_at(2)) return cut_short;  // "LINES 1" of "LINES 12"
  const size_t entries = EntryCount(change->table);
  constexpr size_t kMostLines = 3 * kExtensionSlots;
  if (*declared > kMostLines) {
    return Refusal("it names " + std::to_string(*declared) + " lines, more than the " +
                   std::to_string(kMostLines) + " of a full table's " +
                   std::to_string(kExtensionSlots) + " archivers");
  }
  if (*declared != 3 * entries) {
    return Refusal("its table holds " + std::to_string(entries) + " archivers (" +
                   std::to_string(3 * entries) + " lines) but it names " +
                   std::to_string(*declared) + " lines");
  }
  const size_t first = 3, end_line = first + *declared;
  for (size_t i = first; i < std::min(end_line, count); ++i) {
    if (lines.text[i].size() > kListLineCapacity) {
      return Refusal("its line " + std::to_string(i + 1) + " is longer than " +
                     std::to_string(kListLineCapacity) + " characters");
    }
  }
  // Fewer lines than it names: END not yet written (a list line may itself read END).
  if (count <= end_line) return cut_short;
  if (lines.text[end_line] != kEnd) {
    if (cut_at(end_line) && StartOf(lines.text[end_line], kEnd)) return cut_short;
    return Refusal("its line " + std::to_string(end_line + 1) +
                   " should be END after the lines it names, and is not");
  }
  if (count > end_line + 1) {
    return Refusal("it goes on after its END line");
  }
  change->lines.assign(lines.text.begin() + first, lines.text.begin() + end_line);
  RecordReading whole;
  whole.kind = RecordReading::Whole;
  whole.change = std::move(*change);
  return whole;
}

namespace {

// The record's bytes, at most one more than the longest whole record (so that a larger one
// is known as larger, never held whole).
std::string RecordBytes(const std::string& name) {
  dos::File file = dos::Open(name, dos::Access::Read);
  std::string bytes(kLongestRedoRecordBytes + 1, '\0');
  bytes.resize(dos::Read(file, bytes.data(), bytes.size()));
  dos::Close(file);
  return bytes;
}

}  // namespace

void WriteRedoRecord(const std::string& program_dir, const PairChange& change) {
  const std::string name = RecordName(program_dir);
  dos::File file = dos::CreateNew(name);
  try {
    dos::WriteLine(file, kHeader);
    dos::WriteLine(file, TableLine(change));
    dos::WriteLine(file, "LINES " + std::to_string(change.lines.size()));
    for (const std::string& line : change.lines) WriteListLine(file, line);
    dos::WriteLine(file, kEnd);
    // On the disk before either file changes: a power loss after the list's rename must
    // find the record that completes it.
    dos::Commit(file);
    dos::Close(file);
  } catch (const platform::Stop&) {
    if (file.handle >= 0) dos::Try([&] { dos::Close(file); });
    dos::Try([&] { dos::Delete(name); });
    throw;
  }
}

void ApplyPairChange(const std::string& program_dir, const PairChange& change) {
  ReplaceThroughScratch(program_dir + kScratchName, program_dir + kArchiverListName,
                        [&](dos::File list) {
                          for (const std::string& line : change.lines) WriteListLine(list, line);
                        });
  WriteExtensionTable(program_dir + kProgramFileName, change.marker_position, change.table);
}

void RemoveRedoRecord(const std::string& program_dir) {
  dos::Delete(RecordName(program_dir));
}

RedoOutcome CompletePendingChange(const std::string& program_dir, uint32_t marker_position,
                                  std::string* why) {
  const std::string name = RecordName(program_dir);
  if (dos::EntryAt(name) == dos::EntryKind::None) return RedoOutcome::None;
  const ListLock lock(program_dir, program_dir + kArchiverListName);
  const dos::EntryKind kind = dos::EntryAt(name);
  if (kind == dos::EntryKind::None) return RedoOutcome::None;  // another program completed it
  // Never read or removed through: a link goes itself, and what it points to (VIQ.PRG, a
  // list, a file outside the installation) stays as it is.
  if (kind == dos::EntryKind::Link) {
    dos::Delete(name);
    return RedoOutcome::LinkRemoved;
  }
  if (kind != dos::EntryKind::File) {
    if (why) *why = "it is " + dos::EntryWords(kind) + ", not a file";
    return RedoOutcome::Refused;
  }
  const RecordReading reading = ReadRecordText(RecordBytes(name));
  if (reading.kind == RecordReading::Refused) {
    if (why) *why = reading.why;
    return RedoOutcome::Refused;
  }
  if (reading.kind == RecordReading::CutShort ||
      reading.change.marker_position != marker_position) {
    RemoveRedoRecord(program_dir);
    return RedoOutcome::Discarded;
  }
  ApplyPairChange(program_dir, reading.change);
  RemoveRedoRecord(program_dir);
  return RedoOutcome::Completed;
}

std::string RedoWords(RedoOutcome outcome, const std::string& program_dir, const std::string& why) {
  const std::string record = dos::NameForPeople(dos::ExpandPath(RecordName(program_dir)));
  switch (outcome) {
    case RedoOutcome::Completed:
      return "completed the change of the archivers that an earlier run left unfinished (" +
             record + "): VIQ_ARCH.DAT and the extension table of VIQ.PRG match again";
    case RedoOutcome::Discarded:
      return "removed " + record +
             ", an unfinished record of a change that had not begun (or was made for another "
             "VIQ.PRG); VIQ_ARCH.DAT and VIQ.PRG are as they were";
    case RedoOutcome::LinkRemoved:
      return "removed " + record +
             ", a link standing where the record of an unfinished change of the archivers is "
             "kept; nothing was applied from it, and the file it pointed to is untouched";
    case RedoOutcome::Refused:
      return record + " is no record of a change of the archivers that can be completed (" + why +
             "); nothing was changed from it. Look at VIQ_ARCH.DAT and the archivers in "
             "VIQCFG: if they are as you want them, delete " +
             record + "; else delete it and run install again";
    case RedoOutcome::None:
      break;
  }
  return "";
}

}  // namespace product
