// The questions of the defaults dialogue: the archive directory and the default viewer.
#pragma once

#include <string>

namespace install {

// Clears the screen, asks for the archive directory and keeps the line as typed in
// State.ArchiveDir (empty: the user has no archive programs).
void ArchiveDirectoryPage();

// Switches the background to green and asks for the default viewer until an answer is
// accepted: empty gives "NOTHING", "4DOSLIST" gives COMSPEC + " /C LIST" when COMSPEC
// names 4DOS, anything else must name an existing file and gives its expanded path.
// Refusals show a notice with two BEL and wait for Enter. Sets State.DefaultViewer.
void DefaultViewerPage();

}  // namespace install
