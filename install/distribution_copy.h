// Copying the seven distribution files from SourceDir to TargetDir.
#pragma once

#include <array>
#include <string>

namespace install {

// The distribution files, in the order they are copied.
inline constexpr std::array<const char*, 7> kCopyList = {
    "VIQ.COM", "VIQ.PRG", "VIQCFG.PRG", "VIQ_UTIL.DAT", "VIQ.HLP", "WHATS.NEW", "ORDER.FRM"};

// Copy block: one heap buffer of this size per file. DOS could move at most 65535 bytes
// in one call; on the host a whole 64 KiB keeps every block on page boundaries, which
// makes the copy nearly as fast as the host's own.
inline constexpr size_t kCopyBlockSize = 65536;

// `CopyDistributionFile`: announces the file, copies State.SourceDir + name to
// State.TargetDir + name through one 64 KiB buffer and gives the copy DistributionStamp.
// A failure is reported ("   Error copying NAME", one BEL) and the run goes on; a source
// that cannot be opened leaves no target file behind. Never stops the program, except
// for a heap that cannot give the buffer (run-time error 203).
void CopyDistributionFile(const std::string& name);

// Copies every file of kCopyList in its order.
void CopyDistribution();

}  // namespace install
