#include "product/list_rewrite.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/line_breaks.h"
#include "platform/core/stop.h"
#include "product/list_lock.h"

namespace product {

namespace dos = platform::dos;

namespace {

// A CR or LF inside a line would split it into two lines for every reader, and a Ctrl-Z
// would end the whole file there, so that the next rewrite loses every line after it:
// none of the three can stand in a text line, and they are left out. The file manager
// reads lines into 255-character strings; a longer line would be split into two by its
// reader, so nothing longer is ever written.
std::string WithoutLineBreaks(std::string_view text) {
  std::string line;
  for (char c : text) {
    if (c != '\r' && c != '\n' && c != platform::text::kCtrlZ) line += c;
  }
  if (line.size() > kListLineCapacity) line.resize(kListLineCapacity);
  return line;
}

}  // namespace

void WriteListLine(dos::File file, std::string_view text) {
  if (!platform::text::HoldsLineBreak(text)) {
    dos::WriteLine(file, text.substr(0, kListLineCapacity));  // the line as it stands
    return;
  }
  dos::WriteLine(file, WithoutLineBreaks(text));
}

void ReplaceThroughScratch(const std::string& scratch_name, const std::string& list_name,
                           const std::function<void(dos::File scratch)>& write_lines) {
  const ListLock lock(DirectoryOf(list_name), list_name);
  // Made new, never opened through whatever stands under the name: a link named VIQ.TMP
  // would have the list written into the file it points to, and that file renamed away.
  dos::File scratch = dos::CreateNew(scratch_name);
  try {
    write_lines(scratch);
    dos::Commit(scratch);
    dos::Close(scratch);
  } catch (const platform::Stop&) {
    // A partial list is of no use to anyone, and the next rewrite makes VIQ.TMP anew.
    if (scratch.handle >= 0) dos::Try([&] { dos::Close(scratch); });
    dos::Try([&] { dos::Delete(scratch_name); });
    throw;
  }
  // One atomic replacement instead of delete-then-rename: there is no moment at which the
  // file manager would find its list missing.
  dos::Rename(scratch_name, list_name);
}

void RewriteList(const std::string& program_dir, const std::string& list_name,
                 const RewritePlan& plan) {
  const std::string list_path = program_dir + list_name;
  const std::string scratch_path = program_dir + kScratchName;
  // From reading the old list to the rename: a second program's rewrite in between would
  // be lost, or share the scratch file with this one.
  const ListLock lock(program_dir, list_path);
  const bool missing = plan.missing_reads_empty && !dos::FileExists(list_path);
  dos::File list;
  if (!missing) list = dos::Open(list_path, dos::Access::Read);
  ReplaceThroughScratch(scratch_path, list_path, [&](dos::File scratch) {
    // The lines go through by blocks: the views of the lines that lie in the list's text
    // read ahead, and the lines to write, kept as views until the block is written.
    std::vector<std::string_view> read, written;
    std::vector<std::string> cleaned;  // lines that had line breaks left out
    size_t number = 0;
    while (number < plan.lines_read || (plan.to_end && !missing && !dos::EndOfFile(list))) {
      const size_t most = number < plan.lines_read ? plan.lines_read - number : SIZE_MAX;
      std::string_view text;  // the lines' own bytes, when they are as a rewrite writes them
      if (missing) {
        read.assign(1, std::string_view());
      } else {
        dos::ReadLineViews(list, most, read, text);
      }
      written.clear();
      cleaned.clear();
      cleaned.reserve(read.size());
      for (const std::string_view line : read) {
        const std::optional<std::string_view> out = plan.output(++number, line);
        if (!out) continue;
        // A line kept as it was read holds no line break and stays in the read-ahead; a line
        // the plan made may hold one, and is kept here until the block is written.
        if (out->data() == line.data() && out->size() <= line.size()) {
          written.push_back(*out);
        } else {
          cleaned.push_back(WithoutLineBreaks(*out));
          written.emplace_back(cleaned.back());
        }
      }
      // Every line kept as it was read: their bytes go on as they stand.
      const bool all_kept = written.size() == read.size() && cleaned.empty();
      dos::WriteLines(scratch, written, all_kept ? text : std::string_view());
    }
    for (const std::string& line : plan.appended) WriteListLine(scratch, line);
    if (!missing) dos::Close(list);
  });
}

}  // namespace product
