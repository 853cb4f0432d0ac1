#include "product/pair_change.h"

#include "platform/dos/dos.h"
#include "product/archiver_list.h"
#include "product/list_lock.h"
#include "product/list_rewrite.h"
#include "product/redo_record.h"

namespace product {

namespace dos = platform::dos;

namespace {

[[noreturn]] void Left(const platform::Stop& stop, PairOutcome outcome) {
  PairStop left;
  static_cast<platform::Stop&>(left) = stop;
  left.left = outcome;
  throw left;
}

// The table as VIQ.PRG holds it now, or nothing when it cannot be read.
std::optional<ExtensionTable> TableNow(const std::string& program_dir, uint32_t marker_position) {
  std::optional<ExtensionTable> table;
  dos::Try([&] { table = ReadExtensionTable(program_dir + kProgramFileName, marker_position); });
  return table;
}

void WriteList(const std::string& program_dir, const std::vector<std::string>& lines) {
  ReplaceThroughScratch(program_dir + kScratchName, program_dir + kArchiverListName,
                        [&](dos::File list) {
                          for (const std::string& line : lines) WriteListLine(list, line);
                        });
}

// The undo: the old list back in its place (none where there was none). Whether it worked.
bool PutBack(const std::string& program_dir, const std::optional<std::vector<std::string>>& old) {
  const int failed = dos::Try([&] {
    if (old) {
      WriteList(program_dir, *old);
    } else {
      dos::Delete(program_dir + kArchiverListName);
    }
  });
  // A putting back whose rename failed leaves the old list in VIQ.TMP; the record holds
  // what the next start needs, and an old list there would only puzzle.
  if (failed != 0) dos::Try([&] { dos::Delete(program_dir + kScratchName); });
  return failed == 0;
}

}  // namespace

std::optional<std::vector<std::string>> ReadArchiverList(const std::string& program_dir,
                                                         size_t most) {
  const std::string list_name = program_dir + kArchiverListName;
  try {
    if (!dos::FileExists(list_name)) return std::nullopt;
    std::vector<std::string> lines;
    dos::File list = dos::Open(list_name, dos::Access::Read);
    while (lines.size() < most && !dos::EndOfFile(list)) lines.push_back(dos::ReadLine(list));
    dos::Close(list);
    return lines;
  } catch (const platform::Stop& stop) {
    Left(stop, PairOutcome::NothingChanged);
  }
}

void ChangePair(const std::string& program_dir, uint32_t marker_position, ExtensionTable& table,
                const PairPlan& plan) {
  const ListLock lock(program_dir, program_dir + kArchiverListName);
  // What a recorded change has left once its record is to go: `outcome`, or the record
  // still there where it cannot be removed.
  auto without_record = [&](const platform::Stop& stop, PairOutcome outcome) {
    if (plan.recorded && dos::Try([&] { RemoveRedoRecord(program_dir); }) != 0) {
      outcome = outcome == PairOutcome::BothChanged ? PairOutcome::RecordAfterChange
                                                    : PairOutcome::RecordLeft;
    }
    Left(stop, outcome);
  };
  if (plan.recorded) {
    try {
      WriteRedoRecord(program_dir, {marker_position, plan.table, plan.lines});
    } catch (const platform::Stop& stop) {
      Left(stop, PairOutcome::NothingChanged);  // the writer removes the part it wrote
    }
  }
  try {
    WriteList(program_dir, plan.lines);
  } catch (const platform::Stop& stop) {
    without_record(stop, PairOutcome::NothingChanged);  // the list was not replaced
  }
  try {
    WriteExtensionTable(program_dir + kProgramFileName, marker_position, plan.table);
  } catch (const platform::Stop& stop) {
    // A failure after the table's bytes went in (its file's close) has made the change.
    const std::optional<ExtensionTable> now = TableNow(program_dir, marker_position);
    if (now && now->bytes == plan.table.bytes) without_record(stop, PairOutcome::BothChanged);
    // An unrecorded change (an addition) keeps the old pairing with its list written.
    if (!plan.recorded) Left(stop, PairOutcome::ListOnly);
    // Else the old list goes back where the table is still the old one; only where that
    // fails too (or the table is neither) does the record stay for the next start.
    if (now && now->bytes == table.bytes && PutBack(program_dir, plan.old_lines)) {
      without_record(stop, PairOutcome::PutBack);
    }
    Left(stop, PairOutcome::RecordStays);
  }
  if (plan.recorded) {
    try {
      RemoveRedoRecord(program_dir);
    } catch (const platform::Stop& stop) {
      Left(stop, PairOutcome::RecordAfterChange);
    }
  }
  table = plan.table;
}

}  // namespace product
