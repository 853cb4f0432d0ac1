// The `ExtensionTable`: the 60 bytes of VIQ.PRG at the marker position that tell the file
// manager which extensions mark an archive.
//
// Twenty slots of three bytes; the archivers' extensions fill them from slot 1 on with no
// separator and no count, and the list ends at the first slot that begins with '~' (every
// byte after the last entry is '~'). Entry i belongs to lines 3i-2 to 3i of VIQ_ARCH.DAT.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "product/patch_points.h"

namespace product {

inline constexpr size_t kExtensionSlots = 20;
inline constexpr size_t kSlotWidth = 3;
inline constexpr char kTableFill = '~';

struct ExtensionTable {
  std::array<char, kExtensionTableSize> bytes{};
};

// Reads the table from `prg_name` at `marker_position`: open for reading and writing,
// position, one 60-byte read, close. A file that ends inside the table is a read failure
// (run-time error 100).
ExtensionTable ReadExtensionTable(const std::string& prg_name, uint32_t marker_position);

// Writes the 60 bytes of `table` into `prg_name` at `marker_position` in one write; nothing
// else of the file changes.
void WriteExtensionTable(const std::string& prg_name, uint32_t marker_position,
                         const ExtensionTable& table);

// n: the entries before the first slot beginning with '~', at most 20.
size_t EntryCount(const ExtensionTable& table);

// The n entries in slot order, three characters each.
std::vector<std::string> ListExtensions(const ExtensionTable& table);

// A table of `extensions` (whole entries joined, at most 60 characters) filled with '~'.
ExtensionTable MakeExtensionTable(const std::string& extensions);

// Puts ExtensionField(`extension`) into slot n + 1; a full table (n = 20) stays unchanged.
void AddEntry(ExtensionTable& table, const std::string& extension);

// Deletes entry `r` (from 0; r < n): slots r + 1 to n - 1 take the content of the slot after
// them, then slot n and slot n + 1 (where it exists) become "~~~"; every other byte stays.
// r >= n changes nothing.
void MoveUp(ExtensionTable& table, size_t r);

// Whether the editor may store `extension`: it holds neither '~' (which would end the list
// at its own slot) nor '&' (two of them side by side read as the delay marker).
bool ExtensionAcceptable(const std::string& extension);

}  // namespace product
