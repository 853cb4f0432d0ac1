// The installer's program state: one struct, set up at the start of each run.
//
// The installer is one straight run of steps (installation flow, copying, slots, the
// defaults dialogue); every step reads and writes this state and nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace install {

struct InstallerState {
  std::string SourceDir;           // the distribution's directory, ending in '\' once formed
  std::string TargetDir;           // capitals, ending in '\'
  uint32_t MarkerPosition = 0;     // right after the "~~" pair of VIQ.PRG
  uint32_t DistributionStamp = 0;  // DOS date and time of the distribution's VIQ.COM
  std::string ArchiveDir;          // as typed; '\' appended once archivers are searched
  std::string DefaultViewer;       // first line of VIQ_VIEW.DAT
  // The program files whose slot was written into their copy before it replaced the old
  // file; their slots are not written again in place.
  std::vector<std::string> SlotsWritten;
  // The reported failures of the copy and the slot writes, as their indented lines;
  // any of them makes the run end with exit code 1.
  std::vector<std::string> Failures;
  // The backups of an earlier installation's lists made by this run (full DOS names).
  std::vector<std::string> KeptLists;
};

// The state of the running installation.
extern InstallerState State;

// Empties the state, as at the start of a run.
void ResetState();

// Texts hold at most 255 characters: the rest is cut off on assignment.
std::string Cut255(std::string text);

// Whether an answer holds a control code (below 32, or 127): no part of a name or a
// command, and a NUL would end a DOS name early. Such answers are refused.
bool HasControlCharacter(const std::string& answer);

// Reports a copy or slot failure at once: `line` (indented, the bare file name in it)
// with one BEL; the run goes on, and its exit code becomes 1.
void ReportFailure(const std::string& line);

}  // namespace install
