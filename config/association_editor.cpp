#include "config/association_editor.h"

namespace config {

void AssociationEditor() {}

}  // namespace config
