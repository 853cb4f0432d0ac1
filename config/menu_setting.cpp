/*
 * Turns the settings bytes in memory into the menu's words, without drawing or storing anything.
 * The bytes are read afresh on each call, so a dialog has to change its bit before it asks for the
 * line, as ApplyOption does ahead of CloseOptionDialog.
 */
#include "config/menu_setting.h"

#include "config/program_state.h"
#include "product/settings_bytes.h"

namespace config {

namespace {

const char* YesNo(bool on) {
  return on ? "Yes" : "No";
}

}  // namespace

std::string SortCodeName(uint8_t sort_code) {
  switch (sort_code) {
    case 1:
      return "Name";
    case 2:
      return "Extension";
    case 3:
      return "Size";
    case 4:
      return "Time";
    case 5:
      return "Not sorted";
    default:
      return "Unknown";  // 0, 6 and 7 can only come from the file
  }
}

std::string CurrentLine(MenuSetting setting) {
  const uint8_t display = program.DisplayFlags, behaviour = program.BehaviourFlags;
  const std::string current = "Current : ";
  switch (setting) {
    case MenuSetting::None:
      return "";
    case MenuSetting::Columns:
      return current + ((display & product::kOneColumnBit) ? "1 column" : "2 columns");
    case MenuSetting::DateFormat:
      return current + ((display & product::kEuropeanDateBit) ? "European" : "American");
    case MenuSetting::DateTimeWindow:
      return current + YesNo(display & product::kDateTimeWindowBit);
    case MenuSetting::SortOrder:
      // The mask drops the flag bits that share this byte: a sort click at y = 345 stores (345 -
      // 318) / 12 + 1 = 3, shown as "Sort by Size".
      return current + "Sort by " + SortCodeName(display & product::kSortCodeMask);
    case MenuSetting::MouseJumps:
      return current + YesNo(behaviour & product::kMouseJumpsBit);
    case MenuSetting::ExplodingWindows:
      return current + YesNo(behaviour & product::kExplodingWindowsBit);
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

}  // namespace config
