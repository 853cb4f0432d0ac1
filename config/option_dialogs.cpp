#include "config/option_dialogs.h"

namespace config {

// The dialogs come with their own change; until then the row only animates its button.
void ColumnsDialog() {}
void DateFormatDialog() {}
void DateTimeWindowDialog() {}
void SortOrderDialog() {}
void MouseJumpDialog() {}

}  // namespace config
