// The redo record VIQ_ARCH.RDO: how a change of the archiver list and its extension table
// that no order of the two writes can make safe is made safe.
//
// The file manager pairs entry i of the table with lines 3i-2 to 3i of VIQ_ARCH.DAT. An
// added archiver is written list first, table second: in between, the list's new group
// stands after the last one the old table reads, and the file manager sees the old pairing.
// A deleted archiver moves every later entry up, and whichever file is written first, the
// state in between pairs an extension with another archiver's commands. So before either
// file changes, the whole change (the new table and the whole new list) is written into
// the record beside the lists and committed to the disk; then the list, then the table;
// then the record is removed. A program that ends in between (a failure of the table's
// write, a kill, a power loss) leaves the record, and the next start of VIQCFG or install
// applies it whole before anything else, so the file manager meets the new pairing.
//
// The record is a DOS text file:
//   VIQ_ARCH.RDO 1
//   TABLE <marker position, decimal> <the 60 table bytes, 120 hex digits>
//   LINES <count>
//   <each line of the new VIQ_ARCH.DAT>
//   END
// A record without its END line was cut short before either file changed: it is removed
// and nothing is applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "product/extension_table.h"

namespace product {

inline constexpr char kRedoRecordName[] = "VIQ_ARCH.RDO";

// A whole change of the archiver pair.
struct PairChange {
  uint32_t marker_position = 0;
  ExtensionTable table;            // the table to write at the marker position of VIQ.PRG
  std::vector<std::string> lines;  // the whole new VIQ_ARCH.DAT
};

// Writes the record into ProgramDir + "VIQ_ARCH.RDO", made new and committed to the disk; a
// failure removes the part written.
void WriteRedoRecord(const std::string& program_dir, const PairChange& change);
// Applies the change: VIQ_ARCH.DAT rewritten whole through VIQ.TMP, then the table.
void ApplyPairChange(const std::string& program_dir, const PairChange& change);
void RemoveRedoRecord(const std::string& program_dir);

// What a start found.
enum class RedoOutcome {
  None,       // no record
  Completed,  // a pending change was applied and its record removed
  Discarded,  // a record cut short, or one for another VIQ.PRG (its marker position is not
              // `marker_position`): removed, nothing applied
};

// Completes the change a record in `program_dir` names, under the installation's lock;
// `marker_position` is where this start found the table of VIQ.PRG.
RedoOutcome CompletePendingChange(const std::string& program_dir, uint32_t marker_position);

// The line a program writes on standard error for an outcome other than None.
std::string RedoWords(RedoOutcome outcome, const std::string& program_dir);

}  // namespace product
