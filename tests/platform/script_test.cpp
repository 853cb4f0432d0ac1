/*
 * Parses short scripts into events and plays them through the mouse and keyboard services. After
 * Load, each mouse::Read or keyboard::ReadKey takes events from the front of the script, while a
 * key test takes none. Script, key buffer and pointer state are shared by the whole process, so
 * each test starts from a platform reset and its reads must follow the order of its script. Bad
 * text and a script that has run out both arrive as a thrown platform::Halt.
 */
#include "platform/machine/script.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/stop.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/mouse.h"
#include "platform/program/platform.h"

namespace script = platform::script;
namespace keyboard = platform::keyboard;
namespace mouse = platform::mouse;

namespace {

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Reset(); }
  // A script left loaded would feed the reads of whatever test runs next, or stop them once it is
  // used up.
  void TearDown() override { script::Clear(); }
};

// Gives the line of the Halt that parsing throws. The text returned when nothing is thrown matches
// no expected message, so a bad script that is accepted fails the comparison.
std::string StopLineOf(const std::string& text) {
  try {
    script::Parse(text, "s.txt");
  } catch (const platform::Halt& halt) {
    EXPECT_EQ(halt.exit_code, 2);
    return halt.line;
  }
  return "(no stop)";
}

TEST_F(ScriptTest, BadLinesAreNamedByLineBeforeAnythingRuns) {
  // Blank lines and notes count, so the fourth line is named as 4. The good move before it does
  // not help: parsing refuses the script as a whole.
  EXPECT_EQ(StopLineOf("move 1 2\n\n# note\njump 3\n"), "s.txt:4: unknown script command: jump 3");
  EXPECT_EQ(StopLineOf("click 10\n"), "s.txt:1: 'click' takes 2 arguments: click 10");
  EXPECT_EQ(StopLineOf("key f13\n"), "s.txt:1: unknown key 'f13': key f13");
  // 256 is one more than a byte can hold.
  EXPECT_EQ(StopLineOf("byte 256\n"), "s.txt:1: bad number '256': byte 256");
  EXPECT_EQ(StopLineOf("down sideways\n"), "s.txt:1: unknown button 'sideways': down sideways");
}

TEST_F(ScriptTest, LinesOfWhiteSpaceAreBlank) {
  // Only "move" and "up" become events; form feeds, carriage returns and vertical tabs alone on a
  // line are skipped.
  EXPECT_EQ(script::Parse("move 1 2\n\f\n\r\r\n \v\t\nup\n", "s").size(), 2u);
}

TEST_F(ScriptTest, CommandsBecomeEventsInOrder) {
  const auto events = script::Parse(
      "click 5 6\nidle 2\ntype a b\nkey ctrl-end\nbyte 213\n"
      "down right\r\nkey x\n",
      "s");
  using K = script::Event::Kind;
  // One command may give several events: click gives Move, Down and Up, "idle 2" two Idles, and
  // "type a b" three Keys, the space among them. With the four single ones that makes 3 + 2 + 3 +
  // 4 = 12. The carriage return after "down right" must be dropped, or the button's name would not
  // be known.
  const K kinds[] = {K::Move, K::Down, K::Up,  K::Idle, K::Idle, K::Key,
                     K::Key,  K::Key,  K::Key, K::Key,  K::Down, K::Key};
  ASSERT_EQ(events.size(), std::size(kinds));
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].kind, kinds[i]) << i;
  EXPECT_EQ(events[6].ascii, ' ') << "expected type to keep its spaces";
  EXPECT_EQ(events[8].ascii, 0);
  EXPECT_EQ(events[8].scan, keyboard::scan::kCtrlEnd);
  EXPECT_EQ(events[9].ascii, 213);
  EXPECT_EQ(events[10].button, 2);
  EXPECT_EQ(events[11].ascii, 'x');
}

TEST_F(ScriptTest, MouseReadTypesAKeyThatStandsNextAndKeepsItsState) {
  script::Load("move 100 200\nkey a\ndown\n", "s");
  EXPECT_EQ(mouse::Read().x, 100);
  EXPECT_FALSE(keyboard::KeyAvailable()) << "expected a key test never to take an event";
  // This read meets the key, puts it in the key buffer and returns the state unchanged; the next
  // one reaches "down". The key waits in the buffer until ReadKey takes it at the end.
  const mouse::State after_key = mouse::Read();
  EXPECT_EQ(after_key.x, 100);
  EXPECT_EQ(after_key.buttons, 0);
  EXPECT_TRUE(keyboard::KeyAvailable());
  EXPECT_EQ(mouse::Read().buttons, 1);
  EXPECT_EQ(keyboard::ReadKey(), 'a');
}

TEST_F(ScriptTest, KeyReadAppliesMouseEventsOnTheWayAndDeliversExtendedKeysInTwoBytes) {
  script::Load("move 7 8\ndown\nkey left\n", "s");
  // One ReadKey passes the move and the press to reach the key. It returns 0 to announce an
  // extended key, and the next call returns the scan code.
  EXPECT_EQ(keyboard::ReadKey(), 0);
  EXPECT_EQ(keyboard::ReadKey(), keyboard::scan::kLeft);
  EXPECT_EQ(mouse::Last().x, 7);
  EXPECT_EQ(mouse::Last().buttons, 1);
}

// A shot stands between two events, so it is taken at the read that would take the next
// event, never in the middle of one key: after "key f1", the second byte of F1 comes from
// the key buffer and the shot waits until the program, having seen the whole key, reads
// input again (a tour's picture of the key help shows the help).
TEST_F(ScriptTest, ShotAfterAnExtendedKeyWaitsForTheNextRead) {
  const std::filesystem::path shot =
      std::filesystem::path(::testing::TempDir()) / "viq_script_shot_after_key.png";
  // A picture left by an earlier run would make the check for no shot fail.
  std::filesystem::remove(shot);
  script::Load("key f1\nshot " + shot.string() + "\nmove 3 4\n", "s");
  EXPECT_EQ(keyboard::ReadKey(), 0);
  EXPECT_EQ(keyboard::ReadKey(), keyboard::scan::kF1);
  EXPECT_FALSE(std::filesystem::exists(shot)) << "expected no shot in the middle of a key";
  // This read takes the shot first and then the move, so it returns 3 with the file already
  // written.
  EXPECT_EQ(mouse::Read().x, 3);
  EXPECT_TRUE(std::filesystem::exists(shot)) << "expected the shot at the next read, got none";
  std::filesystem::remove(shot);
}

TEST_F(ScriptTest, InsKeyTogglesTheInsertStateWhenTyped) {
  EXPECT_EQ(keyboard::ShiftFlags() & 0x80, 0);
  keyboard::Type(0, keyboard::scan::kIns);
  EXPECT_EQ(keyboard::ShiftFlags() & 0x80, 0x80);
  keyboard::Type(0, keyboard::scan::kIns);
  EXPECT_EQ(keyboard::ShiftFlags() & 0x80, 0);
}

TEST_F(ScriptTest, IdleStepsAreReadsWithoutChangeAndAnEmptyScriptEndsTheProgram) {
  script::Load("move 1 1\nidle 2\n", "s");
  // The first read takes the move and the next two take one idle step each, so the fourth finds
  // nothing left.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(mouse::Read().x, 1);
  try {
    mouse::Read();
    FAIL() << "expected the program to stop";
  } catch (const platform::Halt& halt) {
    EXPECT_EQ(halt.exit_code, 120);
    EXPECT_EQ(halt.line, "script ended while waiting for input");
  }
}

TEST_F(ScriptTest, PointerVisibilityNestsAndShowStopsAtZero) {
  EXPECT_FALSE(mouse::Visible());
  mouse::Show();
  mouse::Show();
  // The counter starts at -1, and the second Show leaves it at 0. Two Hides take it to -2, so the
  // first Show after them reaches only -1, still hidden, and the next one 0, visible.
  EXPECT_EQ(mouse::VisibilityCounter(), 0);
  mouse::Hide();
  mouse::Hide();
  mouse::Show();
  EXPECT_FALSE(mouse::Visible());
  mouse::Show();
  EXPECT_TRUE(mouse::Visible());
}

}  // namespace
