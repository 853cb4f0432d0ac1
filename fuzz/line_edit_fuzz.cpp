// The line editor's key rules fed random key streams, on the editing state alone.
//
// Input: panel width, Insert state and initial text length from the first bytes, then the
// initial text, then keys. After every key:
//   - 1 <= F <= C <= N + 1, C <= L + 1 (C = L + 1 only with C = N + 1), L = F + V - 1,
//     N <= 255;
//   - text and cursor equal a plain model of what the keys mean (delete before, at and
//     from the cursor, insert or overwrite, cursor moves clipped to 1..N + 1, a character
//     that would make the line longer than 255 ignored);
//   - the window that the display steps leave on a model of the text line shows exactly
//     characters F to L that exist, no character drawn over another, and one cursor mark,
//     in the column of C; no step reaches outside columns 0 to V.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/machine/fonts.h"
#include "platform/machine/keyboard.h"
#include "ui/line_edit_state.h"

namespace {

namespace scan = platform::keyboard::scan;

constexpr int kEmpty = -1, kGarbage = -2;

bool BlankGlyph(uint8_t code) {
  const uint8_t* rows = platform::fonts::Glyph8x8(code);
  for (int r = 0; r < 8; ++r) {
    if (rows[r] != 0) return false;
  }
  return true;
}

// The text line of the panel: a character (or nothing) and a cursor mark per column,
// columns 0 to V (column V is the cell just right of the window).
struct TextLine {
  std::vector<int> cells;
  std::vector<bool> marks;

  explicit TextLine(int v) : cells(v + 1, kEmpty), marks(v + 1, false) {}

  void Draw(int column, uint8_t code) {
    if (BlankGlyph(code)) return;  // a blank glyph leaves the cell as it is
    int& cell = cells[column];
    cell = cell == kEmpty || cell == code ? code : kGarbage;
  }

  void Apply(const ui::DisplayStep& step, int v) {
    using Kind = ui::DisplayStep::Kind;
    switch (step.kind) {
      case Kind::Erase: {
        const int last = step.last_column == ui::DisplayStep::kRightEnd ? v : step.last_column;
        fuzz::Check(step.column >= 0 && step.column <= v, "an erase starts inside columns 0..V");
        fuzz::Check(last <= v, "an erase ends inside columns 0..V");
        for (int c = step.column; c <= last; ++c) {
          if (step.band != ui::Band::Cursor) cells[c] = kEmpty;
          if (step.band != ui::Band::Text) marks[c] = false;
        }
        break;
      }
      case Kind::Text:
        fuzz::Check(step.column >= 0 && step.column + static_cast<int>(step.text.size()) <= v,
                    "drawn text stays inside the window");
        for (size_t i = 0; i < step.text.size(); ++i) {
          Draw(step.column + static_cast<int>(i), static_cast<uint8_t>(step.text[i]));
        }
        break;
      case Kind::Cursor:
        fuzz::Check(step.column >= 0 && step.column <= v, "the cursor mark inside columns 0..V");
        marks[step.column] = true;
        break;
      case Kind::ModeLine:
      case Kind::Help:  // the key help restores what it covered
        break;
    }
  }
};

// What the keys mean for the text and the cursor, without any window.
struct Model {
  std::string text;
  int cursor = 1;
  bool insert_mode = true;
  bool done = false;

  void Key(ui::EditKey key) {
    const int n = static_cast<int>(text.size());
    if (key.ascii == 0) {
      switch (key.scan) {
        case scan::kHome:
          cursor = 1;
          break;
        case scan::kEnd:
          cursor = n + 1;
          break;
        case scan::kLeft:
          cursor = std::max(1, cursor - 1);
          break;
        case scan::kRight:
          cursor = std::min(n + 1, cursor + 1);
          break;
        case scan::kIns:
          insert_mode = !insert_mode;
          break;
        case scan::kDel:
          if (cursor <= n) text.erase(cursor - 1, 1);
          break;
        case scan::kCtrlLeft:
          cursor = std::max(1, cursor - 10);
          break;
        case scan::kCtrlRight:
          cursor = std::min(n + 1, cursor + 10);
          break;
        case scan::kCtrlEnd:
          text.resize(cursor - 1);
          break;
        default:
          break;
      }
      return;
    }
    const char ch = static_cast<char>(key.ascii);
    if (key.ascii == 27) {
      text.clear();
      done = true;
    } else if (key.ascii == 13) {
      done = true;
    } else if (key.ascii == 8) {
      if (cursor > 1) text.erase(--cursor - 1, 1);
    } else if (cursor == n + 1 || insert_mode) {
      if (n == 255) return;
      text.insert(text.begin() + (cursor++ - 1), ch);
    } else {
      text[cursor++ - 1] = ch;
    }
  }
};

void CheckState(const ui::LineEditState& s, const Model& model, const TextLine& line) {
  const int n = static_cast<int>(s.text.size());
  fuzz::Check(n <= 255, "N <= 255");
  fuzz::Check(1 <= s.F && s.F <= s.C && s.C <= n + 1, "1 <= F <= C <= N + 1");
  fuzz::Check(s.C <= s.L + 1, "C <= L + 1");
  fuzz::Check(s.C != s.L + 1 || s.C == n + 1, "C = L + 1 only with C = N + 1");
  fuzz::CheckEqual(s.F + s.V - 1, s.L, "L = F + V - 1");
  fuzz::CheckEqual(model.text, s.text, "the text after the key");
  fuzz::CheckEqual(model.cursor, s.C, "the cursor after the key");
  fuzz::Check(model.insert_mode == s.insert_mode, "the insert mode after the key");
  for (int column = 0; column <= s.V; ++column) {
    const int position = s.F + column;
    int expected = kEmpty;
    if (column < s.V && position <= n) {
      const uint8_t code = static_cast<uint8_t>(s.text[position - 1]);
      if (!BlankGlyph(code)) expected = code;
    }
    fuzz::CheckEqual(expected, line.cells[column], "the character shown in a column");
    fuzz::Check(line.marks[column] == (column == s.C - s.F), "one cursor mark, under C");
  }
}

ui::EditKey NextKey(fuzz::Input& input) {
  static constexpr uint8_t kExtended[] = {
      scan::kHome,     scan::kEnd,       scan::kLeft,    scan::kRight, scan::kIns, scan::kDel,
      scan::kCtrlLeft, scan::kCtrlRight, scan::kCtrlEnd, scan::kF1,    scan::kUp,  scan::kPgDn};
  const uint8_t choice = input.Byte();
  if (choice < 96) return {0, kExtended[choice % sizeof kExtended]};
  if (choice < 112) return {8, 0};                 // Backspace, often
  if (choice < 116) return {0, input.Byte()};      // any extended key
  return {static_cast<uint8_t>(input.Byte()), 0};  // any character code, 8, 13, 27 too
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  // Widths from 36 (one column) to 547; the editor's callers use 300 to 500.
  const int width = 36 + (input.Byte() | (input.Byte() << 8)) % 512;
  const bool insert_mode = input.Byte() & 1;
  const std::string initial = input.Bytes(input.Byte() + input.Byte());

  ui::LineEditState state = ui::OpenLineEdit(initial, width, insert_mode);
  fuzz::CheckEqual(ui::WindowColumns(width), state.V, "V");
  Model model{initial.substr(0, 255), 1, insert_mode, false};
  TextLine line(state.V);
  // The opening draws characters 1 to V and the cursor mark in column 0.
  line.Apply({ui::DisplayStep::Kind::Text, ui::Band::Full, 0, 0, ui::Positions(state, 1, state.V)},
             state.V);
  line.Apply({ui::DisplayStep::Kind::Cursor, ui::Band::Full, 0, 0, {}}, state.V);
  CheckState(state, model, line);

  // VIQ_FUZZ_TRACE set: every key and the state after it on standard error, to read a
  // failing input.
  const bool trace = std::getenv("VIQ_FUZZ_TRACE") != nullptr;
  if (trace) {
    std::fprintf(stderr, "V=%d N=%zu insert=%d\n", state.V, state.text.size(), insert_mode);
  }
  while (!input.Empty() && !state.done) {
    const ui::EditKey key = NextKey(input);
    if (trace) {
      std::fprintf(stderr, "key %d/%d  before C=%u F=%u L=%u N=%zu\n", key.ascii, key.scan, state.C,
                   state.F, state.L, state.text.size());
    }
    for (const ui::DisplayStep& step : ui::ApplyKey(state, key)) line.Apply(step, state.V);
    model.Key(key);
    fuzz::Check(state.done == model.done, "Enter and Escape end the editing");
    if (state.done) {
      fuzz::CheckEqual(model.text, state.text, "the result");
      fuzz::Check(state.text.size() <= 255, "the result holds at most 255 characters");
      break;
    }
    CheckState(state, model, line);
  }
  return 0;
}
