// Where the configuration program waits, the pointer is visible exactly when the wait is
// for the mouse: the menu, the dialogs, the association editor and every message box wait
// with the driver's counter at 0; a line editor, and the key help opened from it, wait
// for keys with the pointer hidden (counter -1). The first delay entry waits at -2: the
// dialog hides the pointer before its unsaved explanation panel and shows it again only
// after the entry. Hide and show must nest through every toolkit call, or a wait shows no
// pointer at all, or one that the next hide leaves shown.
#include <gtest/gtest.h>

#include <string>

#include "config_run.h"
#include "platform/machine/mouse.h"

namespace config_test {
namespace {

constexpr char kMenu[] = "";
constexpr char kColumnsRow[] = "click 65 135\n";
constexpr char kSortRow[] = "click 65 295\n";
constexpr char kExplodeRow[] = "click 65 375\n";
constexpr char kYesExplod[] = "click 230 320\n";
constexpr char kAssociationRow[] = "click 65 95\n";
constexpr char kDismiss[] = "click 320 300\n";  // closes the notice or a refusal

struct WaitCase {
  const char* name;
  std::string script;  // the run ends with it, at the wait that is judged
  int counter;         // the driver's visibility counter while the program waits
};

using PointerDiscipline = ConfigRun;

TEST_F(PointerDiscipline, PointerIsShownExactlyWhileTheProgramWaitsForTheMouse) {
  const std::string explode = std::string(kExplodeRow) + kYesExplod;
  const std::string editor = std::string(kAssociationRow) + kDismiss;
  const std::string add = editor + "click 100 40\n" + "type pcx\nkey enter\n";
  const std::string change = editor + "click 300 40\nclick 45 86\nclick 300 160\n";
  const WaitCase cases[] = {
      {"main menu", kMenu, 0},
      {"menu after a click beside the buttons", "click 300 200\n", 0},
      {"columns dialog", kColumnsRow, 0},
      {"menu after the columns dialog", std::string(kColumnsRow) + "click 100 170\n", 0},
      {"sort dialog", kSortRow, 0},
      {"menu after the sort dialog", std::string(kSortRow) + "click 100 330\n", 0},
      {"exploding-window dialog", kExplodeRow, 0},
      {"menu after No Explod", std::string(kExplodeRow) + "click 100 320\n", 0},
      {"delay entry", explode, -2},
      {"delay entry after a refused value", explode + "type 256\nkey enter\n", -2},
      {"key help over the delay entry", explode + "key f1\n", -2},
      {"Test, Ok and New value", explode + "type 5\nkey enter\n", 0},
      {"test window", explode + "type 5\nkey enter\nclick 540 212\n", 0},
      {"delay entry after New value", explode + "type 5\nkey enter\nclick 540 292\n", -1},
      {"menu after an empty delay entry", explode + "key enter\n", 0},
      {"menu after New value and an empty entry",
       explode + "type 5\nkey enter\nclick 540 292\nkey enter\n", 0},
      {"menu after Ok", explode + "type 5\nkey enter\nclick 540 252\n", 0},
      {"association notice", kAssociationRow, 0},
      {"association click loop", editor, 0},
      {"click loop after a click beside the buttons", editor + "click 240 40\n", 0},
      {"extension prompt", editor + "click 100 40\n", -1},
      {"click loop after a cancelled extension", editor + "click 100 40\nkey esc\n", 0},
      {"program prompt", add, -1},
      {"key help over the program prompt", add + "key f1\n", -1},
      {"refusal of a command without a full stop", add + "type nothing\nkey enter\n", 0},
      {"program prompt after a refusal", add + "type nothing\nkey enter\n" + kDismiss, -1},
      {"click loop after a cancelled program prompt", add + "key esc\n", 0},
      {"pick of the row to delete", editor + "click 300 40\n", 0},
      {"click loop after a pick of nothing", editor + "click 300 40\nclick 300 300\n", 0},
      {"delete or change question", editor + "click 300 40\nclick 45 86\n", 0},
      {"4DOS hint", change, 0},
      {"program prompt for the default", change + kDismiss, -1},
      {"menu after Back to Main", editor + "click 540 40\n", 0},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeDistribution(0x21, 0x00);
    WriteHostFile(root_ / "VIQ" / "VIQ_VIEW.DAT", "C:\\VIEW.EXE\r\nTXTc:\\ed.exe\r\n");
    ASSERT_EQ(Run(c.script), 120) << "expected the script to end at a wait";
    const int want = c.counter;
    EXPECT_EQ(platform::mouse::VisibilityCounter(), want)
        << "expected the pointer's counter " << want << ", got "
        << platform::mouse::VisibilityCounter();
  }
}

}  // namespace
}  // namespace config_test
