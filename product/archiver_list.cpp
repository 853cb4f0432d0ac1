#include "product/archiver_list.h"

#include "platform/dos/dos.h"
#include "product/list_rewrite.h"

namespace product {

namespace dos = platform::dos;

void AddArchiver(const std::string& program_dir, uint32_t marker_position, ExtensionTable& table,
                 const std::string& extension, const std::string& extract_command,
                 const std::string& create_command) {
  const size_t n = EntryCount(table);
  if (n == kExtensionSlots) return;
  AddEntry(table, extension);
  WriteExtensionTable(program_dir + kProgramFileName, marker_position, table);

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
  RewriteList(program_dir, kArchiverListName, plan);
}

void DeleteArchiver(const std::string& program_dir, uint32_t marker_position, ExtensionTable& table,
                    size_t r) {
  const size_t n = EntryCount(table);
  if (r >= n) return;
  MoveUp(table, r);
  WriteExtensionTable(program_dir + kProgramFileName, marker_position, table);

  RewritePlan plan;
  plan.lines_read = 3 * n;  // the file manager reads exactly three lines per entry
  plan.to_end = false;
  plan.output = [r](size_t number, const std::string& line) -> std::optional<std::string> {
    if (number > 3 * r && number <= 3 * r + 3) return std::nullopt;
    return line;
  };
  plan.missing_reads_empty = true;  // reads as n groups of empty lines
  RewriteList(program_dir, kArchiverListName, plan);
}

}  // namespace product
