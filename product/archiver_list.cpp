#include "product/archiver_list.h"

#include <vector>

#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "product/list_lock.h"
#include "product/list_rewrite.h"
#include "product/redo_record.h"

namespace product {

namespace dos = platform::dos;

namespace {

// Runs `step`; a run-time error in it goes on with `words` added to what it says, so that
// the user learns what was and was not changed.
template <typename Step>
void Telling(const std::string& words, Step step) {
  try {
    step();
  } catch (platform::Stop& stop) {
    stop.explanation += "; " + words;
    throw;
  }
}

// Lines 1 to `count` of the list (missing ones, and all of a missing list, empty).
std::vector<std::string> ReadGroups(const std::string& list_name, size_t count) {
  std::vector<std::string> lines;
  if (!dos::FileExists(list_name)) return std::vector<std::string>(count);
  dos::File list = dos::Open(list_name, dos::Access::Read);
  while (lines.size() < count) lines.push_back(dos::ReadLine(list));
  dos::Close(list);
  return lines;
}

}  // namespace

void AddArchiver(const std::string& program_dir, uint32_t marker_position, ExtensionTable& table,
                 const std::string& extension, const std::string& extract_command,
                 const std::string& create_command) {
  const size_t n = EntryCount(table);
  if (n == kExtensionSlots) return;
  const ListLock lock(program_dir, program_dir + kArchiverListName);
  ExtensionTable added = table;
  AddEntry(added, extension);

  // The list first, the table second: until the table has its new entry, the file manager
  // reads only the first 3n lines and the old pairing holds.
  // The new entry's three lines go in as lines 3n + 1 to 3n + 3, through the same atomic
  // rewrite as a deletion rather than by appending: a failure halfway can never leave a
  // group of one or two lines, and a list shorter than 3n lines (an installation made
  // without an archive directory has none at all) is filled with empty lines first, so
  // that the new commands stand beside their own table entry.
  RewritePlan plan;
  plan.lines_read = 3 * n;
  plan.to_end = false;
  plan.output = [](size_t, const std::string& line) -> std::optional<std::string> { return line; };
  plan.appended = {extract_command, create_command, ""};
  plan.missing_reads_empty = true;
  Telling("nothing was changed: VIQ_ARCH.DAT and the extension table of VIQ.PRG are as they were",
          [&] { RewriteList(program_dir, kArchiverListName, plan); });
  Telling(
      "VIQ_ARCH.DAT holds the new archiver's commands, but the extension table of VIQ.PRG "
      "was not changed, so the file manager does not use them",
      [&] { WriteExtensionTable(program_dir + kProgramFileName, marker_position, added); });
  table = added;
}

void DeleteArchiver(const std::string& program_dir, uint32_t marker_position, ExtensionTable& table,
                    size_t r) {
  const size_t n = EntryCount(table);
  if (r >= n) return;
  const ListLock lock(program_dir, program_dir + kArchiverListName);
  PairChange change;
  change.marker_position = marker_position;
  change.table = table;
  MoveUp(change.table, r);
  // The file manager reads exactly three lines per entry: lines 1 to 3n stay but for the
  // deleted group (missing ones written empty, a missing file read as empty), lines after
  // 3n are dropped.
  // No order of the two writes keeps the pairing in between: the record of the whole
  // change comes first (product/redo_record.h).
  Telling("nothing was changed: VIQ_ARCH.DAT and the extension table of VIQ.PRG are as they were",
          [&] {
            const std::vector<std::string> old = ReadGroups(program_dir + kArchiverListName, 3 * n);
            for (size_t number = 1; number <= old.size(); ++number) {
              if (number <= 3 * r || number > 3 * r + 3) change.lines.push_back(old[number - 1]);
            }
            WriteRedoRecord(program_dir, change);
          });
  try {
    ReplaceThroughScratch(program_dir + kScratchName, program_dir + kArchiverListName,
                          [&](dos::File list) {
                            for (const std::string& line : change.lines) WriteListLine(list, line);
                          });
  } catch (platform::Stop& stop) {
    // The list was not replaced, so neither file changed: the record has nothing to do.
    dos::Try([&] { RemoveRedoRecord(program_dir); });
    stop.explanation +=
        "; nothing was changed: VIQ_ARCH.DAT and the extension table of VIQ.PRG are as they were";
    throw;
  }
  Telling(
      "VIQ_ARCH.DAT was changed but the extension table of VIQ.PRG was not; the change is "
      "completed the next time VIQCFG or install starts (it is recorded in " +
          dos::ExpandPath(program_dir + kRedoRecordName) + ")",
      [&] { WriteExtensionTable(program_dir + kProgramFileName, marker_position, change.table); });
  Telling("both VIQ_ARCH.DAT and the extension table of VIQ.PRG were changed; " +
              dos::ExpandPath(program_dir + kRedoRecordName) +
              " stays and is applied again, to the same effect, at the next start",
          [&] { RemoveRedoRecord(program_dir); });
  table = change.table;
}

}  // namespace product
