// The association editor of menu row 1: VIQ_VIEW.DAT page by page, adding and deleting
// associations, deleting or changing the default viewer.
#pragma once

namespace config {

void AssociationEditor();

}  // namespace config
