// The line editor's key rules on the editing state alone, with its invariants after every
// key, and a shadow of the window that carries out the display steps, so that a step
// that leaves a stale character or cursor mark behind shows.
#include "ui/line_edit_state.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "line_edit_keys.h"

namespace {

using ui::Band;
using ui::DisplayStep;
using ui::EditKey;
using ui::LineEditState;

// "" when the invariants hold, else which one is broken.
std::string BrokenInvariant(const LineEditState& s) {
  // The size is turned into an int so that all comparisons are signed. Positions count from 1, and
  // N + 1 is the place just after the last character.
  const int n = static_cast<int>(s.text.size()), c = s.C, f = s.F, l = s.L;
  std::ostringstream state;
  state << " (C " << c << ", F " << f << ", L " << l << ", N " << n << ", V " << s.V << ")";
  if (n > 255) return "expected N <= 255" + state.str();
  if (!(1 <= f && f <= c && c <= n + 1)) return "expected 1 <= F <= C <= N + 1" + state.str();
  if (c > l + 1) return "expected C <= L + 1" + state.str();
  // The cursor may stand just right of the window only after the last character. With exactly 34
  // characters in 34 columns, End gives C 35 and L 34; the same C and L in a longer text would
  // hide the character under the cursor.
  if (c == l + 1 && c != n + 1) return "expected C = L + 1 only at N + 1" + state.str();
  // L follows from F and V alone, not from the text: "abc" in 34 columns still has L 34.
  if (l != f + s.V - 1) return "expected L = F + V - 1" + state.str();
  return "";
}

// The window as the display steps leave it: a character (or nothing) in each column
// 0..V, and where the cursor marks stand.
class ShadowWindow {
 public:
  // Needs a state fresh from `OpenLineEdit`, where F and C are both 1: hence text from position 1
  // and the one mark in column 0. There are V + 1 columns because the cursor can stand one past
  // the last character column.
  explicit ShadowWindow(const LineEditState& opened)
      : chars_(opened.V + 1, '\0'), marks_(opened.V + 1, false) {
    Draw(0, ui::Positions(opened, 1, opened.V));
    marks_[0] = true;
  }

  // Carries out the steps of one key; "" or what went wrong.
  std::string Carry(const std::vector<DisplayStep>& steps) {
    for (const DisplayStep& step : steps) {
      std::string problem;
      switch (step.kind) {
        case DisplayStep::Kind::Erase: {
          const int last = step.last_column == DisplayStep::kRightEnd
                               ? static_cast<int>(chars_.size()) - 1
                               : step.last_column;
          // A start of last + 1 is allowed and erases nothing.
          if (step.column < 0 || step.column > last + 1 || last >= int(chars_.size())) {
            return "erase of columns " + std::to_string(step.column) + ".." + std::to_string(last) +
                   " outside the text area";
          }
          for (int k = step.column; k <= last; ++k) {
            // The text and the cursor marks are erased separately: a step for one band leaves the
            // other standing, and any other band clears both.
            if (step.band != Band::Cursor) chars_[k] = '\0';
            if (step.band != Band::Text) marks_[k] = false;
          }
          break;
        }
        case DisplayStep::Kind::Text:
          problem = Draw(step.column, step.text);
          break;
        case DisplayStep::Kind::Cursor:
          if (step.column < 0 || step.column >= int(marks_.size())) {
            return "cursor mark in column " + std::to_string(step.column);
          }
          marks_[step.column] = true;
          break;
        // The shadow holds only characters and marks, so these steps leave it as it is.
        case DisplayStep::Kind::ModeLine:
        case DisplayStep::Kind::Help:
          break;
      }
      if (!problem.empty()) return problem;
    }
    return "";
  }

  // "" when the window shows positions F..L and one mark under C, else the difference.
  std::string Differs(const LineEditState& s) const {
    for (int k = 0; k < int(chars_.size()); ++k) {
      const int position = s.F + k;
      // Column k shows position F + k, which is text[F + k - 1]: with F 8, column 0 shows text[7].
      // Column V and the columns past the end of the text must be empty.
      const char want = (k < s.V && position <= int(s.text.size())) ? s.text[position - 1] : '\0';
      // An empty column and a blank look the same on the screen, so they count as equal.
      if (Blank(chars_[k]) != Blank(want) || (!Blank(want) && chars_[k] != want)) {
        return "column " + std::to_string(k) + ": expected '" + Shown(want) + "', got '" +
               Shown(chars_[k]) + "'";
      }
      // Every column is checked, so an old mark left standing fails as much as a missing one. With
      // C 41 and F 8 the only mark belongs in column 33.
      const bool mark = k == s.C - s.F;
      if (marks_[k] != mark) {
        return "column " + std::to_string(k) + ": expected " + (mark ? "a" : "no") + " cursor mark";
      }
    }
    return "";
  }

 private:
  static bool Blank(char ch) { return ch == '\0' || ch == ' '; }
  static std::string Shown(char ch) { return Blank(ch) ? " " : std::string(1, ch); }

  // Characters are drawn without a background: drawing over another character mixes
  // the two, which the editor must never do.
  std::string Draw(int column, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      const int k = column + static_cast<int>(i);
      // Column V is for the cursor mark alone; characters end at V - 1.
      if (k < 0 || k >= int(chars_.size()) - 1) {
        return "character drawn in column " + std::to_string(k) + ", outside the window";
      }
      // Drawing the same character again changes nothing, so that is allowed.
      if (!Blank(chars_[k]) && !Blank(text[i]) && chars_[k] != text[i]) {
        return "'" + std::string(1, text[i]) + "' drawn over '" + chars_[k] + "' in column " +
               std::to_string(k);
      }
      // A blank has no pixels and leaves the old character standing. If a step draws a blank
      // without erasing first, `Differs` finds the stale character.
      if (!Blank(text[i])) chars_[k] = text[i];
    }
    return "";
  }

  std::vector<char> chars_;
  std::vector<bool> marks_;
};

// Applies `keys`, checking the invariants and the shadow window after each one.
void ApplyAll(LineEditState& s, const std::vector<EditKey>& keys) {
  ShadowWindow window(s);
  ASSERT_EQ(BrokenInvariant(s), "") << "at the opening";
  for (size_t i = 0; i < keys.size(); ++i) {
    // `ApplyKey` changes the state and returns the steps that should bring the window in line with
    // it. The invariants come first, because `Differs` indexes the text by F.
    const std::vector<DisplayStep> steps = ui::ApplyKey(s, keys[i]);
    ASSERT_EQ(BrokenInvariant(s), "") << "after key " << i;
    ASSERT_EQ(window.Carry(steps), "") << "after key " << i;
    // After "xy" and Escape on "abc" the state holds an empty text, while the shadow still shows
    // "xyabc"; comparing them would fail.
    if (s.done) continue;  // the panel closes: nothing more is drawn
    ASSERT_EQ(window.Differs(s), "") << "after key " << i;
  }
}

// A width of 300 gives the 34 columns that all rows of `KeySequences` count with. A width of 36
// leaves a single column, the tightest window the random streams use.
TEST(LineEditState, WindowColumnsFollowThePanelWidth) {
  const int cases[][2] = {{300, 34}, {350, 40}, {500, 59}, {36, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ui::WindowColumns(c[0]), c[1]) << "width " << c[0];
  }
}

struct KeyCase {
  const char* name;
  int width;
  std::string initial;
  bool insert;
  std::string keys;
  std::string text;  // expected afterwards
  int C, F, L;
  bool done = false;
};

TEST(LineEditState, KeySequences) {
  // With 34 columns, each of these is longer than the window and has to scroll.
  const std::string t40 = Letters(40), t57 = Letters(57), t60 = Letters(60);
  // L is always F + 33 in these rows. End on 40 characters puts both C and L at 41, so F is 8. On
  // exactly 34 characters End does not scroll and C is 35, yet typing the 34th character does,
  // giving F 2. In the mended row, End and eleven letters give C 46, F 12; Ctrl-Left takes ten off
  // both, and C 36 would lie past L 35 in mid-text, so F becomes 3. Right then scrolls to C 37, F
  // 4.
  const KeyCase cases[] = {
      // Opening and leaving.
      {"opening with a text longer than the window", 300, t40, true, "", t40, 1, 1, 34},
      {"End on a text longer than the window", 300, t40, true, "{end}", t40, 41, 8, 41},
      {"Escape returns the empty text", 300, "abc", true, "xy{esc}", "", 1, 1, 34, true},
      {"Enter returns the text", 300, "abc", true, "{end}d{enter}", "abcd", 5, 1, 34, true},
      {"Enter on an empty line", 300, "", true, "{enter}", "", 1, 1, 34, true},
      {"the initial text is cut to 255", 300, Letters(300), true, "{end}", Letters(255), 256, 223,
       256},
      // Nothing to do at the ends.
      {"Backspace at 1 of an unscrolled line", 300, "abc", true, "{bs}", "abc", 1, 1, 34},
      {"Left at 1", 300, "abc", true, "{left}", "abc", 1, 1, 34},
      {"Right at N + 1", 300, "abc", true, "{end}{right}", "abc", 4, 1, 34},
      {"Del at N + 1", 300, "abc", true, "{end}{del}", "abc", 4, 1, 34},
      // Typing.
      {"typing fills V - 1 columns", 300, "", true, Letters(33), Letters(33), 34, 1, 34},
      {"the V-th character scrolls by one", 300, "", true, Letters(34), Letters(34), 35, 2, 35},
      {"typing after End on exactly V characters", 300, Letters(34), true, "{end}x",
       Letters(34) + "x", 36, 2, 35},
      {"insert inside", 300, "abc", true, "{right}X", "aXbc", 3, 1, 34},
      {"overwrite inside", 300, "abc", false, "{right}X", "aXc", 3, 1, 34},
      {"overwrite at the last column scrolls", 300, t40, false, Repeat("{right}", 33) + "#",
       t40.substr(0, 33) + "#" + t40.substr(34), 35, 2, 35},
      {"insert at the last column scrolls", 300, t40, true, Repeat("{right}", 33) + "#",
       t40.substr(0, 33) + "#" + t40.substr(33), 35, 2, 35},
      {"control codes are typed like letters", 300, "", true, "\x01\x7f\xff", "\x01\x7f\xff", 4, 1,
       34},
      {"Ins toggles the mode", 300, "abc", true, "{ins}X{ins}Y", "XYbc", 3, 1, 34},
      {"other extended keys are ignored", 300, "abc", true, "{up}{f10}", "abc", 1, 1, 34},
      {"F1 changes nothing", 300, "abc", true, "{right}{f1}", "abc", 2, 1, 34},
      // Deleting.
      {"Backspace inside", 300, "abcd", true, "{right}{right}{bs}", "acd", 2, 1, 34},
      {"Backspace in a scrolled window", 300, t40, true, "{end}{bs}", t40.substr(0, 39), 40, 7, 40},
      {"Del inside", 300, "abcd", true, "{right}{del}", "acd", 2, 1, 34},
      {"Ctrl-End", 300, "abcdef", true, "{right}{right}{ctrl-end}", "ab", 3, 1, 34},
      // Moving.
      {"Home from a scrolled window", 300, t40, true, "{end}{home}", t40, 1, 1, 34},
      {"End on a short text", 300, "abc", true, "{end}", "abc", 4, 1, 34},
      {"End on exactly V characters", 300, Letters(34), true, "{end}", Letters(34), 35, 1, 34},
      {"Right at the last column scrolls", 300, t40, true, Repeat("{right}", 34), t40, 35, 2, 35},
      {"Left at the first column scrolls", 300, t40, true, "{end}" + Repeat("{left}", 34), t40, 7,
       7, 40},
      {"Ctrl-Left from 7 of an unscrolled line", 300, t40, true,
       Repeat("{right}", 6) + "{ctrl-left}", t40, 1, 1, 34},
      {"Ctrl-Left from a window at 25", 300, t57, true, "{end}{ctrl-left}", t57, 48, 15, 48},
      {"Ctrl-Left from a window at 2..10", 300, t40, true, "{end}{ctrl-left}", t40, 31, 1, 34},
      // Mended: the cursor just right of the window comes into its last column.
      {"Ctrl-Left from just right of a window at 12", 300, Letters(34), true,
       "{end}bbbbbbbbbbb{ctrl-left}{right}", Letters(34) + "bbbbbbbbbbb", 37, 4, 37},
      {"Ctrl-Right inside the window", 300, t40, true, "{ctrl-right}", t40, 11, 1, 34},
      {"Ctrl-Right on a text that fits", 300, "abcdef", true, "{ctrl-right}", "abcdef", 7, 1, 34},
      {"Ctrl-Right at N + 1", 300, t40, true, "{end}{ctrl-right}", t40, 41, 8, 41},
      {"Ctrl-Right scrolls by ten", 300, t60, true, Repeat("{right}", 29) + "{ctrl-right}", t60, 40,
       11, 44},
      {"Ctrl-Right ends the window at N + 1", 300, t40, true,
       Repeat("{right}", 29) + "{ctrl-right}", t40, 40, 8, 41},
      {"Ctrl-Right after deleting moves the window left", 300, t60, true,
       "{end}" + Repeat("{left}", 5) + "{ctrl-end}{ctrl-right}", t60.substr(0, 55), 56, 23, 56},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    LineEditState s = ui::OpenLineEdit(c.initial, c.width, c.insert);
    // Checks the invariants and the shadow after each key; the lines below look only at the final
    // state.
    ApplyAll(s, Keys(c.keys));
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.C, c.C) << "cursor";
    // Ctrl-Right moves the window by ten at most, and not past N + 1. From C 30 in 60 characters,
    // F goes from 1 to 11. In 40 characters the window may end at 41, so F is 8. After Ctrl-End
    // has cut 60 characters to 55, L falls from 61 to 56 and F from 28 to 23, though the cursor
    // stays.
    EXPECT_EQ(s.F, c.F) << "window start";
    EXPECT_EQ(s.L, c.L) << "window end";
    EXPECT_EQ(s.done, c.done);
  }
}

TEST(LineEditState, AFullLineTakesNoMoreCharacters) {
  struct Case {
    const char* name;
    bool insert;
    std::string keys;
    std::string text;
  };
  const std::string full = Letters(255);
  // Only growth is refused. Overwriting replaces a character while the cursor is on one; at N + 1
  // it would append, so it is refused there as well. The text alone is compared, since the cursor
  // and window are covered by the invariants.
  const Case cases[] = {
      {"appending at the end", true, "{end}x", full},
      {"appending in overwrite mode", false, "{end}x", full},
      {"inserting at the start", true, "x", full},
      {"inserting in the middle", true, Repeat("{right}", 100) + "x", full},
      {"overwriting replaces", false, "x", "x" + full.substr(1)},
      {"room again after a delete", true, "{del}x", "x" + full.substr(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineEditState s = ui::OpenLineEdit(full, 300, c.insert);
    ApplyAll(s, Keys(c.keys));
    EXPECT_EQ(s.text, c.text);
  }
  // The step across the limit: x makes 255 characters and moves C to 256, then y must change
  // neither the text nor the cursor.
  LineEditState s = ui::OpenLineEdit(Letters(254), 300, true);
  ApplyAll(s, Keys("{end}xy"));
  EXPECT_EQ(s.text, Letters(254) + "x") << "expected the 255th character taken, the 256th not";
  EXPECT_EQ(s.C, 256);
}

TEST(LineEditState, RandomKeyStreamsKeepTheInvariants) {
  // Escape and Enter are left out: either one ends the editing, and `ApplyAll` no longer compares
  // the window once `done` is set.
  const std::vector<EditKey> special =
      Keys("{bs}{home}{end}{left}{right}{ins}{del}{ctrl-left}{ctrl-right}{ctrl-end}{f1}{up}");
  std::mt19937 random(20261221);  // fixed: a failure can be replayed
  const int widths[] = {36, 60, 300, 350, 500};
  for (int round = 0; round < 200; ++round) {
    // Five widths against two modes: in ten rounds every width is met in both insert and overwrite
    // mode.
    const int width = widths[round % 5];
    const int length = std::uniform_int_distribution<int>(0, 255)(random);
    LineEditState s = ui::OpenLineEdit(Letters(length), width, round % 2 == 0);
    std::vector<EditKey> keys;
    for (int i = 0; i < 400; ++i) {
      const int pick = std::uniform_int_distribution<int>(0, 99)(random);
      // 45 of the 100 picks type a letter. The other 55 are spread over the twelve special keys by
      // remainder, which reaches each of them at least four times.
      if (pick < 45) {
        keys.push_back({static_cast<uint8_t>('a' + pick % 26), 0});
      } else {
        keys.push_back(special[pick % special.size()]);
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ApplyAll(s, keys);
    // A failed ASSERT leaves only `ApplyAll`, not this test. Without the check, the remaining
    // rounds would run on and bury the first failure.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
