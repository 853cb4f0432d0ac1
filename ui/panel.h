// `Panel`: a filled rectangle with a bevelled double frame (a raised outer edge and a
// groove 5 pixels inside it), opening with the exploding animation when ExplodeOn is set.
#pragma once

#include <cstdint>

namespace ui {

// Leaves: fill solid in `colour`, drawing colour 1, justification unchanged, pointer
// visibility as before.
void Panel(int x1, int y1, int x2, int y2, uint8_t colour);

}  // namespace ui
