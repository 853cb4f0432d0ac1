// Lines of text at fixed heights, as the tables of the dialogs and help pages give them.
#pragma once

#include <span>

namespace config {

struct TextLine {
  int y;
  const char* text;
};

// Draws each line at (x, its y) in the drawing colour and justification as they are set.
void DrawTextLines(int x, std::span<const TextLine> lines);

}  // namespace config
