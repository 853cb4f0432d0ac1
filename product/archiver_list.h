// The archiver list VIQ_ARCH.DAT and its pairing with the `ExtensionTable` of VIQ.PRG.
//
// Three lines per archiver, in table order: the extract command (ARCH for the archive's
// name, DEST for the destination), the create command (ARCH, and FILE or a list file
// reference such as "!C:\VIQ.DAT"), and an empty line. Entry i of the table and lines 3i-2
// to 3i belong together; adding and deleting keep that pairing at every moment a failure
// or a kill can stop them: an addition writes the list first and the table second, a
// deletion goes through the redo record (product/redo_record.h). Both hold the
// installation's lock (product/list_lock.h), and nothing is written before an operation has
// all its input. Both are one change of the pair (product/pair_change.h): a failure stops
// with a PairStop that says what it has left, which the programs put into words.
// The program part of a command, for the editor's existence check, is ProgramPart
// (association_list.h): the text up to its first blank.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "product/extension_table.h"

namespace product {

inline constexpr char kArchiverListName[] = "VIQ_ARCH.DAT";
inline constexpr char kProgramFileName[] = "VIQ.PRG";

// Adds an archiver: ProgramDir + "VIQ_ARCH.DAT" rewritten through VIQ.TMP as its lines 1
// to 3n (missing ones empty, a missing file read as empty) followed by `extract_command`,
// `create_command` and an empty line, then `extension` into slot n + 1 of `table` (the
// table as last read) and the table written to ProgramDir + "VIQ.PRG" at
// `marker_position`. A full table (n = 20) writes nothing; `table` changes only when both
// writes succeeded.
void AddArchiver(const std::string& program_dir, uint32_t marker_position, ExtensionTable& table,
                 const std::string& extension, const std::string& extract_command,
                 const std::string& create_command);

// Deletes archiver `r` (from 0, r < n of `table`): the redo record of the change, then
// VIQ_ARCH.DAT rewritten through VIQ.TMP keeping lines 1 to 3r and 3r + 4 to 3n (missing
// ones written empty, a missing file read as empty, lines after 3n dropped), then the
// table with its entries moved up, then the record removed. r >= n writes nothing.
void DeleteArchiver(const std::string& program_dir, uint32_t marker_position, ExtensionTable& table,
                    size_t r);

}  // namespace product
