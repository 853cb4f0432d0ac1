#include "config/explode_dialog.h"

namespace config {

void ExplodeDialog() {}

}  // namespace config
