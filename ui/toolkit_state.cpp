/*
 * Defines the one shared toolkit object; a reset reassigns the member defaults.
 */
#include "ui/toolkit_state.h"

namespace ui {

ToolkitState toolkit;

void ResetToolkit() {
  toolkit = ToolkitState{};
}

}  // namespace ui
