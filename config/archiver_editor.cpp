#include "config/archiver_editor.h"

namespace config {

void ArchiverEditor() {}

}  // namespace config
