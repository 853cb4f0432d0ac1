// Copying the seven distribution files from SourceDir to TargetDir.
#pragma once

#include <array>
#include <string>

#include "platform/dos/dos.h"

namespace install {

// The distribution files, in the order they are copied.
inline constexpr std::array<const char*, 7> kCopyList = {
    "VIQ.COM", "VIQ.PRG", "VIQCFG.PRG", "VIQ_UTIL.DAT", "VIQ.HLP", "WHATS.NEW", "ORDER.FRM"};

// Copy block: one heap buffer of this size per file. DOS could move at most 65535 bytes
// in one call; on the host a whole 64 KiB keeps every block on page boundaries, which
// makes the copy nearly as fast as the host's own.
inline constexpr size_t kCopyBlockSize = 65536;

// Copies the open `source` from its position into the open `target` in blocks of
// kCopyBlockSize (one heap buffer); false when a read or a write failed (a full disk stops
// the copy part of the way).
bool CopyBlocks(platform::dos::File source, platform::dos::File target);

// The scratch name in TargetDir that the copy of distribution file `name` is made under
// before it replaces the file: the same base name, '$' and the first two letters of its
// extension (VIQ.PRG: VIQ.$PR), a name DOS can hold.
std::string ScratchName(const std::string& name);

// After a failure to make the file `name` new: when what stands there is no file (a FIFO,
// a device, a directory), one line on standard error names it and says what to do; the
// indented failure line of the page stays as it is.
void TellWhatStandsThere(const std::string& name);

// `CopyDistributionFile`: announces the file and copies State.SourceDir + name through
// one 64 KiB buffer into its scratch file in State.TargetDir (made new, never through a
// link); a program file's slot (slot_writes.h) is written into the copy, which then gets
// DistributionStamp, is committed to the disk where it replaces an old file, and is
// renamed over State.TargetDir + name in one step, the directory left in the host's cache
// for CopyDistribution to sync once (the name goes into
// State.SlotsWritten). Nothing is copied onto the source itself. A failure is reported
// ("   Error copying NAME", one BEL; a failed slot write "   Error writing NAME") and the
// run goes on: the old file stays whole and the scratch file is removed; a source that
// cannot be opened leaves no target file behind. Never stops the program, except for a
// heap that cannot give the buffer (run-time error 203).
void CopyDistributionFile(const std::string& name);

// Copies every file of kCopyList in its order, then puts the target directory's entries
// on the disk.
void CopyDistribution();

}  // namespace install
