// The configuration program's state, alive for the whole run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/association_visit.h"
#include "platform/dos/dos.h"
#include "product/extension_table.h"

namespace config {

struct ProgramState {
  std::string ProgramDir;    // first argument, ends in a backslash; up to 255 characters
  uint8_t DisplayFlags = 0;  // as read from VIQ.COM and changed since by the dialogs
  uint8_t BehaviourFlags = 0;
  uint32_t MarkerPosition = 0;  // in VIQ.PRG: the extension table starts here
  uint32_t DelayPosition = 0;   // in VIQ.PRG: the file manager's own exploding delay
  bool DelayChanged = false;    // a new delay was accepted and is written at Quit and Save
  uint8_t NewDelay = 0;
  bool RedrawMenu = true;  // the whole menu is drawn again at the top of the loop
  bool Quit = false;
  // The association editor's visit (config/association_visit.h).
  AssociationVisit Visit;
  // The archiver editor's table as its list last showed it, read afresh from VIQ.PRG at
  // every drawing of the list; nothing of it is kept from one visit to the next.
  product::ExtensionTable ArchiverTable;
  // The versions of the lists as the editors last read them (config/stale_view.h).
  std::optional<platform::dos::FileVersion> AssociationListSeen;
  std::optional<platform::dos::FileVersion> ArchiverListSeen;
  // Started with no directory: the drives looked at for an installation ("C:"), for the
  // words when none was found.
  std::vector<std::string> SearchedDrives;
  // The directory argument as the user typed it ("" for none), for the words.
  std::string TypedDirectory;
};

extern ProgramState program;

// The name of a file of the file manager: ProgramDir followed by `name`.
std::string ProgramFile(const std::string& name);

void ResetProgram();  // back to the state at program start (for each test)

}  // namespace config
