// The key rules of the line editor.
//
// N is the length before the key; "col(C)" is the window column of C, C - F. "C,F,L -1"
// means the three move together, so L = F + V - 1 holds throughout.
//
// clang-format off
//  key        | condition          | state change             | display steps
//  -----------+--------------------+--------------------------+--------------------------------
//  Escape     |                    | text := "", C,F := 1,    |
//             |                    |   done                   |
//  Enter      |                    | done                     |
//  Backspace  | F > 1              | C,F,L -1; delete at C    | erase Text col 0..col(C)-1;
//             |                    |                          |   draw F..C-1 at col 0
//             | C = 1              | -                        |
//             | else               | C -1; delete at C        | erase Full from C; draw C..L;
//             |                    |                          |   cursor
//  Home       | F > 1              | C := 1; F := 1, L := V   | hide cursor; erase Full line;
//             |                    |                          |   window; cursor
//             | else               | C := 1                   | hide cursor; cursor
//  End        | N > V              | F := N-V+2, C,L := N+1   | erase Full line; draw F..N;
//             |                    |                          |   cursor
//             | else               | C := N+1                 | hide cursor; cursor
//  Left       | C <> F             | C -1                     | hide cursor; cursor
//             | C = 1              | -                        |
//             | else               | C,F,L -1                 | erase Text line; window
//  Right      | C = N+1            | -                        |
//             | C <> L             | C +1                     | hide cursor; cursor
//             | else               | C,F,L +1                 | erase Text line; window
//  Ins        |                    | insert mode toggled      | mode line
//  Del        |                    | delete at C (if C <= N)  | erase Text from C; draw C..L
//  Ctrl-Left  | F > 10             | C,F,L -10                | erase Text line; window
//             | F = 1              | C := max(C-10, 1)        | hide cursor; cursor
//             | else               | F := 1, L := V;          | erase Full line; window;
//             |                    |   C := max(C-10, 1)      |   cursor
//  Ctrl-Right | T = min(C+10, N+1) |                          |
//             | N <= V             | C := T                   | hide cursor; cursor
//             | C+10 <= L          | C := T                   | hide cursor; cursor
//             | N+1-L >= 10        | C,F,L +10                | erase Text line; window
//             | else               | C := T; F += N+1-L,      | erase Full line; window;
//             |                    |   L := N+1               |   cursor
//  Ctrl-End   |                    | delete C..N              | erase Text from C
//  F1         |                    | -                        | key help
//  other ext. |                    | -                        |
//  character  | C = N+1, C < L     | append; C +1             | erase cell; draw ch; cursor
//             | C = N+1, else      | append; C,F,L +1         | erase Full line; window; cursor
//             | insert, C < L      | insert at C; C +1        | erase Full from C; draw C..L;
//             |                    |                          |   cursor
//             | insert, C = L      | insert at C; C,F,L +1    | erase Full line; window; cursor
//             | overwrite, C < L   | replace at C; C +1       | erase cell; draw ch; cursor
//             | overwrite, C = L   | replace at C; C,F,L +1   | erase Full line; window; cursor
// clang-format on
//
// The 255-character cap: a character that would make the line longer than 255 is
// ignored, whether it would be appended or inserted: nothing changes, nothing is drawn.
// Making room for an insert by dropping the last character of a full line would lose
// text that the user cannot even see, far right of the window; so a full line takes no
// insert either. Overwriting inside a full line does not lengthen it and works as usual.
#include "ui/line_edit_state.h"

#include <algorithm>

#include "platform/machine/keyboard.h"

namespace ui {

namespace scan = platform::keyboard::scan;

namespace {

constexpr uint8_t kBackspace = 8, kEnter = 13, kEscape = 27;
constexpr int kCtrlStep = 10;

// Collects the display steps of one key; columns are taken from the state as it stands
// when a step is added.
class Steps {
 public:
  explicit Steps(const LineEditState& state) : s_(state) {}

  int Column(int position) const { return position - s_.F; }
  void Erase(Band band, int first_column, int last_column) {
    Add({DisplayStep::Kind::Erase, band, first_column, last_column, {}});
  }
  void EraseFromC(Band band) { Erase(band, Column(s_.C), DisplayStep::kRightEnd); }
  void EraseLine(Band band) { Erase(band, 0, DisplayStep::kRightEnd); }
  void EraseCellOfC() { Erase(Band::Full, Column(s_.C), Column(s_.C)); }
  void HideCursor() { Erase(Band::Cursor, Column(s_.C), Column(s_.C)); }
  void ShowCursor() { Add({DisplayStep::Kind::Cursor, Band::Full, Column(s_.C), 0, {}}); }
  // Positions first..last (those that exist), drawn from the column of `first`.
  void Draw(int first, int last) {
    Add({DisplayStep::Kind::Text, Band::Full, Column(first), 0, Positions(s_, first, last)});
  }
  void DrawChar(uint8_t ch) {
    Add({DisplayStep::Kind::Text, Band::Full, Column(s_.C), 0, std::string(1, char(ch))});
  }
  void ShowWindow() { Draw(s_.F, s_.L); }
  void ModeLine() { Add({DisplayStep::Kind::ModeLine, Band::Full, 0, 0, {}}); }
  void Help() { Add({DisplayStep::Kind::Help, Band::Full, 0, 0, {}}); }

  std::vector<DisplayStep> Take() { return std::move(list_); }

 private:
  void Add(DisplayStep step) { list_.push_back(std::move(step)); }
  const LineEditState& s_;
  std::vector<DisplayStep> list_;
};

int Length(const LineEditState& s) {
  return static_cast<int>(s.text.size());
}

// C, F and L move together.
void Shift(LineEditState& s, int by) {
  s.C = static_cast<uint16_t>(s.C + by);
  s.F = static_cast<uint16_t>(s.F + by);
  s.L = static_cast<uint16_t>(s.L + by);
}

void Backspace(LineEditState& s, Steps& out) {
  if (s.F > 1) {
    Shift(s, -1);
    s.text.erase(s.C - 1, 1);
    // The window moves left under the cursor: the mark and the characters from the
    // cursor on stay where they are; only the part left of the cursor is drawn anew.
    if (s.C > s.F) out.Erase(Band::Text, 0, out.Column(s.C) - 1);
    out.Draw(s.F, s.C - 1);
  } else if (s.C == 1) {
    return;
  } else {
    --s.C;
    s.text.erase(s.C - 1, 1);
    out.EraseFromC(Band::Full);
    out.Draw(s.C, s.L);
    out.ShowCursor();
  }
}

void Home(LineEditState& s, Steps& out) {
  out.HideCursor();
  s.C = 1;
  if (s.F > 1) {
    s.F = 1;
    s.L = static_cast<uint16_t>(s.V);
    out.EraseLine(Band::Full);
    out.ShowWindow();
  }
  out.ShowCursor();
}

void End(LineEditState& s, Steps& out) {
  const int n = Length(s);
  if (n > s.V) {
    out.EraseLine(Band::Full);
    s.F = static_cast<uint16_t>(n - s.V + 2);
    s.C = s.L = static_cast<uint16_t>(n + 1);
    out.Draw(s.F, n);
    out.ShowCursor();
  } else {
    out.HideCursor();
    s.C = static_cast<uint16_t>(n + 1);
    out.ShowCursor();
  }
}

void Left(LineEditState& s, Steps& out) {
  if (s.C != s.F) {
    out.HideCursor();
    --s.C;
    out.ShowCursor();
  } else if (s.C == 1) {
    return;
  } else {
    Shift(s, -1);
    out.EraseLine(Band::Text);
    out.ShowWindow();
  }
}

void Right(LineEditState& s, Steps& out) {
  if (s.C == Length(s) + 1) return;
  if (s.C != s.L) {
    out.HideCursor();
    ++s.C;
    out.ShowCursor();
  } else {
    Shift(s, 1);
    out.EraseLine(Band::Text);
    out.ShowWindow();
  }
}

void Delete(LineEditState& s, Steps& out) {
  if (s.C <= Length(s)) s.text.erase(s.C - 1, 1);
  out.EraseFromC(Band::Text);
  out.Draw(s.C, s.L);
}

uint16_t TenLeft(uint16_t c) {
  return c <= kCtrlStep ? 1 : static_cast<uint16_t>(c - kCtrlStep);
}

void CtrlLeft(LineEditState& s, Steps& out) {
  if (s.F > kCtrlStep) {
    // With the cursor just right of the window after the last character, moving cursor
    // and window together would leave it right of the window with text after it, and
    // every Right would then walk it further out over the panel's frame. The window then
    // moves one place less, so that the cursor comes to stand in its last column.
    const bool right_of_window = s.C == s.L + 1;
    if (right_of_window) out.HideCursor();
    Shift(s, -kCtrlStep);
    if (right_of_window) {
      s.F = static_cast<uint16_t>(s.F + 1);
      s.L = static_cast<uint16_t>(s.L + 1);
    }
    out.EraseLine(Band::Text);
    out.ShowWindow();
    if (right_of_window) out.ShowCursor();
  } else if (s.F == 1) {
    out.HideCursor();
    s.C = TenLeft(s.C);
    out.ShowCursor();
  } else {
    out.EraseLine(Band::Full);
    s.F = 1;
    s.L = static_cast<uint16_t>(s.V);
    s.C = TenLeft(s.C);
    out.ShowWindow();
    out.ShowCursor();
  }
}

void CtrlRight(LineEditState& s, Steps& out) {
  const int n = Length(s);
  const int c = s.C, l = s.L;
  const uint16_t target = static_cast<uint16_t>(std::min(c + kCtrlStep, n + 1));
  if (n <= s.V || c + kCtrlStep <= l) {
    out.HideCursor();
    s.C = target;
    out.ShowCursor();
  } else if (n + 1 - l >= kCtrlStep) {
    Shift(s, kCtrlStep);
    out.EraseLine(Band::Text);
    out.ShowWindow();
  } else {
    // The window's last column comes to hold the place after the last character; after
    // deleting, L may lie beyond it and the window moves left.
    s.C = target;
    out.EraseLine(Band::Full);
    s.F = static_cast<uint16_t>(s.F + (n + 1 - l));
    s.L = static_cast<uint16_t>(n + 1);
    out.ShowWindow();
    out.ShowCursor();
  }
}

void CtrlEnd(LineEditState& s, Steps& out) {
  s.text.resize(s.C - 1);
  out.EraseFromC(Band::Text);
}

void Character(LineEditState& s, uint8_t ch, Steps& out) {
  const int n = Length(s);
  const bool at_end = s.C == n + 1;
  const bool lengthens = at_end || s.insert_mode;
  if (lengthens && s.text.size() >= kLineCapacity) return;

  if (at_end) {
    s.text.push_back(static_cast<char>(ch));
  } else if (s.insert_mode) {
    s.text.insert(s.text.begin() + (s.C - 1), static_cast<char>(ch));
  } else {
    s.text[s.C - 1] = static_cast<char>(ch);
  }

  if (s.C < s.L) {
    if (!at_end && s.insert_mode) {
      out.EraseFromC(Band::Full);
      out.Draw(s.C, s.L);
    } else {
      out.EraseCellOfC();
      out.DrawChar(ch);
    }
    ++s.C;
    out.ShowCursor();
  } else {
    // At the window's last column (or just right of it, after End on a line that fills
    // the window exactly) the window scrolls by one and the mark keeps its place.
    out.EraseLine(Band::Full);
    Shift(s, 1);
    out.ShowWindow();
    out.ShowCursor();
  }
}

}  // namespace

int WindowColumns(int width) {
  return (width - 28) / 8;
}

LineEditState OpenLineEdit(const std::string& initial, int width, bool insert_mode) {
  LineEditState s;
  s.text = initial.substr(0, kLineCapacity);
  s.V = WindowColumns(width);
  s.C = 1;
  s.F = 1;
  s.L = static_cast<uint16_t>(s.V);
  s.insert_mode = insert_mode;
  return s;
}

std::string Positions(const LineEditState& state, int first, int last) {
  const int n = Length(state);
  first = std::max(first, 1);
  last = std::min(last, n);
  if (first > last) return {};
  return state.text.substr(first - 1, last - first + 1);
}

std::vector<DisplayStep> ApplyKey(LineEditState& s, EditKey key) {
  Steps out(s);
  if (key.ascii != 0) {
    switch (key.ascii) {
      case kEscape:
        s.text.clear();
        s.C = s.F = 1;  // nothing more is drawn; the state stays a sound one
        s.L = static_cast<uint16_t>(s.V);
        s.done = true;
        break;
      case kEnter:
        s.done = true;
        break;
      case kBackspace:
        Backspace(s, out);
        break;
      default:
        Character(s, key.ascii, out);
        break;
    }
    return out.Take();
  }
  switch (key.scan) {
    case scan::kHome:
      Home(s, out);
      break;
    case scan::kEnd:
      End(s, out);
      break;
    case scan::kLeft:
      Left(s, out);
      break;
    case scan::kRight:
      Right(s, out);
      break;
    case scan::kIns:
      s.insert_mode = !s.insert_mode;
      out.ModeLine();
      break;
    case scan::kDel:
      Delete(s, out);
      break;
    case scan::kCtrlLeft:
      CtrlLeft(s, out);
      break;
    case scan::kCtrlRight:
      CtrlRight(s, out);
      break;
    case scan::kCtrlEnd:
      CtrlEnd(s, out);
      break;
    case scan::kF1:
      out.Help();
      break;
    default:
      break;  // any other extended key is ignored
  }
  return out.Take();
}

}  // namespace ui
