// The archiver editor's screen: its panel and heading, the list of the extension table's
// entries (read afresh from VIQ.PRG at every drawing), its three buttons and the NOTE.
// The editor's clicks (config/archiver_editor.h) and the adding of an archiver
// (config/archiver_add.h) draw it again after each step.
#pragma once

#include "ui/button.h"

namespace config {

namespace archiver_screen {

// The three buttons, in one column.
inline constexpr ui::LabelledButton kDelete = {330, 275, 550, 300, "Delete an Extension"};
inline constexpr ui::LabelledButton kAdd = {330, 310, 550, 335, "Add an Extension"};
inline constexpr ui::LabelledButton kBack = {330, 345, 550, 370, "Back to Main"};

// The list: one entry a row, 12 pixels apart, in a column that is cleared before drawing.
inline constexpr int kListX = 100, kListY = 90, kRowStep = 12;

}  // namespace archiver_screen

// The whole editor: its panel, the heading and the list (which reads the table again).
void DrawArchiverEditor();

// The list, the buttons and the NOTE: what every change and every stray click leaves.
// Reads the table again and notes the list's version before it (config/seen_versions.h).
void DrawArchiverList();

}  // namespace config
