// The settings that the main menu's "Current : " lines show, and those lines' words, made
// from the settings bytes in memory. The menu and the dialogs that rewrite a line share
// them.
#pragma once

#include <cstdint>
#include <string>

namespace config {

// The setting a row's "Current : " line shows. A row and the dialog that rewrites its
// line name the setting, never the row's place in the menu.
enum class MenuSetting {
  None,  // the row has no "Current : " line
  Columns,
  DateFormat,
  DateTimeWindow,
  SortOrder,
  MouseJumps,
  ExplodingWindows,
};

// The "Current : " line of `setting` built from the settings bytes in memory; "" for
// MenuSetting::None.
std::string CurrentLine(MenuSetting setting);
// The name of a sort code on the menu: 1 "Name" ... 5 "Not sorted", else "Unknown".
std::string SortCodeName(uint8_t sort_code);

}  // namespace config
