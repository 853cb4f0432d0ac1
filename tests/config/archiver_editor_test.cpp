// The archiver editor run as the user meets it: VIQCFG started on a stand-in distribution
// with a chosen extension table, driven by an input script from the main menu's row 5, and
// judged by the exact bytes of the table in VIQ.PRG and of VIQ_ARCH.DAT afterwards, and by
// what stands on the screen where a script stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "config_run.h"
#include "platform/machine/fonts.h"
#include "platform/machine/graphics.h"
#include "platform/machine/mouse.h"
#include "screen_text.h"

namespace config_test {
namespace {

namespace fs = std::filesystem;
namespace gfx = platform::graphics;

// Script pieces. Row 5 of the main menu opens the editor.
constexpr char kOpen[] = "click 65 255\n";
constexpr char kDeleteButton[] = "click 440 287\n";
constexpr char kAddButton[] = "click 440 322\n";
constexpr char kBackButton[] = "click 440 357\n";
constexpr char kDismiss[] = "click 320 440\n";  // closes an ErrorBox
const std::string kLeave = std::string(kBackButton) + kQuitWithoutSave;

// Every write the DOS services could make fails: a run that still ends normally wrote
// nothing.
constexpr char kNoWrites[] = "write:1,create:1,rename:1,delete:1";

const std::string kArj = "c:\\arcers\\arj.exe";

std::string Entry(const std::string& text) {
  return "type " + text + "\nkey enter\n";
}

// Adding from the Add button on: the extension, the extract command, the create command.
std::string AddScript(const std::string& extension, const std::string& extract,
                      const std::string& create) {
  return kAddButton + Entry(extension) + Entry(extract) + Entry(create);
}

// The delete button and then a click at (x, y).
std::string DeleteAt(int x, int y) {
  return std::string(kDeleteButton) + "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string Dos(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The n extensions "E01", "E02", ... and their groups of three lines.
std::string Extensions(int n) {
  std::string table;
  for (int i = 1; i <= n; ++i) table += "E" + std::to_string(i / 10) + std::to_string(i % 10);
  return table;
}
std::vector<std::string> Group(int i) {
  const std::string program = "c:\\arcers\\e" + std::to_string(i) + ".exe";
  return {program + " x ARCH DEST", program + " a ARCH !C:\\VIQ.DAT", ""};
}
std::vector<std::string> Groups(int first, int last) {
  std::vector<std::string> lines;
  for (int i = first; i <= last; ++i) {
    for (const std::string& line : Group(i)) lines.push_back(line);
  }
  return lines;
}

// `entries` (whole three-character entries) filled up with '~' to the 60 table bytes.
std::string Table(const std::string& entries) {
  return entries + std::string(60 - entries.size(), '~');
}

using config_test::ScreenText;

// A line of `text` centred on `centre_x`, as the message box draws it.
std::string CentredText(int centre_x, int y, const std::string& text, uint8_t colour = 1) {
  const int length = static_cast<int>(text.size());
  return ScreenText(centre_x - 4 * length, y, length, colour);
}

// Whether the rectangle holds nothing but `colour`.
bool Plain(int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (gfx::GetPixel(x, y) != colour) return false;
    }
  }
  return true;
}

// Whether an ErrorBox panel (red, 13) reaches exactly to `x2` at mid-height of the
// one-line boxes (100, 200)-(x2, 250).
bool ErrorBoxEndsAt(int x2) {
  return gfx::GetPixel(x2 - 3, 225) == 13 && gfx::GetPixel(x2, 225) == 0 &&
         gfx::GetPixel(x2 + 3, 225) != 13;
}

class ArchiverEditorTest : public ConfigRun {
 protected:
  void SetUp() override {
    ConfigRun::SetUp();
    // The archivers the tests name; a full stop in a directory name on purpose.
    for (const char* dir : {"ARCERS", "ARC.DIR"}) fs::create_directories(root_ / dir);
    for (const char* file : {"ARCERS/ARJ.EXE", "ARCERS/PKZIP.EXE", "ARC.DIR/ARJ.EXE"}) {
      WriteHostFile(root_ / file, "x");
    }
  }

  // The file manager's files with a table that holds `entries`, and VIQ_ARCH.DAT holding
  // `list` (no VIQ_ARCH.DAT when `with_list` is false). Remembers VIQ.PRG and the marker
  // position.
  void MakeArchivers(const std::string& entries, const std::string& list, bool with_list = true) {
    fs::remove_all(root_ / "VIQ");
    MakeDistribution(0x01, 0x00);
    std::vector<uint8_t> prg = Prg();
    const std::string pair = "~~";
    auto at = std::search(prg.begin() + 124000, prg.end(), pair.begin(), pair.end());
    ASSERT_NE(at, prg.end()) << "expected the marker pair in VIQ.PRG";
    marker_ = static_cast<size_t>(at - prg.begin()) + 2;
    const std::string table = Table(entries);
    std::copy(table.begin(), table.end(), prg.begin() + static_cast<std::ptrdiff_t>(marker_));
    WriteHostFile(root_ / "VIQ" / "VIQ.PRG", std::string(prg.begin(), prg.end()));
    if (with_list) WriteHostFile(root_ / "VIQ" / "VIQ_ARCH.DAT", list);
    original_prg_ = Prg();
  }

  // The 60 table bytes of VIQ.PRG now; every other byte must be as viq-mkdist wrote it.
  std::string TableNow() {
    std::vector<uint8_t> prg = Prg();
    EXPECT_EQ(prg.size(), original_prg_.size()) << "expected VIQ.PRG to keep its length";
    if (prg.size() != original_prg_.size()) return "";
    const std::string table(prg.begin() + marker_, prg.begin() + marker_ + 60);
    std::copy(original_prg_.begin() + marker_, original_prg_.begin() + marker_ + 60,
              prg.begin() + marker_);
    EXPECT_TRUE(prg == original_prg_) << "expected VIQ.PRG unchanged outside the table";
    return table;
  }

  std::string List() const {
    const std::vector<uint8_t> bytes = ReadHostFile(root_ / "VIQ" / "VIQ_ARCH.DAT");
    return std::string(bytes.begin(), bytes.end());
  }
  bool ListExists() const { return fs::exists(root_ / "VIQ" / "VIQ_ARCH.DAT"); }
  bool ScratchLeft() const { return fs::exists(root_ / "VIQ" / "VIQ.TMP"); }

  // Runs the program with `script`, standard error kept in stderr_; `fault` as VIQ_FAULT.
  int RunScript(const std::string& script, const std::string& fault = "") {
    if (fault.empty()) {
      env_.Unset("VIQ_FAULT");
    } else {
      env_.Set("VIQ_FAULT", fault);
    }
    ::testing::internal::CaptureStderr();
    const int code = Run(script);
    stderr_ = ::testing::internal::GetCapturedStderr();
    env_.Unset("VIQ_FAULT");
    return code;
  }

  // A whole visit: into the editor, `actions`, back to the menu and out without saving.
  int Visit(const std::string& actions, const std::string& fault = "") {
    return RunScript(kOpen + actions + kLeave, fault);
  }

  std::vector<uint8_t> original_prg_;
  size_t marker_ = 0;
  std::string stderr_;
};

// --- The list ---

TEST_F(ArchiverEditorTest, ListShowsEveryEntryOfTheTableAndNothingBelow) {
  for (const int n : {0, 1, 3, 20}) {
    SCOPED_TRACE("table of " + std::to_string(n) + " entries");
    const std::string entries = Extensions(n);
    MakeArchivers(entries, Dos(Groups(1, n)));
    ASSERT_EQ(RunScript(kOpen), 120) << "expected the script to end in the click loop";
    for (int k = 0; k < 20; ++k) {
      const std::string want = k < n ? entries.substr(3 * k, 3) : "   ";
      EXPECT_EQ(ScreenText(100, 90 + 12 * k, 3), want)
          << "row " << k << ": expected \"" << want << "\"";
    }
    // Below the last possible row the list area is plain.
    EXPECT_TRUE(Plain(95, 330, 130, 350, 3)) << "expected the list area plain below row 20";
  }
}

TEST_F(ArchiverEditorTest, EditorScreenHoldsHeadingButtonsAndNote) {
  MakeArchivers("ARJ", Dos(Group(1)));
  ASSERT_EQ(RunScript(kOpen), 120);
  const std::pair<int, std::string> texts15[] = {
      {70, "Current Extensions :"},
      {380, "NOTE : any changes made here will immediately be saved,"},
      {393, "       even when you choose the option 'Quit without Save'"},
      {406, "       from the main menu later on."},
  };
  for (const auto& [y, text] : texts15) {
    EXPECT_EQ(ScreenText(70, y, static_cast<int>(text.size()), 15), text) << "at y " << y;
  }
  const std::pair<int, std::string> buttons[] = {
      {275, "Delete an Extension"}, {310, "Add an Extension"}, {345, "Back to Main"}};
  for (const auto& [y1, label] : buttons) {
    EXPECT_EQ(gfx::GetPixel(335, y1 + 12), 11) << "expected the fill of button " << label;
    EXPECT_EQ(gfx::GetPixel(330, y1 + 12), 0) << "expected the outline of button " << label;
    EXPECT_EQ(gfx::GetPixel(326, y1 + 12), 3) << "expected the panel left of button " << label;
  }
  // The panel (50, 50)-(590, 430): its outline, and its colour 3 inside.
  EXPECT_EQ(gfx::GetPixel(50, 240), 0);
  EXPECT_EQ(gfx::GetPixel(590, 240), 0);
  EXPECT_EQ(gfx::GetPixel(320, 200), 3);
}

// A click beside the buttons, or between them, is waited out and redraws the list; the
// next click still works, and nothing is written.
TEST_F(ArchiverEditorTest, ClicksBesideTheButtonsChangeNothing) {
  const std::string list = Dos(Groups(1, 3));
  for (const char* click :
       {"click 329 287\n", "click 551 322\n", "click 440 305\n", "click 440 340\n",
        "click 440 274\n", "click 440 371\n", "click 100 95\n"}) {
    SCOPED_TRACE(click);
    MakeArchivers("ARJZIPLZH", list);
    EXPECT_EQ(Visit(click, kNoWrites), 0) << stderr_;
    EXPECT_EQ(TableNow(), Table("ARJZIPLZH"));
    EXPECT_EQ(List(), list);
  }
}

// --- Deleting ---

TEST_F(ArchiverEditorTest, DeleteClickSelectsTheEntryUnderIt) {
  struct DeleteCase {
    int x, y;
    int deleted;  // 1 to 3, or 0 for none
  };
  const DeleteCase cases[] = {
      {110, 100, 2}, {110, 124, 0}, {125, 95, 0},  {100, 88, 1},  {124, 99, 1},  {124, 123, 3},
      {99, 95, 0},   {110, 87, 0},  {110, 112, 3}, {440, 287, 0}, {300, 125, 0},
  };
  const std::string names[] = {"", "ARJ", "ZIP", "LZH"};
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE("click at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    MakeArchivers("ARJZIPLZH", Dos(Groups(1, 3)));
    EXPECT_EQ(Visit(DeleteAt(c.x, c.y), c.deleted == 0 ? kNoWrites : ""), 0) << stderr_;
    std::string entries;
    std::vector<std::string> lines;
    for (int i = 1; i <= 3; ++i) {
      if (i == c.deleted) continue;
      entries += names[i];
      for (const std::string& line : Group(i)) lines.push_back(line);
    }
    EXPECT_EQ(TableNow(), Table(entries));
    EXPECT_EQ(List(), Dos(lines));
    EXPECT_FALSE(ScratchLeft()) << "expected no VIQ.TMP after the delete";
  }
}

TEST_F(ArchiverEditorTest, DeleteAtTheEdgesOfTheTable) {
  struct EdgeCase {
    const char* name;
    int n;    // entries at start
    int row;  // clicked, from 0
    std::string entries;
    std::vector<std::string> lines;
  };
  const std::string e = Extensions(20);
  std::vector<std::string> without_first = Groups(2, 20), without_last = Groups(1, 19);
  const EdgeCase cases[] = {
      {"the only entry", 1, 0, "", {}},
      {"first of 20", 20, 0, e.substr(3), without_first},
      {"last of 20", 20, 19, e.substr(0, 57), without_last},
      {"nothing to pick in an empty table", 0, 0, "", {}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeArchivers(Extensions(c.n), Dos(Groups(1, c.n)));
    EXPECT_EQ(Visit(DeleteAt(110, 92 + 12 * c.row), c.n == 0 ? kNoWrites : ""), 0) << stderr_;
    EXPECT_EQ(TableNow(), Table(c.entries));
    EXPECT_EQ(List(), Dos(c.lines));
  }
}

// The instruction panel while the editor waits for the pick, and the list drawn again
// without the deleted entry, its old last row cleared.
TEST_F(ArchiverEditorTest, DeleteShowsItsInstructionAndThenTheShorterList) {
  MakeArchivers("ARJZIPLZH", Dos(Groups(1, 3)));
  ASSERT_EQ(RunScript(std::string(kOpen) + kDeleteButton), 120);
  EXPECT_EQ(ScreenText(215, 115, 42), "Click on the extension you want to delete.");
  EXPECT_EQ(ScreenText(215, 126, 43), "Click anywhere else to quit this operation.");
  EXPECT_EQ(gfx::GetPixel(210, 140), 13) << "expected the red instruction panel";

  ASSERT_EQ(RunScript(std::string(kOpen) + DeleteAt(110, 90)), 120);
  EXPECT_EQ(ScreenText(100, 90, 3), "ZIP");
  EXPECT_EQ(ScreenText(100, 102, 3), "LZH");
  EXPECT_EQ(ScreenText(100, 114, 3), "   ");
  EXPECT_TRUE(Plain(200, 100, 580, 150, 3)) << "expected the instruction panel removed";
}

// --- Adding ---

TEST_F(ArchiverEditorTest, AddAppendsTheArchiverToTableAndList) {
  struct AddCase {
    const char* name;
    int n;                  // entries at start
    bool with_list;         // VIQ_ARCH.DAT there at start
    std::string extension;  // as typed
    std::string entry;      // as the table holds it
  };
  const AddCase cases[] = {
      {"to an empty table", 0, true, "zo", "ZO "},
      {"to an empty table without VIQ_ARCH.DAT", 0, false, "arj", "ARJ"},
      {"to one", 1, true, "c", "C  "},
      {"to three", 3, true, "Lh", "LH "},
      {"a second E01", 3, true, "e01", "E01"},
      {"the twentieth", 19, true, "zip", "ZIP"},
  };
  const std::string extract = kArj + " x ARCH DEST";
  // A full stop in a directory name: the program part ends at the first blank.
  const std::string create = "c:\\arc.dir\\arj.exe a ARCH !C:\\VIQ.DAT";
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeArchivers(Extensions(c.n), Dos(Groups(1, c.n)), c.with_list);
    EXPECT_EQ(Visit(AddScript(c.extension, extract, create)), 0) << stderr_;
    EXPECT_EQ(TableNow(), Table(Extensions(c.n) + c.entry));
    EXPECT_EQ(List(), Dos(Groups(1, c.n)) + Dos({extract, create, ""}));
  }
}

// The new list is read from the files: an add after a delete goes into the freed slot,
// and once the table is full the next add is refused.
TEST_F(ArchiverEditorTest, ListIsReadAgainAfterEveryChange) {
  MakeArchivers("ARJZIPLZH", Dos(Groups(1, 3)));
  const std::string add = AddScript("pak", kArj + " x ARCH", kArj + " a ARCH FILE");
  EXPECT_EQ(Visit(DeleteAt(110, 100) + add), 0) << stderr_;
  EXPECT_EQ(TableNow(), Table("ARJLZHPAK"));
  EXPECT_EQ(List(),
            Dos(Group(1)) + Dos(Group(3)) + Dos({kArj + " x ARCH", kArj + " a ARCH FILE", ""}));

  MakeArchivers(Extensions(19), Dos(Groups(1, 19)));
  ASSERT_EQ(RunScript(kOpen + add + kAddButton), 120) << "expected the refusal to wait";
  EXPECT_EQ(CentredText(300, 215, "No room for more archivers"), "No room for more archivers");
  EXPECT_EQ(ScreenText(100, 90 + 12 * 19, 3), "PAK") << "expected the twentieth row";
}

TEST_F(ArchiverEditorTest, FullTableRefusesAddingWithNoRoom) {
  const std::string list = Dos(Groups(1, 20));
  MakeArchivers(Extensions(20), list);
  ASSERT_EQ(RunScript(std::string(kOpen) + kAddButton), 120);
  EXPECT_EQ(CentredText(300, 215, "No room for more archivers"), "No room for more archivers");
  EXPECT_EQ(CentredText(300, 230, "Press any Button"), "Press any Button");
  EXPECT_TRUE(ErrorBoxEndsAt(500)) << "expected the box (100, 200)-(500, 250)";
  // After the box the click loop goes on: no extension prompt takes the Back click.
  EXPECT_EQ(Visit(std::string(kAddButton) + kDismiss, kNoWrites), 0) << stderr_;
  EXPECT_EQ(TableNow(), Table(Extensions(20)));
  EXPECT_EQ(List(), list);
}

// An extension that is too long, or that holds '~' or '&', brings up the notice and the
// prompt again, empty; the next extension typed is the one added.
TEST_F(ArchiverEditorTest, UnfitExtensionIsRefusedWithTheNotice) {
  const std::string extract = kArj + " x ARCH DEST", create = kArj + " a ARCH !C:\\VIQ.DAT";
  for (const char* refused : {"abcd", "~", "a~", "~~~", "&", "a&b", "&&", "zip1"}) {
    SCOPED_TRACE(refused);
    MakeArchivers("ARJ", Dos(Group(1)));
    const std::string typed = kAddButton + Entry(refused);
    ASSERT_EQ(RunScript(kOpen + typed), 120);
    EXPECT_EQ(ScreenText(315, 95, 28), "Extension invalid, Try again");
    EXPECT_EQ(gfx::GetPixel(310, 110), 13) << "expected the red notice panel";
    EXPECT_EQ(ScreenText(163, 162, 29), "Enter extension to be added :")
        << "expected the extension prompt open again";
    EXPECT_EQ(ScreenText(163, 180, 4), "    ") << "expected the prompt to open empty";

    EXPECT_EQ(Visit(typed + Entry("zo") + Entry(extract) + Entry(create)), 0) << stderr_;
    EXPECT_EQ(TableNow(), Table("ARJZO "));
    EXPECT_EQ(List(), Dos(Group(1)) + Dos({extract, create, ""}));
  }
}

TEST_F(ArchiverEditorTest, NoticeIsGoneOnceAnExtensionIsAcceptedOrCancelled) {
  MakeArchivers("ARJ", Dos(Group(1)));
  const std::string refused = std::string(kOpen) + kAddButton + Entry("abcd");
  // Cancelled: back in the click loop, the editor as before the notice.
  ASSERT_EQ(RunScript(refused + "key esc\n"), 120);
  EXPECT_TRUE(Plain(300, 80, 570, 120, 3)) << "expected the notice removed after Escape";
  // Accepted: the extract page covers the place; its first line names the extension.
  ASSERT_EQ(RunScript(refused + Entry("zo")), 120);
  EXPECT_EQ(ScreenText(75, 72, 61),
            "Below you must specify the command for extracting a ZO -file.");
  EXPECT_EQ(ScreenText(63, 352, 44), "Enter the program for extracting ZO -files :");
}

// The two help pages as the user reads them behind the prompts.
TEST_F(ArchiverEditorTest, HelpPagesShowTheirLines) {
  const std::pair<int, std::string> extract_lines[] = {
      {72, "Below you must specify the command for extracting a LH -file."},
      {85, "You must enter the full drive and path of the archiver plus"},
      {137, "ARCH (!!All Capitals!!), and the destination of where to"},
      {163, "word DEST (!!again All Capitals!!)."},
      // The last character of this line stands on the page's right groove (x 575).
      {202, "will substitute these for the words ARCH and DEST respectively"},
      {220, "Ex. : If you wanted to extract file VIQ.ARJ to directory "},
      {233, "      C:\\UTILS you would type the following at the DOS prompt:"},
      {246, "        arj x VIQ.ARJ C:\\UTILS"},
      {272, "        c:\\arcers\\arj.exe x ARCH DEST, assuming c:\\arcers is"},
      {311, "and that the destination C:\\UTILS is substituted by 'DEST'"},
  };
  const std::pair<int, std::string> create_lines[] = {
      {72, "Same thing as before except that below you must enter the"},
      {85, "line to create a LH -file containing the files you mark"},
      {163, "E.g. for ARJ this is : arj a VIQ.ARJ !TEXTFILE.TXT"},
      {176, "     and for PKZIP : pkzip VIQ.ZIP @TEXTFILE.TXT"},
      {215, "C:\\VIQ.DAT below. So for ARJ this becomes :"},
      {228, "   c:\\arcers\\arj.exe a ARCH !C:\\VIQ.DAT,     and for PKZIP :"},
      {241, "   c:\\arcers\\pkzip.exe ARCH @C:\\VIQ.DAT"},
      {280, "adding 1 file to the archive. Instead of the filename you put"},
      {298, "down the word FILE."},
      {363, "        c:\\arcers\\pak.exe a ARCH FILE  ,that's all."},
      {389, "       above option with the TEXTFILE"},
  };
  MakeArchivers("ARJ", Dos(Group(1)));
  const std::string to_extract = std::string(kOpen) + kAddButton + Entry("lh");
  ASSERT_EQ(RunScript(to_extract), 120);
  for (const auto& [y, text] : extract_lines) {
    EXPECT_EQ(ScreenText(75, y, static_cast<int>(text.size())), text) << "at y " << y;
  }
  EXPECT_EQ(gfx::GetPixel(70, 320), 6) << "expected the extract page's colour 6";
  EXPECT_EQ(gfx::GetPixel(60, 330), 0) << "expected the extract page's corner at (60, 330)";

  ASSERT_EQ(RunScript(to_extract + Entry(kArj + " x ARCH DEST")), 120);
  for (const auto& [y, text] : create_lines) {
    EXPECT_EQ(ScreenText(75, y, static_cast<int>(text.size())), text) << "at y " << y;
  }
  EXPECT_EQ(ScreenText(63, 423, 42), "Enter the program for creating LH -files :");
  EXPECT_EQ(gfx::GetPixel(60, 405), 0) << "expected the create page's left edge";
}

std::string Keys(const char* key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += std::string("key ") + key + "\n";
  return keys;
}

// Each refusal shows its ErrorBox and opens the same prompt again with the refused text,
// which the user corrects; at the extract prompt and at the create prompt alike.
TEST_F(ArchiverEditorTest, RefusedCommandIsOfferedAgainForCorrection) {
  struct RefusalCase {
    const char* name;
    std::string error;  // the first line of the ErrorBox
    int x2;             // the right edge of its panel
    std::string first;  // the refused entry
    std::string fix;    // keys that correct it
    std::string fixed;  // the command stored
  };
  const RefusalCase cases[] = {
      {"no full stop", "Extension not specified, try again", 500, "c:\\arcers\\arj x ARCH",
       "key ins\nkey home\n" + Keys("right", 13) + "type .exe\n", kArj + " x ARCH"},
      {"no such program", "archive program not found, try again", 510,
       "c:\\arcers\\arjx.exe x ARCH DEST", "key home\n" + Keys("right", 13) + "key del\n",
       kArj + " x ARCH DEST"},
      {"a directory with a full stop as the program", "archive program not found, try again", 510,
       "c:\\arc.dir x ARCH", "key home\n" + Keys("right", 10) + "key ins\ntype \\arj.exe\n",
       "c:\\arc.dir\\arj.exe x ARCH"},
      {"ARCH in small letters", "word 'ARCH' not found, try again", 510, kArj + " x arch DEST",
       "key end\ntype  ARCH\n", kArj + " x arch DEST ARCH"},
  };
  const std::string extract = kArj + " x ARCH DEST", create = kArj + " a ARCH !C:\\VIQ.DAT";
  for (const RefusalCase& c : cases) {
    for (const bool at_create : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (at_create ? ", create prompt" : ", extract prompt"));
      MakeArchivers("ZIP", Dos(Group(1)));
      const std::string refused = std::string(kAddButton) + Entry("arj") +
                                  (at_create ? Entry(extract) : "") + Entry(c.first);
      ASSERT_EQ(RunScript(kOpen + refused), 120) << "expected the ErrorBox to wait";
      EXPECT_EQ(CentredText((100 + c.x2) / 2, 215, c.error), c.error);
      EXPECT_TRUE(ErrorBoxEndsAt(c.x2)) << "expected the box to end at x " << c.x2;

      const std::string rest = c.fix + "key enter\n" + (at_create ? "" : Entry(create));
      EXPECT_EQ(Visit(refused + kDismiss + rest), 0) << stderr_;
      EXPECT_EQ(TableNow(), Table("ZIPARJ"));
      const std::vector<std::string> group = at_create
                                                 ? std::vector<std::string>{extract, c.fixed, ""}
                                                 : std::vector<std::string>{c.fixed, create, ""};
      EXPECT_EQ(List(), Dos(Group(1)) + Dos(group));
    }
  }
}

// A command that passes every check is stored exactly as typed, whatever follows its
// program part.
TEST_F(ArchiverEditorTest, AcceptedCommandsAreStoredAsTyped) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\ARCERS\\PKZIP.EXE -x ARCH DEST", "c:\\arcers\\pkzip.exe ARCH @C:\\VIQ.DAT"},
      {"c:\\arc.dir\\arj.exe x ARCH DEST FILE WAIT", "c:\\arc.dir\\arj.exe a ARCH FILE"},
      {kArj + " e ARCH", kArj + "  a   ARCHIVE  FILE "},
  };
  for (const auto& [extract, create] : cases) {
    SCOPED_TRACE(extract);
    MakeArchivers("", "", false);
    EXPECT_EQ(Visit(AddScript("x", extract, create)), 0) << stderr_;
    EXPECT_EQ(TableNow(), Table("X  "));
    EXPECT_EQ(List(), Dos({extract, create, ""}));
  }
}

// --- Cancelling ---

// An empty entry or Escape at any prompt writes nothing; the run goes on in the editor.
TEST_F(ArchiverEditorTest, EscapeOrEmptyEntryWritesNothing) {
  const std::string extract = Entry(kArj + " x ARCH DEST");
  const std::pair<const char*, std::string> cases[] = {
      {"escape at the extension", std::string(kAddButton) + "type zo\nkey esc\n"},
      {"empty extension", std::string(kAddButton) + "key enter\n"},
      {"escape at the extract prompt",
       kAddButton + Entry("zo") + "type " + kArj + " x ARCH\nkey esc\n"},
      {"empty extract command", kAddButton + Entry("zo") + "key enter\n"},
      {"escape at the create prompt",
       kAddButton + Entry("zo") + extract + "type " + kArj + " a ARCH FILE\nkey esc\n"},
      {"empty create command", kAddButton + Entry("zo") + extract + "key enter\n"},
      {"escape after a refused create command",
       kAddButton + Entry("zo") + extract + Entry("nothing") + kDismiss + "key esc\n"},
      {"escape after the notice", kAddButton + Entry("a&b") + "key esc\n"},
  };
  const std::string list = Dos(Groups(1, 2));
  for (const auto& [name, actions] : cases) {
    SCOPED_TRACE(name);
    MakeArchivers("ARJZIP", list);
    EXPECT_EQ(Visit(actions, kNoWrites), 0) << stderr_;
    EXPECT_EQ(TableNow(), Table("ARJZIP"));
    EXPECT_EQ(List(), list);
  }
  // Cancelling a command prompt draws the editor from the files again.
  MakeArchivers("ARJZIP", list);
  ASSERT_EQ(RunScript(kOpen + std::string(kAddButton) + Entry("zo") + extract + "key esc\n"), 120);
  EXPECT_EQ(ScreenText(70, 70, 20, 15), "Current Extensions :");
  EXPECT_EQ(ScreenText(100, 90, 3) + ScreenText(100, 102, 3) + ScreenText(100, 114, 3),
            "ARJZIP   ");
}

// --- The pointer ---

// Wherever the editor waits for a click the pointer is shown, and while a prompt waits
// for keys it is hidden: every hide of a drawing step is matched by its show.
TEST_F(ArchiverEditorTest, PointerIsShownExactlyWhileTheEditorWaitsForTheMouse) {
  struct WaitCase {
    const char* name;
    std::string actions;
    bool for_keys;  // a line editor waits: the pointer is hidden
  };
  const std::string extract = Entry(kArj + " x ARCH DEST");
  const WaitCase cases[] = {
      {"click loop", "", false},
      {"click loop after a stray click", "click 200 200\n", false},
      {"click loop after a delete", DeleteAt(110, 92), false},
      {"click loop after a pick of nothing", DeleteAt(300, 300), false},
      {"waiting for the pick", kDeleteButton, false},
      {"extension prompt", kAddButton, true},
      {"extension prompt after the notice", kAddButton + Entry("abcd"), true},
      {"click loop after a cancelled extension", kAddButton + std::string("key esc\n"), false},
      {"extract prompt", kAddButton + Entry("zo"), true},
      {"ErrorBox of a refused command", kAddButton + Entry("zo") + Entry("arj"), false},
      {"create prompt", kAddButton + Entry("zo") + extract, true},
      {"click loop after a cancelled create prompt",
       kAddButton + Entry("zo") + extract + "key esc\n", false},
      {"click loop after an add", AddScript("zo", kArj + " x ARCH", kArj + " a ARCH FILE"), false},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeArchivers("ARJZIP", Dos(Groups(1, 2)));
    ASSERT_EQ(RunScript(kOpen + c.actions), 120) << "expected the script to end at a wait";
    const int want = c.for_keys ? -1 : 0;
    EXPECT_EQ(platform::mouse::VisibilityCounter(), want)
        << "expected the pointer's counter " << want << ", got "
        << platform::mouse::VisibilityCounter();
  }
}

// --- Failing file operations ---

// Whatever write fails, VIQ_ARCH.DAT is never lost and the pair stays in step: a delete
// leaves the list and the table both as they were (its table failing after its list puts
// the old list back), and says so; an add writes the list first, so a failing table leaves
// the new group unread behind the old table's entries.
TEST_F(ArchiverEditorTest, FailingWriteKeepsTheArchiverPairInStep) {
  const std::string old = Dos(Groups(1, 3));
  const std::string after_delete = Dos(Group(1)) + Dos(Group(3));
  const fs::path record = root_ / "VIQ" / "VIQ_ARCH.RDO";
  int failures = 0, put_back = 0;
  for (int k = 1; k <= 40; ++k) {
    SCOPED_TRACE("delete, write " + std::to_string(k) + " fails");
    MakeArchivers("ARJZIPLZH", old);
    const int code = Visit(DeleteAt(110, 100), "write:" + std::to_string(k));
    ASSERT_TRUE(ListExists()) << "expected VIQ_ARCH.DAT to be there";
    if (code == 0) {
      EXPECT_EQ(List(), after_delete);
      EXPECT_EQ(TableNow(), Table("ARJLZH"));
      EXPECT_FALSE(fs::exists(record));
      break;
    }
    ++failures;
    EXPECT_EQ(code, 101) << stderr_;
    EXPECT_EQ(stderr_.rfind("Runtime error 101 at ", 0), 0u)
        << "expected the run-time error report, got \"" << stderr_ << "\"";
    EXPECT_EQ(TableNow(), Table("ARJZIPLZH")) << "expected the table as it was";
    EXPECT_EQ(List(), old) << "expected VIQ_ARCH.DAT as it was";
    EXPECT_FALSE(fs::exists(record));
    EXPECT_NE(stderr_.find("nothing was changed"), std::string::npos) << stderr_;
    if (stderr_.find("VIQ_ARCH.DAT was put back as it was") != std::string::npos) ++put_back;
  }
  EXPECT_GT(failures, 1) << "expected faults to hit the record and the list";
  EXPECT_EQ(put_back, 1) << "expected the table's one write to have the old list put back";

  // The rename of VIQ.TMP over the list is the one step that replaces it.
  MakeArchivers("ARJZIPLZH", old);
  EXPECT_EQ(Visit(DeleteAt(110, 100), "rename:1"), 5) << stderr_;
  EXPECT_EQ(List(), old);
  EXPECT_EQ(TableNow(), Table("ARJZIPLZH"));
  EXPECT_FALSE(fs::exists(record));

  const std::string extract = kArj + " x ARCH DEST", create = kArj + " a ARCH FILE";
  const std::string added = old + Dos({extract, create, ""});
  for (int k = 1; k <= 20; ++k) {
    SCOPED_TRACE("add, write " + std::to_string(k) + " fails");
    MakeArchivers("ARJZIPLZH", old);
    const int code = Visit(AddScript("pak", extract, create), "write:" + std::to_string(k));
    ASSERT_TRUE(ListExists()) << "expected VIQ_ARCH.DAT to be there";
    const std::string list = List();
    if (code == 0) {
      EXPECT_EQ(list, added);
      EXPECT_EQ(TableNow(), Table("ARJZIPLZHPAK"));
      break;
    }
    EXPECT_EQ(code, 101) << stderr_;
    EXPECT_EQ(TableNow(), Table("ARJZIPLZH")) << "expected the table written after the list";
    EXPECT_TRUE(list == old || list == added) << list;
  }
}

}  // namespace
}  // namespace config_test
