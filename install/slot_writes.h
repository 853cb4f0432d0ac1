// The installer's writes of slot images into the installed VIQ.PRG and VIQ.COM.
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <string>

namespace install {

// How a slot write treats the failures around the write itself.
struct SlotFailureRules {
  // Written when the file cannot be opened; the positioning in the unopened file then
  // ends the run with run-time error 103. Empty: the open's own run-time error.
  std::string open_failure_line;
  bool close_failure_ignored = false;
  // Committed to the disk after the write (a failing commit reported as the write's): a
  // slot that a redo record protects is on the disk before the record goes.
  bool committed = false;
};

// Opens State.TargetDir + `file_name` for reading and writing, positions at `position`
// (a failure stops the run) and writes `image` in one write. A failed write is reported
// ("   Error writing NAME", one BEL) and the run goes on. The file gets
// DistributionStamp before it is closed (a failure to set it goes unreported). A run-time
// error names `where`, so that each slot's failure has its own program place.
void WriteInstallerSlot(const std::string& file_name, uint32_t position, const std::string& image,
                        const SlotFailureRules& rules,
                        const std::source_location& where = std::source_location::current());

// A slot the installer writes into a program file it copies: its place and its image.
struct ProgramSlot {
  uint32_t position = 0;
  std::string image;
};

// The slot of distribution file `file_name` (VIQ.PRG's install directory, VIQ.COM's
// loader path), or nothing for a file without one.
std::optional<ProgramSlot> SlotOf(const std::string& file_name);

// The install-directory slot of VIQ.PRG: TargetDir and '%' at MarkerPosition + 64.
void WriteInstallDirectorySlot();

// The loader path slot of VIQ.COM: TargetDir + "VIQ.PRG" and zero bytes at offset 174.
void WriteLoaderPathSlot();

// The extension table of VIQ.PRG at MarkerPosition: `extensions`, then '~' up to 60.
void WriteExtensionTable(const std::string& extensions);

}  // namespace install
