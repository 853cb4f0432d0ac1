// `LineEditor`: the only text input of VIQCFG. A panel with a prompt, one line of up to
// 255 characters edited with the keyboard through a sideways-scrolling window, and
// `KeyHelp` (ui/key_help.h) on F1.
#pragma once

#include <string>

#include "ui/line_edit_state.h"
#include "ui/save_under.h"

namespace ui {

inline constexpr size_t kPromptCapacity = 50;

// Opens the panel (x, y)-(x + width, y + 70) with `prompt` (first 50 characters) and the
// text `initial`; returns when Enter (result = the line) or Escape (result = "") was
// pressed. `initial` and `result` may be the same variable. The pointer is hidden while
// it runs; afterwards it is shown again, the fill is solid 11 and text style and
// justification are at rest. PointerState is left as it was unless the key help was used.
void LineEditor(int x, int y, int width, const std::string& prompt, const std::string& initial,
                std::string& result);

// One open LineEditor: its panel, the editing state and the screen under the panel.
// LineEditor is OpenLineEditor, LineEditorKey for each key read, CloseLineEditor; the
// pieces stand alone so that the screen can be looked at between two keys.
struct LineEditorPanel {
  int x = 0, y = 0, width = 0;
  std::string prompt;  // as shown (its first 50 characters)
  LineEditState state;
  SavedRectangle saved;
};

// Steps 1-10 of the opening: hides the pointer, discards the keys waiting in the buffer,
// saves the screen under the panel and draws it with prompt, text, cursor mark and mode
// line (insert mode from the keyboard's Insert state); says the prompt and the line
// (platform/machine/display.h), again after the key help.
LineEditorPanel OpenLineEditor(int x, int y, int width, const std::string& prompt,
                               const std::string& initial);
// Applies one key to the state and draws what it changed.
void LineEditorKey(LineEditorPanel& panel, EditKey key);
// Restores the screen under the panel, leaves fill solid 11, shows the pointer, leaves
// nothing said; returns the line (empty after Escape).
std::string CloseLineEditor(LineEditorPanel& panel);

}  // namespace ui
