/*
 * Draws a table of texts at one x, each at its own height.
 */
#include "config/text_lines.h"

#include "platform/machine/graphics.h"

namespace config {

void DrawTextLines(int x, std::span<const TextLine> lines) {
  for (const TextLine& line : lines) platform::graphics::OutTextXY(x, line.y, line.text);
}

}  // namespace config
