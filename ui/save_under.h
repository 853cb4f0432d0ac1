// The save-under of a pop-up window: the screen rectangle under it, kept in a heap
// buffer from before the window is drawn until it is restored.
#pragma once

#include "platform/core/heap.h"

namespace ui {

struct SavedRectangle {
  int x = 0, y = 0;  // where it is put back
  platform::heap::Block image;
};

// Takes a heap buffer of the rectangle's image size (run-time error 203 when the heap
// cannot give it) and saves the rectangle into it.
SavedRectangle SaveRectangle(int x1, int y1, int x2, int y2);
// Puts the rectangle back by plain copy at its top-left corner and gives the buffer back.
void RestoreRectangle(SavedRectangle& saved);

}  // namespace ui
