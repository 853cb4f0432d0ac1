#include "product/archiver_list.h"

#include <optional>
#include <vector>

#include "product/list_lock.h"
#include "product/pair_change.h"

namespace product {

namespace {

// Lines 1 to `count` of the list as it was (missing ones empty), leaving out the group of
// entry `left_out` (from 0; none where it is `count`), then `added`.
std::vector<std::string> Lines(const std::optional<std::vector<std::string>>& old, size_t count,
                               size_t left_out, const std::vector<std::string>& added) {
  std::vector<std::string> lines;
  for (size_t number = 1; number <= count; ++number) {
    if (number > 3 * left_out && number <= 3 * left_out + 3) continue;
    lines.push_back(old && number <= old->size() ? (*old)[number - 1] : "");
  }
  lines.insert(lines.end(), added.begin(), added.end());
  return lines;
}

}  // namespace

void AddArchiver(const std::string& program_dir, uint32_t marker_position, ExtensionTable& table,
                 const std::string& extension, const std::string& extract_command,
                 const std::string& create_command) {
  const size_t n = EntryCount(table);
  if (n == kExtensionSlots) return;
  const ListLock lock(program_dir, program_dir + kArchiverListName);
  // The list first, the table second: until the table has its new entry, the file manager
  // reads only the first 3n lines and the old pairing holds. The new entry's three lines
  // go in as lines 3n + 1 to 3n + 3 of a whole new list rather than by appending: a
  // failure halfway can never leave a group of one or two lines, and a list shorter than
  // 3n lines (an installation made without an archive directory has none at all) is
  // filled with empty lines first, so that the new commands stand beside their own entry.
  PairPlan plan;
  plan.table = table;
  AddEntry(plan.table, extension);
  plan.lines =
      Lines(ReadArchiverList(program_dir, 3 * n), 3 * n, n, {extract_command, create_command, ""});
  ChangePair(program_dir, marker_position, table, plan);
}

void DeleteArchiver(const std::string& program_dir, uint32_t marker_position, ExtensionTable& table,
                    size_t r) {
  const size_t n = EntryCount(table);
  if (r >= n) return;
  const ListLock lock(program_dir, program_dir + kArchiverListName);
  // The file manager reads exactly three lines per entry: lines 1 to 3n stay but for the
  // deleted group, lines after 3n are dropped. No order of the two writes keeps the
  // pairing in between: the change goes through the redo record.
  PairPlan plan;
  plan.table = table;
  MoveUp(plan.table, r);
  plan.recorded = true;
  plan.old_lines = ReadArchiverList(program_dir);
  plan.lines = Lines(plan.old_lines, 3 * n, r, {});
  ChangePair(program_dir, marker_position, table, plan);
}

}  // namespace product
