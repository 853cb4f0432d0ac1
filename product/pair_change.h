// One change of the archiver pair, VIQ_ARCH.DAT and the extension table of VIQ.PRG: the
// two-file change that adding and deleting an archiver both are (product/archiver_list.h),
// made in one order of steps, with one undo, and ending in one of a few outcomes that the
// programs put into words for their users (config/pair_words.h).
//
// The steps, under the installation's lock (product/list_lock.h):
//   1. a recorded change (a deletion: no order of the two writes keeps the pairing) first
//      writes its redo record (product/redo_record.h), committed to the disk;
//   2. the whole new list replaces VIQ_ARCH.DAT through VIQ.TMP;
//   3. the new table goes into VIQ.PRG, committed;
//   4. a recorded change removes its record.
// The undo: where a recorded change's table cannot be written while VIQ.PRG still holds
// the old one, the old list is put back, so that the old pairing holds again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/stop.h"
#include "product/extension_table.h"

namespace product {

// What a change that failed part of the way has left.
enum class PairOutcome {
  NothingChanged,     // neither file changed (any record removed again)
  PutBack,            // the list was changed, then put back as it was: nothing changed
  BothChanged,        // the change is made (a failure came after the table's bytes went in)
  ListOnly,           // the list holds an added archiver's lines, the table does not name it,
                      // so the file manager does not use them
  RecordStays,        // the list changed but not the table; the record stays, and the next
                      // start of VIQCFG or install completes the change
  RecordLeft,         // the record could not be removed, so the next start completes the
                      // change (nothing else is left half done)
  RecordAfterChange,  // both changed; the record could not be removed and is applied
                      // again, to the same effect, at the next start
};

// The run-time error of a change that failed part of the way: the DOS services' stop with
// what the change has left.
struct PairStop : platform::Stop {
  PairOutcome left = PairOutcome::NothingChanged;
};

// A change: the new table and the whole new list; a recorded one also the old list as it
// was (nothing: there was none), for the undo.
struct PairPlan {
  ExtensionTable table;
  std::vector<std::string> lines;
  bool recorded = false;
  std::optional<std::vector<std::string>> old_lines;
};

// The list as it is, read under the lock for a plan: its lines up to the `most`-th, or
// nothing where there is no list. A failure stops with a PairStop: nothing changed.
std::optional<std::vector<std::string>> ReadArchiverList(const std::string& program_dir,
                                                         size_t most = SIZE_MAX);

// Makes the change of `plan` in the installation `program_dir`, whose table stands at
// `marker_position` and is `table` as last read; `table` becomes the new one once the
// change is made. A failure of a step stops with a PairStop that says what it has left.
void ChangePair(const std::string& program_dir, uint32_t marker_position, ExtensionTable& table,
                const PairPlan& plan);

}  // namespace product
