// `KeyHelp`: the panel that lists the line editor's keys, opened by F1 in the editor.
#pragma once

namespace ui {

// The panel (20, 20)-(303, 210) that lists the editing keys, until a mouse button (on
// its release) or Escape, its lines said while it waits (platform/machine/display.h).
// Puts back what it covered, leaves the 8 x 8 font at size 1, nothing said and
// EscapePressed false.
void KeyHelp();

}  // namespace ui
