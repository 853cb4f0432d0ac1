// The exploding-window dialog of menu row 8, with the delay entry and its test.
#pragma once

namespace config {

void ExplodeDialog();

}  // namespace config
