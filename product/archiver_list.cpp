#include "product/archiver_list.h"

#include "platform/dos.h"
#include "product/list_rewrite.h"

namespace product {

namespace dos = platform::dos;

void AddArchiver(const std::string& program_dir, uint32_t marker_position, ExtensionTable& table,
                 const std::string& extension, const std::string& extract_command,
                 const std::string& create_command) {
  if (EntryCount(table) == kExtensionSlots) return;
  AddEntry(table, extension);
  WriteExtensionTable(program_dir + kProgramFileName, marker_position, table);

  // An installation made without an archive directory has no VIQ_ARCH.DAT; the first
  // archiver added starts it, so the table entry just written gets its commands.
  const std::string list_path = program_dir + kArchiverListName;
  dos::File list = dos::FileExists(list_path) ? dos::Append(list_path) : dos::Create(list_path);
  WriteListLine(list, extract_command);
  WriteListLine(list, create_command);
  WriteListLine(list, "");
  dos::Close(list);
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
  RewriteList(program_dir, kArchiverListName, plan);
}

}  // namespace product
