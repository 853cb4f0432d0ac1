/*
 * Copies a screen rectangle into a heap block and later draws it back from there.
 */
#include "ui/save_under.h"

#include <algorithm>

#include "platform/machine/graphics.h"

namespace ui {

namespace gfx = platform::graphics;

SavedRectangle SaveRectangle(int x1, int y1, int x2, int y2) {
  SavedRectangle saved;
  // Corners may come in either order: x1 = 90, x2 = 20 gives 20.
  saved.x = std::min(x1, x2);
  saved.y = std::min(y1, y2);
  saved.image = platform::heap::GetMem(gfx::ImageSize(x1, y1, x2, y2));
  gfx::GetImage(x1, y1, x2, y2, saved.image.get());
  return saved;
}

void RestoreRectangle(SavedRectangle& saved) {
  // An empty block has nothing to draw.
  if (!saved.image.data) return;
  gfx::PutImage(saved.x, saved.y, saved.image.get());
  saved.image = platform::heap::Block{};
}

}  // namespace ui
