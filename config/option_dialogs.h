// The start-up option dialogs of menu rows 2, 3, 4, 6 and 7. Each changes the settings
// bytes in memory only, puts back what it covered, rewrites its own "Current : " line
// of the menu and clears RedrawMenu.
#pragma once

namespace config {

void ColumnsDialog();         // row 2, bit 5 of DisplayFlags
void DateFormatDialog();      // row 3, bit 3 of DisplayFlags
void DateTimeWindowDialog();  // row 4, bit 4 of DisplayFlags
void SortOrderDialog();       // row 6, bits 0-2 of DisplayFlags
void MouseJumpDialog();       // row 7, bit 0 of BehaviourFlags

}  // namespace config
