// `LineEditor`: the only text input of VIQCFG. A panel with a prompt, one line of up to
// 255 characters edited with the keyboard through a sideways-scrolling window, and
// `KeyHelp` on F1.
#pragma once

#include <string>

namespace ui {

inline constexpr size_t kLineCapacity = 255;
inline constexpr size_t kPromptCapacity = 50;

// Opens the panel (x, y)-(x + width, y + 70) with `prompt` (first 50 characters) and the
// text `initial`; returns when Enter (result = the line) or Escape (result = "") was
// pressed. `initial` and `result` may be the same variable. The pointer is hidden while
// it runs; afterwards it is shown again, the fill is solid 11 and text style and
// justification are at rest. PointerState is left as it was unless the key help was used.
void LineEditor(int x, int y, int width, const std::string& prompt, const std::string& initial,
                std::string& result);

// `KeyHelp`: the panel (20, 20)-(303, 210) that lists the editing keys, until a mouse
// button (on its release) or Escape. Leaves EscapePressed false.
void KeyHelp();

}  // namespace ui
