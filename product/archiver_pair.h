// Whether the extension table of VIQ.PRG and the archiver list VIQ_ARCH.DAT still go
// together, as far as their contents prove it.
//
// The file manager pairs entry i of the table with lines 3i-2 (extract) and 3i-1 (create)
// of the list; nothing in either file names the other. A pair can still be proved out of
// step in two ways:
// - an entry that is one of the six well-known archive extensions runs another well-known
//   archiver (ARJ extracted by pkunzip.exe): that archiver cannot read it, and the pair
//   was shifted or mixed (a table of one run beside the list of another);
// - the list holds commands past the table's last entry: a group that no extension reaches.
// A list shorter than its table, or none at all, proves nothing: install leaves the
// distribution's table beside an empty or missing list when it finds no archivers.
// Programs the user chose (any other name) are never judged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "product/extension_table.h"

namespace product {

// The findings, one sentence each (no trailing full stop; DOS text, code page 437), in
// table order; none when the pair can be right. `extensions` are the table's entries (three
// characters each), `lines` every line of VIQ_ARCH.DAT.
std::vector<std::string> ArchiverPairFindings(const std::vector<std::string>& extensions,
                                              const std::vector<std::string>& lines);

// Reads the table of ProgramDir + "VIQ.PRG" at `marker_position` and ProgramDir +
// "VIQ_ARCH.DAT", both opened for reading only, and gives ArchiverPairFindings; none
// without a list. A failing read ends with the run-time error stop, as every read of
// these files does.
std::vector<std::string> FindArchiverPairFindings(const std::string& program_dir,
                                                  uint32_t marker_position);

// The same for an installation whose marker position is not known yet (install, before it
// writes over an earlier installation): the "~~" pair searched as install searches it, in
// VIQ.PRG opened for reading only; none without VIQ.PRG, without a list or without a pair.
std::vector<std::string> FindArchiverPairFindings(const std::string& program_dir);

// The line a start writes on standard error for `findings` (not empty): which files are
// out of step, the findings, and how to mend them; in UTF-8 (the findings are DOS text).
std::string ArchiverPairWords(const std::string& program_dir,
                              const std::vector<std::string>& findings);

}  // namespace product
