// The list files' shared writing rules and their rewrite through the scratch file VIQ.TMP.
//
// Both list files (VIQ_VIEW.DAT and VIQ_ARCH.DAT) are DOS text files of at most 255
// characters a line. A change other than an append is made by copying the list into
// ProgramDir + "VIQ.TMP" line by line, leaving out or replacing lines on the way, and then
// renaming VIQ.TMP over the list in one atomic step. The list is never deleted first: at
// every moment it is either the whole old content or the whole new content, so a failure
// anywhere leaves the file manager a complete list; where the rename itself fails, VIQ.TMP
// holds the whole new content. A failure before the rename removes the partial VIQ.TMP.
// The new content is committed to the disk before the rename (and the rename puts the
// directory on the disk), so that not even a power loss can leave an empty or partial
// list under the list's name. VIQ.TMP is always made new (an entry of that name, a link
// included, is removed first, never written through), and the whole rewrite holds the
// installation's lock (product/list_lock.h): one writer at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace product {

inline constexpr char kScratchName[] = "VIQ.TMP";
inline constexpr size_t kListLineCapacity = 255;

// Writes `text` to the open list file `file` as one line: without CR, LF and Ctrl-Z,
// cut to its first 255 characters, and CR LF.
void WriteListLine(platform::dos::File file, std::string_view text);

// What a rewrite does with the old list's lines, numbered from 1.
struct RewritePlan {
  // Lines 1 to `lines_read` are read whatever the list holds; past its end they read empty.
  size_t lines_read = 0;
  // After them, whether every further line is read until the end of the list.
  bool to_end = true;
  // The line to write for old line `number` (read as `line`), or nothing to leave it out:
  // `line` itself (or a part of it), or a line of the plan's own, valid until its next call.
  std::function<std::optional<std::string_view>(size_t number, std::string_view line)> output;
  // Lines written after all the others.
  std::vector<std::string> appended;
  // A list that does not exist reads as a list without lines (else: run-time error 2).
  bool missing_reads_empty = false;
};

// Under the installation's lock (of the list's directory), makes `scratch_name` new, lets
// `write_lines` write the new list into it, commits it to the disk, closes it and renames it over
// `list_name`. A failure before the rename closes and deletes the scratch file before the program
// stops.
void ReplaceThroughScratch(const std::string& scratch_name, const std::string& list_name,
                           const std::function<void(platform::dos::File scratch)>& write_lines);

// Rewrites ProgramDir + `list_name` through ProgramDir + "VIQ.TMP" by `plan`: opens the list
// for reading, creates VIQ.TMP anew, writes the lines the plan gives, closes both and renames
// VIQ.TMP over the list. Afterwards the list holds the new content and VIQ.TMP is gone.
void RewriteList(const std::string& program_dir, const std::string& list_name,
                 const RewritePlan& plan);

}  // namespace product
