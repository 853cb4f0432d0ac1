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

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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
  None,         // no record
  Completed,    // a pending change was applied and its record removed
  Discarded,    // a record cut short, or one for another VIQ.PRG (its marker position is not
                // `marker_position`): removed, nothing applied
  LinkRemoved,  // a link stood at the record's name: the link removed, nothing applied, and
                // what it pointed to untouched
  Refused,      // something that is no record this program wrote (a FIFO, a directory, a
                // record larger than any, one whose table and lines disagree): left as it
                // stands, nothing changed from it
};

// The longest whole record: its header, TABLE and LINES lines, the 60 lines of a full
// table's 20 archivers at 255 characters each, and END, each line with its CR LF.
inline constexpr size_t kLongestRedoRecordBytes = 16 + 138 + 10 + 60 * 257 + 5;

// What the bytes of a record hold, by the DOS text rules (lines end at CR LF, LF or CR;
// Ctrl-Z ends the text). `why` says, for Refused, what is wrong with it in words.
struct RecordReading {
  enum Kind { Whole, CutShort, Refused };
  Kind kind = CutShort;
  PairChange change;  // Whole: the change it records
  std::string why;
};
// Reads a record's bytes. A whole record's LINES count is three lines for each entry of
// its table (at most the table's 20), its lines that many, each at most 255 characters,
// then END and nothing after it. What a writer stopped part of the way leaves (a prefix of
// a whole record) is CutShort; anything else that is not whole is Refused.
RecordReading ReadRecordText(std::string_view text);

// Completes the change a record in `program_dir` names, under the installation's lock;
// `marker_position` is where this start found the table of VIQ.PRG. Only a regular file
// is read, and no more of it than kLongestRedoRecordBytes. For Refused, `why` (when
// given) receives what is wrong with the entry.
RedoOutcome CompletePendingChange(const std::string& program_dir, uint32_t marker_position,
                                  std::string* why = nullptr);

// The line a program writes on standard error for an outcome other than None; `why` as
// CompletePendingChange gave it.
std::string RedoWords(RedoOutcome outcome, const std::string& program_dir,
                      const std::string& why = "");

}  // namespace product
