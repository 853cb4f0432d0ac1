/*
 * Tests a one-line text editor at two levels. Some tests open the panel themselves, pass single
 * keys to LineEditorKey and compare the pixels with the panel's own state, so a drawing that lags
 * behind the state shows up at the key that caused it. The others load a script and then call
 * LineEditor, which reads it until Enter or Escape; the script has to be loaded first, because the
 * call does not return before that.
 */
#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "line_edit_keys.h"
#include "screen_fixture.h"

namespace gfx = platform::graphics;
namespace kbd = platform::keyboard;

namespace {

class LineEditorTest : public ScreenTest {
 protected:
  // "" when the panel's text line shows what the state says: positions F..L in colour 1
  // on the panel colour, one cursor mark under C in the row y + 40, nothing else.
  static std::string LineShows(const ui::LineEditorPanel& p) {
    const ui::LineEditState& s = p.state;
    // There may be fewer than V + 1 characters from F on. Padding with spaces makes the remaining
    // cells count as blank, so a letter left over from a longer text is reported.
    std::string window = ui::Positions(s, s.F, s.L);
    window.resize(s.V + 1, ' ');
    const int left = p.x + 13, right = p.x + p.width - 6;
    std::string problem = TextCells(left, p.y + 30, window, 1, 8);
    if (problem.empty()) problem = Filled(left + 8 * (s.V + 1), p.y + 30, right, p.y + 42, 8);
    if (problem.empty()) problem = Filled(left, p.y + 38, right, p.y + 39, 8);
    if (problem.empty()) problem = Filled(left, p.y + 41, right, p.y + 42, 8);
    // The mark is placed relative to F, the first position shown: with F = 11 and C = 14 it starts
    // 24 pixels right of the first cell. With C = F the stretch before it is empty, which Filled
    // accepts.
    const int mark = left + 8 * (s.C - s.F);
    if (problem.empty()) problem = Filled(left, p.y + 40, mark - 1, p.y + 40, 8);
    if (problem.empty()) problem = Filled(mark, p.y + 40, mark + 7, p.y + 40, 1);
    if (problem.empty()) problem = Filled(mark + 8, p.y + 40, right, p.y + 40, 8);
    return problem;
  }

  // Types `keys` into an open editor, checking the screen after each key.
  static void TypeChecked(ui::LineEditorPanel& p, const std::string& keys) {
    const std::vector<ui::EditKey> list = Keys(keys);
    for (size_t i = 0; i < list.size(); ++i) {
      ui::LineEditorKey(p, list[i]);
      // A failed ASSERT leaves just this helper, not the test that called it, so the caller still
      // goes on to CloseLineEditor.
      ASSERT_EQ(LineShows(p), "") << "after key " << i << " of \"" << keys << "\"";
    }
  }
};

TEST_F(LineEditorTest, OpensWithPanelPromptTextCursorAndModeLine) {
  ui::LineEditorPanel p = ui::OpenLineEditor(50, 100, 300, "Extension", "abc");
  EXPECT_EQ(gfx::GetPixel(50, 100), 0) << "expected the panel's outline";
  EXPECT_EQ(gfx::GetPixel(350, 170), 0);
  EXPECT_EQ(gfx::GetPixel(200, 135), 8) << "expected the panel in colour 8";
  EXPECT_EQ(TextCells(63, 112, "Extension", 1, 8), "");
  EXPECT_EQ(LineShows(p), "");
  EXPECT_EQ(TextCells(63, 150, "Overwrite Mode", 0, 8), "") << "expected the Insert state off";
  EXPECT_EQ(platform::mouse::VisibilityCounter(), -1) << "expected the pointer hidden";

  ui::LineEditorKey(p, {0, kbd::scan::kIns});
  // Three spaces bring this to the 14 characters of "Overwrite Mode", so a tail of the longer text
  // left on the screen fails the check.
  EXPECT_EQ(TextCells(63, 150, "Insert Mode   ", 0, 8), "") << "expected the mode line anew";
  ui::LineEditorKey(p, {0, kbd::scan::kIns});
  EXPECT_EQ(TextCells(63, 150, "Overwrite Mode", 0, 8), "");
  ui::CloseLineEditor(p);
}

TEST_F(LineEditorTest, PromptKeepsItsFirstFiftyCharacters) {
  const std::string prompt = Letters(60);
  ui::LineEditorPanel p = ui::OpenLineEditor(20, 100, 500, prompt, "");
  EXPECT_EQ(TextCells(33, 112, prompt.substr(0, 50) + "  ", 1, 8), "");
  ui::CloseLineEditor(p);
}

TEST_F(LineEditorTest, TheScreenFollowsEveryKey) {
  struct Case {
    int width;
    std::string initial;
    std::string keys;
  };
  // The first case presses right five times more than left, so the last presses come with the
  // cursor already at the end. The last case starts from 255 characters, a line that has no room
  // for an inserted key.
  const Case cases[] = {
      {300, Letters(40), "{end}{home}{end}" + Repeat("{left}", 35) + Repeat("{right}", 40)},
      {300, "", Letters(36) + Repeat("{bs}", 5) + "{home}{del}{del}{ctrl-end}"},
      {300, Letters(34), "{end}xy{ins}{home}AB{end}{bs}"},
      {500, Letters(70), Repeat("{ctrl-right}", 8) + Repeat("{ctrl-left}", 8)},
      {300, Letters(60), "{end}{left}{left}{left}{left}{left}{ctrl-end}{ctrl-right}{bs}"},
      {350, Letters(255), "{end}q{ins}q{home}q{ctrl-right}{ctrl-right}{ctrl-right}{ctrl-right}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width) + ", " + std::to_string(c.initial.size()) +
                 " characters");
    ui::LineEditorPanel p = ui::OpenLineEditor(60, 200, c.width, "Prompt", c.initial);
    ASSERT_EQ(LineShows(p), "") << "at the opening";
    TypeChecked(p, c.keys);
    ui::CloseLineEditor(p);
  }
}

TEST_F(LineEditorTest, AWide500PixelEditorShows59Characters) {
  ui::LineEditorPanel p = ui::OpenLineEditor(20, 100, 500, "Command", Letters(70));
  // Sixty cells of 8 pixels fit from x = 33: they end at 512, and LineShows checks up to 514. The
  // last cell stays blank here, so V is one less than the number of cells.
  EXPECT_EQ(p.state.V, 59);
  EXPECT_EQ(TextCells(33, 130, Letters(59) + " ", 1, 8), "");
  ui::CloseLineEditor(p);
}

TEST_F(LineEditorTest, RandomKeysOnScreen) {
  const std::vector<ui::EditKey> special =
      Keys("{bs}{home}{end}{left}{right}{ins}{del}{ctrl-left}{ctrl-right}{ctrl-end}");
  std::mt19937 random(7);  // fixed: a failure can be replayed
  for (int width : {300, 500}) {
    ui::LineEditorPanel p = ui::OpenLineEditor(10, 300, width, "Path", Letters(80));
    for (int i = 0; i < 600; ++i) {
      // Picks 0 to 39 type letters, with 26 to 39 wrapping round to A to N; the other 60 fall
      // evenly on the ten special keys. Pick 27 types B, and pick 45 gives special[5], the Insert
      // key, so a run can meet both states.
      const int pick = std::uniform_int_distribution<int>(0, 99)(random);
      const ui::EditKey key = pick < 40 ? ui::EditKey{static_cast<uint8_t>('A' + pick % 26), 0}
                                        : special[pick % special.size()];
      ui::LineEditorKey(p, key);
      ASSERT_EQ(LineShows(p), "") << "width " << width << ", key " << i;
    }
    ui::CloseLineEditor(p);
  }
}

TEST_F(LineEditorTest, ReturnsTheLineOrNothing) {
  struct Case {
    const char* name;
    std::string initial;
    bool insert_state;  // the keyboard's own Insert state at the opening
    std::string script;
    std::string result;
  };
  // Used with Insert state on, because in overwrite state the q typed at the start would replace
  // the first letter instead of being refused.
  const std::string full = Letters(255);
  const Case cases[] = {
      {"typed into an empty line", "", false, "type hello world\nkey enter\n", "hello world"},
      {"Enter on an empty line", "", false, "key enter\n", ""},
      {"Insert state off: overwrite", "abc", false, "type X\nkey enter\n", "Xbc"},
      {"Insert state on: insert", "abc", true, "type X\nkey enter\n", "Xabc"},
      {"Escape after editing", "abc", false, "type xyz\nkey esc\n", ""},
      {"a full line takes no more", full, true, "key end\ntype xyz\nkey home\ntype q\nkey enter\n",
       full},
      {"key help closed with Escape", "abc", false, "key f1\nkey esc\ntype Z\nkey enter\n", "Zbc"},
      {"key help closed with a click", "abc", false,
       "key f1\nmove 100 100\ndown\nidle 2\nup\nkey end\ntype Z\nkey enter\n", "abcZ"},
      {"mouse events are not read", "", false, "click 10 10\ntype a\nkey enter\n", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework calls SetUp once per test, not per case, so it is repeated here to give each
    // case a blank screen, an empty key buffer and Insert off.
    SetUp();
    if (c.insert_state) kbd::Type(0, kbd::scan::kIns);  // typed before: flushed, state kept
    Script(c.script);
    std::string result = "unchanged";
    ui::LineEditor(100, 200, 300, "Prompt", c.initial, result);
    EXPECT_EQ(result, c.result);
    EXPECT_TRUE(platform::script::Empty()) << "expected every scripted event read";
  }
}

TEST_F(LineEditorTest, InitialAndResultMayBeOneVariable) {
  std::string line = "abc";
  Script("key end\ntype d\nkey enter\n");
  // Both arguments are the same string, so the result must not be emptied before the initial text
  // has been taken. The second call shows that Escape replaces "abcd" with an empty line.
  ui::LineEditor(100, 200, 300, "Prompt", line, line);
  EXPECT_EQ(line, "abcd");
  Script("key esc\n");
  ui::LineEditor(100, 200, 300, "Prompt", line, line);
  EXPECT_EQ(line, "");
}

TEST_F(LineEditorTest, KeysTypedBeforeTheOpeningAreDiscardedButNotTheScriptsNext) {
  kbd::Type('z');
  kbd::Type(0, kbd::scan::kLeft);
  Script("type ab\nkey enter\n");
  std::string result;
  ui::LineEditor(100, 200, 300, "Prompt", "", result);
  EXPECT_EQ(result, "ab");
}

TEST_F(LineEditorTest, ClosingRestoresTheScreenAndTheRestingState) {
  PaintBackground();
  const Frame before = Screen();
  ui::toolkit.PointerState = {11, 22, 0, 0};
  gfx::SetFillSolid(3);
  // Left puts the cursor on the o, and backspace removes the l before it: hello becomes helo.
  Script("type hello\nkey left\nkey backspace\nkey enter\n");
  std::string result;
  ui::LineEditor(100, 200, 400, "Prompt", "", result);
  EXPECT_EQ(result, "helo");
  EXPECT_EQ(FirstDifference(before, Screen()), "") << "expected the screen as before";
  EXPECT_EQ(gfx::GetFillColour(), 11);
  EXPECT_EQ(gfx::GetHorizontalJustify(), gfx::Horizontal::Left);
  EXPECT_EQ(gfx::GetVerticalJustify(), gfx::Vertical::Top);
  EXPECT_EQ(gfx::GetFont(), gfx::Font::Default8x8);
  EXPECT_EQ(gfx::GetTextSize(), 1);
  EXPECT_EQ(platform::mouse::VisibilityCounter(), 0) << "expected the pointer shown again";
  EXPECT_EQ(ui::toolkit.PointerState.x, 11) << "expected the mouse not read";
  EXPECT_EQ(ui::toolkit.PointerState.y, 22);
}

TEST_F(LineEditorTest, EditingGoesOnAfterTheKeyHelpInTheEditorsColours) {
  ui::LineEditorPanel p = ui::OpenLineEditor(200, 150, 300, "Prompt", "abc");
  TypeChecked(p, "{right}");
  const Frame editing = Screen();
  ui::toolkit.EscapePressed = true;
  Script("key esc\n");
  // The key help runs inside this call and reads the scripted Escape itself, so that Escape closes
  // the help and the editor stays open for the keys that follow.
  ui::LineEditorKey(p, {0, kbd::scan::kF1});
  EXPECT_EQ(FirstDifference(editing, Screen()), "") << "expected the editor as it was";
  EXPECT_FALSE(ui::toolkit.EscapePressed) << "expected the key help to leave Escape clear";
  EXPECT_EQ(gfx::GetFont(), gfx::Font::Default8x8);
  EXPECT_EQ(p.state.C, 2);
  TypeChecked(p, "Z{end}{bs}{home}{del}");
  EXPECT_EQ(p.state.text, "Z") << "expected Z over b, then c and a deleted";
  ui::CloseLineEditor(p);
}

}  // namespace
