// The exploding-window dialog: "No Explod" repairs the menu itself and keeps a pending
// delay, "Yes Explod" asks for the delay until the text is a number from 0 to 255 or the
// entry is left empty, the test window alone explodes, and across visits only the last
// outcome counts for what "Quit and Save" writes into the delay slot of VIQ.PRG.
#include "config/explode_dialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/program_state.h"
#include "config_run.h"
#include "platform/machine/mouse.h"
#include "platform/machine/speaker.h"
#include "ui/toolkit_state.h"

namespace config_test {
namespace {

// Script pieces: the menu row, the two answers, the delay entry and its buttons.
constexpr char kRow[] = "click 65 375\n";
constexpr char kNo[] = "click 100 320\n";
constexpr char kYes[] = "click 230 320\n";
constexpr char kTest[] = "click 540 210\nclick 300 300\n";  // and the click that closes it
constexpr char kOk[] = "click 540 250\n";
constexpr char kNewValue[] = "click 540 290\n";
std::string Entry(const std::string& text) {
  return (text.empty() ? "" : "type " + text + "\n") + "key enter\n";
}

TEST(ParseDelay, AcceptsOnlyDecimalDigitsWithAValueUpTo255) {
  struct Case {
    std::string text;
    std::optional<uint8_t> want;
  };
  const Case cases[] = {
      {"0", 0},
      {"10", 10},
      {"255", 255},
      {"007", 7},
      {"00000000255", 255},           // longer than 10 characters, judged whole
      {"00000000000000000255", 255},  // 20 digits
      {std::string(255, '0'), 0},     // as long as the entry can be
      {"256", std::nullopt},
      {"65791", std::nullopt},  // would wrap round to 255 in 16 bits
      {"99999999999999999999", std::nullopt},
      {"-1", std::nullopt},
      {"1a", std::nullopt},
      {"12a", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"", std::nullopt},
      {"\xB3", std::nullopt},  // a byte above 127
  };
  for (const Case& c : cases) {
    const std::optional<uint8_t> got = config::ParseDelay(c.text);
    EXPECT_EQ(got, c.want) << "for \"" << c.text << "\": expected "
                           << (c.want ? std::to_string(*c.want) : "no value") << ", got "
                           << (got ? std::to_string(*got) : "no value");
  }
}

using ExplodeDialog = ConfigRun;

struct VisitCase {
  const char* what;
  uint8_t behaviour;
  std::string script;  // everything before "Quit and Save"
  uint8_t want_behaviour;
  std::optional<uint8_t> want;  // the delay written, or none (VIQ.PRG untouched)
};

TEST_F(ExplodeDialog, QuitAndSaveWritesTheLastAcceptedDelayOnly) {
  const std::string row = kRow, yes = kYes, no = kNo;
  const VisitCase cases[] = {
      {"Yes, 20, Ok", 0x00, row + yes + Entry("20") + kOk, 0x02, 20},
      {"255 accepted", 0x00, row + yes + Entry("255") + kOk, 0x02, 255},
      {"0 accepted", 0x01, row + yes + Entry("0") + kOk, 0x03, 0},
      {"256, 12a, -1, 65791 and 1a refused, then 7", 0x00,
       row + yes + Entry("256") + Entry("12a") + Entry("-1") + Entry("65791") + Entry("1a") +
           Entry("7") + kOk,
       0x02, 7},
      {"eleven characters judged whole", 0x00, row + yes + Entry("00000000255") + kOk, 0x02, 255},
      {"empty entry", 0x00, row + yes + Entry(""), 0x02, std::nullopt},
      {"Escape in the entry", 0x00, row + yes + "type 20\nkey esc\n", 0x02, std::nullopt},
      {"refused, then empty", 0x00, row + yes + Entry("300") + Entry(""), 0x02, std::nullopt},
      {"20, New value, empty", 0x00, row + yes + Entry("20") + kNewValue + Entry(""), 0x02,
       std::nullopt},
      {"20, New value, 30, Ok", 0x00, row + yes + Entry("20") + kNewValue + Entry("30") + kOk, 0x02,
       30},
      {"20 and Test, then Ok", 0x00, row + yes + Entry("20") + kTest + kTest + kOk, 0x02, 20},
      {"20 accepted, a later visit leaves the entry empty", 0x00,
       row + yes + Entry("20") + kOk + row + yes + Entry(""), 0x02, std::nullopt},
      {"20 accepted, a later visit says No", 0x02, row + yes + Entry("20") + kOk + row + no, 0x00,
       20},
      {"empty first, 40 on a later visit", 0x00,
       row + yes + Entry("") + row + yes + Entry("40") + kOk, 0x02, 40},
      {"No only", 0xFF, row + no, 0xFD, std::nullopt},
      {"No when already off", 0x01, row + no, 0x01, std::nullopt},
      // A missed click taken as a choice would let the entry swallow the clicks after it,
      // and the run would not end at "Quit and Save".
      {"clicks beside the answers waited out, No at its corner", 0x02,
       row + "click 290 320\nclick 170 320\nclick 180 309\nclick 165 335\n", 0x00, std::nullopt},
      {"Yes at its top-left corner", 0x00, row + "click 180 310\n" + Entry("5") + kOk, 0x02, 5},
      {"Yes at its bottom-right corner", 0x00, row + "click 280 335\n" + Entry("5") + kOk, 0x02, 5},
      {"clicks beside Test, Ok and New value waited out", 0x00,
       row + yes + Entry("20") + "click 499 250\nclick 540 226\nclick 581 290\n" + kNewValue +
           Entry("30") + kOk,
       0x02, 30},
  };
  for (const VisitCase& c : cases) {
    SCOPED_TRACE(c.what);
    MakeDistribution(0x21, c.behaviour, 10);
    const std::vector<uint8_t> prg = Prg();
    const size_t delay_at = DelayPosition();
    ASSERT_EQ(Run(c.script + kQuitAndSave), 0) << "expected the run to end at Quit and Save";
    EXPECT_EQ(BehaviourByte(), c.want_behaviour)
        << "expected BehaviourFlags " << Hex(c.want_behaviour) << ", got " << Hex(BehaviourByte());
    EXPECT_EQ(DisplayByte(), 0x21) << "expected DisplayFlags 0x21, got " << Hex(DisplayByte());
    std::vector<uint8_t> want_prg = prg;
    if (c.want) want_prg.at(delay_at) = *c.want;
    EXPECT_EQ(DelayByte(), want_prg.at(delay_at))
        << "expected delay " << int(want_prg.at(delay_at)) << ", got " << int(DelayByte());
    EXPECT_TRUE(Prg() == want_prg) << "expected VIQ.PRG changed at most in its delay slot";
  }
}

TEST_F(ExplodeDialog, QuitWithoutSaveWritesNeitherDelayNorBytes) {
  MakeDistribution(0x21, 0x00, 10);
  const std::vector<uint8_t> com = Com(), prg = Prg();
  ASSERT_EQ(Run(std::string(kRow) + kYes + Entry("20") + kOk + kQuitWithoutSave), 0);
  EXPECT_TRUE(Com() == com) << "expected VIQ.COM unchanged, got BehaviourFlags "
                            << Hex(BehaviourByte());
  EXPECT_TRUE(Prg() == prg) << "expected VIQ.PRG unchanged, got delay " << int(DelayByte());
}

// What the dialog leaves in memory and on the screen, called the way the menu calls it.
struct Outcome {
  int exit_code = -1;
  bool delay_changed = false, redraw = false, visible = false, explode_on = true;
  uint8_t new_delay = 0, explode_delay = 0;
  uint64_t paused_ms = 0;  // virtual time spent in the animation's pauses
  Frame before, after;
};

class ExplodeDialogInProcess : public ConfigRun {
 protected:
  // RedrawMenu is given the value opposite to the one the answer must leave, so that a
  // dialog that leaves it alone is seen.
  Outcome Open(const std::string& script, bool redraw_before, uint8_t behaviour = 0x00,
               bool delay_pending = false) {
    Outcome outcome;
    outcome.exit_code = RunBody(script, [&] {
      ShowMenu(0x21, behaviour);
      config::program.DelayChanged = delay_pending;
      config::program.NewDelay = delay_pending ? 77 : 0;
      outcome.before = CurrentFrame();
      config::program.RedrawMenu = redraw_before;
      config::ExplodeDialog();
      outcome.after = CurrentFrame();
      outcome.delay_changed = config::program.DelayChanged;
      outcome.new_delay = config::program.NewDelay;
      outcome.redraw = config::program.RedrawMenu;
      outcome.visible = platform::mouse::Visible();
      outcome.explode_on = ui::toolkit.ExplodeOn;
      outcome.explode_delay = ui::toolkit.ExplodeDelay;
      outcome.paused_ms = platform::speaker::ElapsedMs();
    });
    return outcome;
  }
};

TEST_F(ExplodeDialogInProcess, NoRepairsTheMenuAndKeepsAPendingDelay) {
  const Outcome o = Open(kNo, /*redraw_before=*/true, 0x02, /*delay_pending=*/true);
  ASSERT_EQ(o.exit_code, 0) << "expected the dialog to close after No";
  EXPECT_FALSE(o.redraw) << "expected RedrawMenu false after No, got true";
  EXPECT_TRUE(o.visible) << "expected the pointer visible after No";
  EXPECT_TRUE(o.delay_changed) << "expected the earlier accepted delay still pending";
  EXPECT_EQ(o.new_delay, 77) << "expected NewDelay 77 kept, got " << int(o.new_delay);
  const Rect line = {90, 376, 300, 384};
  const Difference outside = Compare(o.before, o.after, line, false);
  EXPECT_EQ(outside.count, 0) << "expected the screen outside the Current line as before, got "
                              << outside.count << " pixels changed, first at (" << outside.x << ", "
                              << outside.y << ")";
  EXPECT_GT(Compare(o.before, o.after, line, true).count, 0)
      << "expected the Current line to read No now";
}

TEST_F(ExplodeDialogInProcess, YesLeavesTheMenuToBeDrawnAnewWithThePointerVisible) {
  const std::string yes = kYes;
  struct Case {
    const char* what;
    std::string script;
    bool delay_changed;
    uint8_t new_delay;
  };
  const Case cases[] = {
      {"empty entry at once", yes + Entry(""), false, 77},
      {"refused, then empty", yes + Entry("256") + Entry(""), false, 77},
      {"accepted, Ok", yes + Entry("20") + kOk, true, 20},
      {"accepted, New value, empty", yes + Entry("20") + kNewValue + Entry(""), false, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = Open(c.script, /*redraw_before=*/false, 0x00, /*delay_pending=*/true);
    ASSERT_EQ(o.exit_code, 0) << "expected the dialog to end";
    EXPECT_TRUE(o.redraw) << "expected RedrawMenu true after Yes, got false";
    EXPECT_TRUE(o.visible) << "expected the pointer visible after Yes";
    EXPECT_EQ(o.delay_changed, c.delay_changed)
        << "expected DelayChanged " << c.delay_changed << ", got " << o.delay_changed;
    EXPECT_EQ(o.new_delay, c.new_delay)
        << "expected NewDelay " << int(c.new_delay) << ", got " << int(o.new_delay);
    EXPECT_FALSE(o.explode_on) << "expected ExplodeOn false after the dialog";
  }
}

// Only the test window explodes: every pause of a run is one of its 18 animation steps,
// at the delay under test; the explanation, the entry and the button panel, drawn again
// after New value, never explode. The test window is put back when it closes.
TEST_F(ExplodeDialogInProcess, OnlyTheTestWindowExplodesAtTheChosenDelay) {
  const std::string yes = kYes;
  struct Case {
    const char* what;
    std::string script;
    uint64_t paused_ms;
    uint8_t explode_delay;
  };
  const Case cases[] = {
      {"no test", yes + Entry("20") + kOk, 0, 10},
      {"Test at 20", yes + Entry("20") + kTest + kOk, 18 * 20, 20},
      {"Test at 0: no pauses", yes + Entry("0") + kTest + kOk, 0, 0},
      {"Test twice at 5", yes + Entry("5") + kTest + kTest + kOk, 2 * 18 * 5, 5},
      {"Test at 20, then New value 30 without a test",
       yes + Entry("20") + kTest + kNewValue + Entry("30") + kOk, 18 * 20, 20},
  };
  Frame untested;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = Open(c.script, /*redraw_before=*/false);
    ASSERT_EQ(o.exit_code, 0) << "expected the dialog to end at Ok";
    EXPECT_EQ(o.paused_ms, c.paused_ms)
        << "expected " << c.paused_ms << " ms of animation pauses, got " << o.paused_ms;
    EXPECT_FALSE(o.explode_on) << "expected ExplodeOn false after the test";
    EXPECT_EQ(o.explode_delay, c.explode_delay)
        << "expected ExplodeDelay " << int(c.explode_delay) << ", got " << int(o.explode_delay);
    if (untested.empty()) {
      untested = o.after;
    } else if (c.script.find(kNewValue) == std::string::npos) {
      const Difference d = Compare(untested, o.after, kNoRect, false);
      EXPECT_EQ(d.count, 0) << "expected the screen as without a test, got " << d.count
                            << " pixels differing, first at (" << d.x << ", " << d.y << ")";
    }
  }
}

}  // namespace
}  // namespace config_test
