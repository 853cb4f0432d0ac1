#include "product/archiver_list.h"

#include <optional>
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

constexpr char kNothingChanged[] =
    "nothing was changed: VIQ_ARCH.DAT and the extension table of VIQ.PRG are as they were";

// The table as VIQ.PRG holds it now, or nothing when it cannot be read.
std::optional<ExtensionTable> TableNow(const std::string& program_dir, uint32_t marker_position) {
  std::optional<ExtensionTable> table;
  dos::Try([&] { table = ReadExtensionTable(program_dir + kProgramFileName, marker_position); });
  return table;
}

// Every line of the list, or nothing when it does not exist.
std::optional<std::vector<std::string>> ReadWhole(const std::string& list_name) {
  if (!dos::FileExists(list_name)) return std::nullopt;
  std::vector<std::string> lines;
  dos::File list = dos::Open(list_name, dos::Access::Read);
  while (!dos::EndOfFile(list)) lines.push_back(dos::ReadLine(list));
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
  plan.output = [](size_t, std::string_view line) -> std::optional<std::string_view> {
    return line;
  };
  plan.appended = {extract_command, create_command, ""};
  plan.missing_reads_empty = true;
  Telling(kNothingChanged, [&] { RewriteList(program_dir, kArchiverListName, plan); });
  try {
    WriteExtensionTable(program_dir + kProgramFileName, marker_position, added);
  } catch (platform::Stop& stop) {
    const std::optional<ExtensionTable> now = TableNow(program_dir, marker_position);
    stop.explanation +=
        now && now->bytes == added.bytes
            ? "; both VIQ_ARCH.DAT and the extension table of VIQ.PRG were changed"
            : "; VIQ_ARCH.DAT holds the new archiver's commands, but the extension table of "
              "VIQ.PRG was not changed, so the file manager does not use them";
    throw;
  }
  table = added;
}

void DeleteArchiver(const std::string& program_dir, uint32_t marker_position, ExtensionTable& table,
                    size_t r) {
  const size_t n = EntryCount(table);
  if (r >= n) return;
  const std::string list_name = program_dir + kArchiverListName;
  const std::string record = dos::ExpandPath(program_dir + kRedoRecordName);
  const ListLock lock(program_dir, list_name);
  PairChange change;
  change.marker_position = marker_position;
  change.table = table;
  MoveUp(change.table, r);
  // The old list whole, to be put back when the table cannot be written.
  std::optional<std::vector<std::string>> old;
  // No order of the two writes keeps the pairing in between: the record of the whole
  // change comes first (product/redo_record.h).
  Telling(kNothingChanged, [&] {
    old = ReadWhole(list_name);
    // The file manager reads exactly three lines per entry: lines 1 to 3n stay but for the
    // deleted group (missing ones written empty, a missing file read as empty), lines after
    // 3n are dropped.
    for (size_t number = 1; number <= 3 * n; ++number) {
      if (number > 3 * r && number <= 3 * r + 3) continue;
      change.lines.push_back(old && number <= old->size() ? (*old)[number - 1] : "");
    }
    WriteRedoRecord(program_dir, change);
  });
  // What a failure from here on has left, in words: the record gone (nothing changed) or
  // still there (the next start completes the deletion).
  auto without_record = [&](platform::Stop& stop, const std::string& done) {
    if (dos::Try([&] { RemoveRedoRecord(program_dir); }) == 0) {
      stop.explanation += "; " + done;
    } else {
      stop.explanation += "; " + record +
                          " could not be removed, so the next start of VIQCFG or install "
                          "completes the deletion";
    }
  };
  try {
    ReplaceThroughScratch(program_dir + kScratchName, list_name, [&](dos::File list) {
      for (const std::string& line : change.lines) WriteListLine(list, line);
    });
  } catch (platform::Stop& stop) {
    // The list was not replaced, so neither file changed: the record has nothing to do.
    without_record(stop, kNothingChanged);
    throw;
  }
  try {
    WriteExtensionTable(program_dir + kProgramFileName, marker_position, change.table);
  } catch (platform::Stop& stop) {
    // A failure after the table's bytes went in (its file's close) has made the change.
    const std::optional<ExtensionTable> now = TableNow(program_dir, marker_position);
    if (now && now->bytes == change.table.bytes) {
      without_record(stop, "both VIQ_ARCH.DAT and the extension table of VIQ.PRG were changed");
      throw;
    }
    // Else the old list goes back, so that the old pairing holds again; only where that
    // fails too (or the table is neither) does the record stay for the next start.
    const int undone = !now || now->bytes != table.bytes ? -1 : dos::Try([&] {
      if (!old) {
        dos::Delete(list_name);
        return;
      }
      ReplaceThroughScratch(program_dir + kScratchName, list_name, [&](dos::File list) {
        for (const std::string& line : *old) WriteListLine(list, line);
      });
    });
    // A putting back whose rename failed leaves the old list in VIQ.TMP; the record holds
    // what the next start needs, and an old list there would only puzzle.
    if (undone > 0) dos::Try([&] { dos::Delete(program_dir + kScratchName); });
    if (undone == 0) {
      without_record(stop,
                     "nothing was changed: VIQ_ARCH.DAT was put back as it was, and the "
                     "extension table of VIQ.PRG is as it was");
    } else {
      stop.explanation +=
          "; VIQ_ARCH.DAT was changed but the extension table of VIQ.PRG was not; the change is "
          "completed the next time VIQCFG or install starts (it is recorded in " +
          record + ")";
    }
    throw;
  }
  Telling("both VIQ_ARCH.DAT and the extension table of VIQ.PRG were changed; " + record +
              " stays and is applied again, to the same effect, at the next start",
          [&] { RemoveRedoRecord(program_dir); });
  table = change.table;
}

}  // namespace product
