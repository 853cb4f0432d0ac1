#include "product/redo_record.h"

#include <optional>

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

// The change a whole record names, or nothing for a record cut short or not of this kind.
std::optional<PairChange> ReadRecord(const std::string& name) {
  dos::File file = dos::Open(name, dos::Access::Read);
  std::optional<PairChange> change;
  if (dos::ReadLine(file) == kHeader) change = ParseTable(dos::ReadLine(file));
  std::optional<unsigned> count;
  if (change) {
    const std::string line = dos::ReadLine(file);
    if (line.starts_with("LINES ")) count = Decimal(line.substr(6));
  }
  if (count) {
    for (unsigned i = 0; i < *count && !dos::EndOfFile(file); ++i) {
      change->lines.push_back(dos::ReadLine(file));
    }
  }
  const bool whole = count && change->lines.size() == *count && !dos::EndOfFile(file) &&
                     dos::ReadLine(file) == kEnd;
  dos::Close(file);
  if (!whole) return std::nullopt;
  return change;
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

RedoOutcome CompletePendingChange(const std::string& program_dir, uint32_t marker_position) {
  const std::string name = RecordName(program_dir);
  if (!dos::FileExists(name)) return RedoOutcome::None;
  const ListLock lock(program_dir, program_dir + kArchiverListName);
  if (!dos::FileExists(name)) return RedoOutcome::None;  // another program completed it
  const std::optional<PairChange> change = ReadRecord(name);
  if (!change || change->marker_position != marker_position) {
    RemoveRedoRecord(program_dir);
    return RedoOutcome::Discarded;
  }
  ApplyPairChange(program_dir, *change);
  RemoveRedoRecord(program_dir);
  return RedoOutcome::Completed;
}

std::string RedoWords(RedoOutcome outcome, const std::string& program_dir) {
  const std::string record = dos::NameForPeople(dos::ExpandPath(RecordName(program_dir)));
  switch (outcome) {
    case RedoOutcome::Completed:
      return "completed the change of the archivers that an earlier run left unfinished (" +
             record + "): VIQ_ARCH.DAT and the extension table of VIQ.PRG match again";
    case RedoOutcome::Discarded:
      return "removed " + record +
             ", an unfinished record of a change that had not begun (or was made for another "
             "VIQ.PRG); VIQ_ARCH.DAT and VIQ.PRG are as they were";
    case RedoOutcome::None:
      break;
  }
  return "";
}

}  // namespace product
