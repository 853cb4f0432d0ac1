// The association editor run as the user meets it: VIQCFG started on a stand-in
// distribution, driven by an input script from the main menu's row 1, and judged by the
// exact bytes of VIQ_VIEW.DAT afterwards and by what stands on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/startup.h"
#include "platform/host/host_places.h"
#include "platform/machine/fonts.h"
#include "platform/machine/graphics.h"
#include "platform/program/process.h"
#include "screen_text.h"
#include "tests/support/scratch_drive.h"
#include "tools/stand_in_distribution.h"

namespace {

namespace fs = std::filesystem;
namespace gfx = platform::graphics;

// Script pieces. The main menu's row 1 opens the editor, whose notice takes one click.
constexpr char kOpen[] = "click 65 95\nclick 320 300\n";
constexpr char kLeave[] = "click 540 40\nclick 375 435\n";  // Back to Main, Quit without Save
constexpr char kAddButton[] = "click 100 40\n";
constexpr char kDeleteButton[] = "click 300 40\n";
constexpr char kPgDn[] = "click 575 110\n";
constexpr char kPgUp[] = "click 575 85\n";
constexpr char kDismiss[] = "click 320 300\n";  // closes an ErrorBox

const std::string kDefault = "C:\\VIEW.EXE";

std::string Dos(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Line k (from 2) of a numbered list: extension "002", "003", ... and a command with
// parameters, so that a row shows "002" and "c:\p2.exe ".
std::string NumberedLine(int k) {
  char extension[16];
  std::snprintf(extension, sizeof extension, "%03d", k);
  return std::string(extension) + "c:\\p" + std::to_string(k) + ".exe /x";
}

std::vector<std::string> NumberedList(int lines) {
  std::vector<std::string> list = {kDefault};
  for (int k = 2; k <= lines; ++k) list.push_back(NumberedLine(k));
  return list;
}

std::vector<std::string> Without(std::vector<std::string> lines, size_t k) {
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k - 1));
  return lines;
}

// A click on the row that a delete picks: `row` counted from 0 on the page.
std::string DeleteRow(int row, int x = 45) {
  return std::string(kDeleteButton) + "click " + std::to_string(x) + " " +
         std::to_string(85 + 13 * row + 5) + "\n";
}

using config_test::ScreenText;

// Whether the cell at (x, y) shows exactly the 8 x 8 glyph of `code` in `colour`.
bool CellShows(int x, int y, uint8_t code, uint8_t colour = 1) {
  const uint8_t* glyph = platform::fonts::Glyph8x8(code);
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const bool set = (glyph[r] & (0x80 >> c)) != 0;
      if ((gfx::GetPixel(x + c, y + r) == colour) != set) return false;
    }
  }
  return true;
}

// A page button is drawn when the pixel just inside its bevel has the button fill 11; the
// editor's panel there is colour 3.
bool PgDnShown() {
  return gfx::GetPixel(553, 115) == 11;
}
bool PgUpShown() {
  return gfx::GetPixel(553, 90) == 11;
}

class AssociationEditorTest : public test_support::ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    root_ = Root();
    stand_in::WriteDistribution(root_ / "VIQ", {},
                                fs::path(VIQ_BIN_DIR) / platform::host::ProgramFileName("VIQCFG"));
    // The programs that the tests associate; the drive's root is the current directory.
    fs::create_directories(root_ / "UTILS");
    fs::create_directories(root_ / "ARC");
    Host("UTILS/DISPLAY.EXE", "x");
    Host("ARC/PKUNZIP.EXE", "x");
    Host("4DOS.EXE", "x");
    MapDrive('C', root_);
    env_.Set("VIQ_VIDEO", "headless");
    StartIn("");
  }

  void Host(const std::string& name, const std::string& bytes) const {
    std::ofstream out(root_ / name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  void PutList(const std::string& bytes) const { Host("VIQ/VIQ_VIEW.DAT", bytes); }

  std::string Get(const std::string& name) const {
    std::ifstream in(root_ / "VIQ" / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::string List() const { return Get("VIQ_VIEW.DAT"); }
  bool ScratchLeft() const { return fs::exists(root_ / "VIQ" / "VIQ.TMP"); }

  // Runs VIQCFG on C:\VIQ\ with `script`; gives the exit code, standard error in stderr_.
  int Run(const std::string& script) {
    const fs::path path = root_ / "script.txt";
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << script;
    }
    env_.Set("VIQ_SCRIPT", path.string());
    std::string program = "VIQCFG", dir = "C:\\VIQ\\";
    char* argv[] = {program.data(), dir.data(), nullptr};
    ::testing::internal::CaptureStderr();
    const int code =
        platform::process::RunProgram(2, argv, platform::process::Kind::Graphics, config::Main);
    stderr_ = ::testing::internal::GetCapturedStderr();
    return code;
  }

  // A whole visit: into the editor, `actions`, back to the menu and out.
  int Visit(const std::string& actions) { return Run(kOpen + actions + kLeave); }

  fs::path root_;
  std::string stderr_;
};

// --- Adding ---

struct AddCase {
  const char* name;
  std::string typed;  // script lines after the Add button
  std::string line;   // the new last line
};

TEST_F(AssociationEditorTest, AddAppendsTheEncodedAssociationAsTheLastLine) {
  const std::string old = Dos({kDefault, "ARJc:\\arc\\arj.exe x"});
  const std::vector<AddCase> cases = {
      {"markers", "type pcx\nkey enter\ntype c:\\utils\\display.exe FILE /a /r\nkey enter\n",
       "PCXc:\\utils\\display.exe \xD5 /a /r"},
      {"wait", "type zip\nkey enter\ntype c:\\arc\\pkunzip.exe -v WAIT\nkey enter\n",
       "ZIPc:\\arc\\pkunzip.exe -v \xD0"},
      {"one letter", "type c\nkey enter\ntype C:\\UTILS\\DISPLAY.EXE\nkey enter\n",
       "C  C:\\UTILS\\DISPLAY.EXE"},
      {"relative program", "type Lh\nkey enter\ntype 4dos.exe FILE WAIT\nkey enter\n",
       "LH 4dos.exe \xD0\xD5 "},
      // Four characters open the extension prompt again, empty: "pcx" is not typed after them.
      {"long extension",
       "type abcd\nkey enter\ntype pcx\nkey enter\n"
       "type c:\\utils\\display.exe\nkey enter\n",
       "PCXc:\\utils\\display.exe"},
  };
  for (const AddCase& c : cases) {
    PutList(old);
    EXPECT_EQ(Visit(kAddButton + c.typed), 0) << c.name << ": " << stderr_;
    EXPECT_EQ(List(), old + c.line + "\r\n") << c.name;
    EXPECT_FALSE(ScratchLeft()) << c.name;
  }
}

TEST_F(AssociationEditorTest, NewAssociationShowsExtensionAndProgramOnly) {
  PutList(Dos({kDefault}));
  // The script ends in the click loop after the redraw, with the new row on screen.
  EXPECT_EQ(Run(std::string(kOpen) + kAddButton +
                "type pcx\nkey enter\ntype c:\\utils\\display.exe FILE /a /r\nkey enter\n"),
            120);
  EXPECT_EQ(ScreenText(40, 101, 3), "PCX");
  EXPECT_EQ(ScreenText(80, 101, 28), "c:\\utils\\display.exe        ")
      << "the parameters and the marker must not be shown";
}

// Each refusal shows its ErrorBox and opens the program prompt again with the refused
// text, which the user corrects by typing at its end.
TEST_F(AssociationEditorTest, RefusedCommandIsOfferedAgainForCorrection) {
  struct RefusalCase {
    const char* name;
    std::string error;  // the first line of the ErrorBox
    int centre_x;       // the middle of its panel
    std::string first;  // the refused entry
    std::string fix;    // keys that correct it
    std::string line;   // the new last line
  };
  const std::vector<RefusalCase> cases = {
      {"no full stop", "Extension not specified, try again", 300, "c:\\utils\\display /a",
       "key end\nkey ins\nkey left\nkey left\nkey left\ntype .exe\n",
       "PCXc:\\utils\\display.exe /a"},
      {"no such file", "File to associate PCX with not found, try again", 305,
       "c:\\utils\\display.ex", "key end\ntype e\n", "PCXc:\\utils\\display.exe"},
      // 4DOSLIST is an ordinary command when an association is added: no full stop.
      {"4DOSLIST when adding", "Extension not specified, try again", 300, "4DOSLIST",
       "key end\nkey backspace\nkey backspace\nkey backspace\nkey backspace\ntype .exe\n",
       "PCX4DOS.exe"},
  };
  const std::string old = Dos({kDefault});
  for (const RefusalCase& c : cases) {
    PutList(old);
    const std::string refused =
        std::string(kOpen) + kAddButton + "type pcx\nkey enter\ntype " + c.first + "\nkey enter\n";
    // Stopped while the ErrorBox waits: its text is on the screen.
    EXPECT_EQ(Run(refused), 120) << c.name;
    const int length = static_cast<int>(c.error.size());
    EXPECT_EQ(ScreenText(c.centre_x - 4 * length, 215, length), c.error) << c.name;
    EXPECT_EQ(Run(refused + kDismiss + c.fix + "key enter\n" + kLeave), 0)
        << c.name << ": " << stderr_;
    EXPECT_EQ(List(), old + c.line + "\r\n") << c.name;
  }
}

// --- Cancelling ---

TEST_F(AssociationEditorTest, EscapeOrEmptyEntryWritesNothing) {
  const std::string old = Dos({kDefault, "ARJc:\\arc\\arj.exe x", "ZIPc:\\arc\\pkunzip.exe"});
  const std::string change = std::string(kDeleteButton) + "click 45 90\nclick 280 160\n" + kDismiss;
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"escape at the extension", std::string(kAddButton) + "type pcx\nkey esc\n"},
      {"empty extension", std::string(kAddButton) + "key enter\n"},
      {"escape at the program",
       std::string(kAddButton) + "type pcx\nkey enter\ntype c:\\utils\\display.exe\nkey esc\n"},
      {"empty program", std::string(kAddButton) + "type pcx\nkey enter\nkey enter\n"},
      {"escape after a refusal", std::string(kAddButton) +
                                     "type pcx\nkey enter\ntype nothing\nkey enter\n" + kDismiss +
                                     "key esc\n"},
      {"escape when changing the default", change + "type c:\\utils\\display.exe\nkey esc\n"},
      {"empty default", change + "key enter\n"},
      {"delete beside the rows", DeleteRow(1, 251)},
      {"delete left of the rows", DeleteRow(1, 39)},
      {"delete below the last row", DeleteRow(3)},
      {"click beside the buttons", "click 240 40\n"},
  };
  for (const auto& [name, actions] : cases) {
    PutList(old);
    EXPECT_EQ(Visit(actions), 0) << name << ": " << stderr_;
    EXPECT_EQ(List(), old) << name;
    EXPECT_FALSE(ScratchLeft()) << name;
  }
}

// --- Deleting and the default ---

TEST_F(AssociationEditorTest, DeleteRemovesThePickedLine) {
  struct DeleteCase {
    const char* name;
    int lines;
    std::string actions;
    size_t deleted;  // 0: nothing
  };
  const std::vector<DeleteCase> cases = {
      {"second line, top of its row", 28, std::string(kDeleteButton) + "click 40 98\n", 2},
      {"last row of the first page", 28, DeleteRow(27, 250), 28},
      {"first row of the second page", 29, kPgDn + DeleteRow(0), 29},
      {"below the only row of the second page", 29, kPgDn + DeleteRow(1), 0},
      {"last row of the second page", 57, kPgDn + DeleteRow(27), 56},
      {"third page", 57, std::string(kPgDn) + kPgDn + DeleteRow(0), 57},
      {"back on the second page", 57, std::string(kPgDn) + kPgDn + kPgUp + DeleteRow(0), 29},
      {"back on the first page", 57, std::string(kPgDn) + kPgDn + kPgUp + kPgUp + DeleteRow(1), 2},
      {"PgDn where there is no next page", 28, kPgDn + DeleteRow(1), 2},
      {"paging keys", 57, "key pgdn\nkey pgdn\nkey pgup\n" + DeleteRow(1), 30},
  };
  for (const DeleteCase& c : cases) {
    const std::vector<std::string> lines = NumberedList(c.lines);
    PutList(Dos(lines));
    EXPECT_EQ(Visit(c.actions), 0) << c.name << ": " << stderr_;
    EXPECT_EQ(List(), Dos(c.deleted ? Without(lines, c.deleted) : lines)) << c.name;
    EXPECT_FALSE(ScratchLeft()) << c.name;
  }
}

TEST_F(AssociationEditorTest, DefaultIsDeletedOrChanged) {
  struct DefaultCase {
    const char* name;
    const char* comspec;  // nullptr: unset
    std::string actions;  // after the click on "Change" and the 4DOS hint
    std::string line1;
  };
  const std::string delete_default = std::string(kDeleteButton) + "click 45 85\n";
  const std::string change = delete_default + "click 335 170\n" + kDismiss;
  const std::vector<DefaultCase> cases = {
      {"delete", nullptr, delete_default + "click 115 150\n", "NOTHING"},
      {"change", nullptr, change + "type c:\\utils\\display.exe FILE /a\nkey enter\n",
       "c:\\utils\\display.exe \xD5 /a"},
      {"4DOS list", "C:\\4DOS\\4DOS.COM", change + "type 4DOSLIST\nkey enter\n",
       "C:\\4DOS\\4DOS.COM /C LIST"},
      {"4DOS list with wait", "C:\\4DOS\\4DOS.COM", change + "type 4DOSLIST WAIT\nkey enter\n",
       "C:\\4DOS\\4DOS.COM /C LIST \xD0"},
      // Without 4DOS the refusal offers the text again; the user makes a program of it.
      {"4DOS list refused", "C:\\DOS\\COMMAND.COM",
       change + "type 4DOSLIST\nkey enter\n" + kDismiss +
           "key end\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
           "type .EXE\nkey enter\n",
       "4DOS.EXE"},
      {"4DOS list, no COMSPEC", nullptr,
       change + "type 4DOSLIST\nkey enter\n" + kDismiss + "key esc\n", kDefault},
  };
  const std::vector<std::string> rest = {"ARJc:\\arc\\arj.exe x \xD5", "ZIPc:\\arc\\pkunzip.exe"};
  for (const DefaultCase& c : cases) {
    std::vector<std::string> lines = {kDefault};
    lines.insert(lines.end(), rest.begin(), rest.end());
    PutList(Dos(lines));
    if (c.comspec) {
      env_.Set("COMSPEC", c.comspec);
    } else {
      env_.Unset("COMSPEC");
    }
    EXPECT_EQ(Visit(c.actions), 0) << c.name << ": " << stderr_;
    lines[0] = c.line1;
    EXPECT_EQ(List(), Dos(lines)) << c.name;
    EXPECT_FALSE(ScratchLeft()) << c.name;
  }
}

TEST_F(AssociationEditorTest, FourDosRefusalIsShown) {
  PutList(Dos({kDefault}));
  EXPECT_EQ(Run(std::string(kOpen) + kDeleteButton + "click 45 90\nclick 280 160\n" + kDismiss +
                "type 4DOSLIST\nkey enter\n"),
            120);
  const std::string error = "4DOS is not your command processor, try again";
  EXPECT_EQ(
      ScreenText(325 - 4 * static_cast<int>(error.size()), 215, static_cast<int>(error.size())),
      error);
}

// --- The screens ---

TEST_F(AssociationEditorTest, DefaultViewerIsShownWholeWithMarkerGlyphs) {
  PutList(Dos({"c:\\utils\\display.exe \xD0\xD5 /a", "PCXc:\\utils\\display.exe \xD5 /a"}));
  EXPECT_EQ(Run(std::string(kOpen)), 120);
  EXPECT_EQ(ScreenText(35, 60, 22, 15), "Current Associations :");
  EXPECT_EQ(ScreenText(40, 75, 51), "All non-associated extensions are associated with :");
  EXPECT_EQ(ScreenText(80, 88, 21), "c:\\utils\\display.exe ");
  EXPECT_TRUE(CellShows(80 + 8 * 21, 88, 0xD0)) << "expected the glyph of WaitMarker 0xD0";
  EXPECT_TRUE(CellShows(80 + 8 * 22, 88, 0xD5)) << "expected the glyph of FileMarker 0xD5";
  EXPECT_EQ(ScreenText(80 + 8 * 23, 88, 4), " /a ");
  EXPECT_EQ(ScreenText(40, 101, 3), "PCX");
  EXPECT_EQ(ScreenText(80, 101, 24), "c:\\utils\\display.exe    ");
}

TEST_F(AssociationEditorTest, PagesHold28Lines) {
  struct PageCase {
    const char* name;
    int lines;
    std::string actions;
    bool header;              // the first page, with `DefaultViewer`
    std::string first, last;  // extensions at the first and last row heights
    bool pgdn, pgup;
  };
  const std::vector<PageCase> cases = {
      {"28 lines", 28, "", true, "002", "028", false, false},
      {"28 lines, PgDn place clicked", 28, kPgDn, true, "002", "028", false, false},
      {"29 lines", 29, "", true, "002", "028", true, false},
      {"29 lines, second page", 29, kPgDn, false, "029", "   ", false, true},
      {"57 lines, second page", 57, kPgDn, false, "029", "056", true, true},
      {"57 lines, third page", 57, std::string(kPgDn) + kPgDn, false, "057", "   ", false, true},
      {"57 lines, back to the second", 57, std::string(kPgDn) + kPgDn + kPgUp, false, "029", "056",
       true, true},
      {"57 lines, back to the first", 57, std::string(kPgDn) + kPgDn + kPgUp + kPgUp, true, "002",
       "028", true, false},
      {"57 lines, keys", 57, "key pgdn\nkey pgdn\nkey pgup\n", false, "029", "056", true, true},
  };
  for (const PageCase& c : cases) {
    PutList(Dos(NumberedList(c.lines)));
    EXPECT_EQ(Run(kOpen + c.actions), 120) << c.name << ": " << stderr_;
    const std::string header = ScreenText(40, 75, 3);
    EXPECT_EQ(header == "All", c.header) << c.name << ": header cells read \"" << header << "\"";
    if (c.header) {
      EXPECT_EQ(ScreenText(80, 88, 11), kDefault) << c.name;
      EXPECT_EQ(ScreenText(40, 101, 3), c.first) << c.name;
      EXPECT_EQ(ScreenText(80, 101, 10), "c:\\p2.exe ") << c.name;
    } else {
      EXPECT_EQ(ScreenText(40, 88, 3), c.first) << c.name;
    }
    EXPECT_EQ(ScreenText(40, 439, 3), c.last) << c.name;
    EXPECT_EQ(PgDnShown(), c.pgdn) << c.name;
    EXPECT_EQ(PgUpShown(), c.pgup) << c.name;
  }
}

// Going back goes to where a page began when it was first shown, whatever the lines'
// ends and lengths: LF or CR alone, lines longer than the 255 characters a read keeps.
TEST_F(AssociationEditorTest, PagesBackAndForthShowTheSameLines) {
  std::string list = kDefault + "\r\n";
  const char* const ends[] = {"\r\n", "\n", "\r"};
  for (int k = 2; k <= 150; ++k) {
    list += NumberedLine(k) + (k % 7 == 0 ? " " + std::string(300, 'p') : "") + ends[k % 3];
  }
  PutList(list);
  const std::string down5 = std::string(kPgDn) + kPgDn + kPgDn + kPgDn + kPgDn;  // to 141-150
  struct Case {
    const char* name;
    std::string actions;
    std::string first, last;  // extensions of the first and the last row
  };
  const Case cases[] = {
      {"last page", down5, "141", "   "},
      {"back four pages", down5 + kPgUp + kPgUp + kPgUp + kPgUp, "029", "056"},
      {"back two, then on one", down5 + kPgUp + kPgUp + kPgDn, "113", "140"},
      {"back three, on two, back one", down5 + kPgUp + kPgUp + kPgUp + kPgDn + kPgDn + kPgUp, "085",
       "112"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(kOpen + c.actions), 120) << c.name << ": " << stderr_;
    EXPECT_EQ(ScreenText(40, 88, 3), c.first) << c.name;
    EXPECT_EQ(ScreenText(40, 439, 3), c.last) << c.name;
  }
  EXPECT_EQ(Run(kOpen + down5 + kPgUp + kPgUp + kPgUp + kPgUp + kPgUp), 120) << stderr_;
  EXPECT_EQ(ScreenText(80, 88, 11), kDefault) << "expected the first page with its header";
  EXPECT_EQ(ScreenText(40, 101, 3), "002");
}

TEST_F(AssociationEditorTest, NoticeOnEveryVisitAndMenuRedrawnAfter) {
  PutList(Dos({kDefault}));
  // Second visit, stopped while its notice waits.
  EXPECT_EQ(Run(std::string(kOpen) + "click 540 40\nclick 65 95\n"), 120);
  EXPECT_EQ(ScreenText(270 - 4 * 16, 160, 16), "Press any Button");
  EXPECT_EQ(ScreenText(270 - 4 * 38, 115, 38), "All changes made here will immediately");
  // Back in the menu, which has drawn itself again over the editor.
  EXPECT_EQ(Run(std::string(kOpen) + "click 540 40\n"), 120);
  EXPECT_EQ(ScreenText(50, 30, 40, 15), "Welcome to the VIQ configuration program");
}

// --- Failures ---

TEST_F(AssociationEditorTest, MissingListEndsWithRunTimeError2) {
  fs::remove(root_ / "VIQ" / "VIQ_VIEW.DAT");
  EXPECT_EQ(Run(std::string(kOpen)), 2);
  EXPECT_EQ(stderr_.rfind("Runtime error 2 at ", 0), 0u) << "got: " << stderr_;
}

TEST_F(AssociationEditorTest, FailingWriteLeavesTheListWhole) {
  struct FaultCase {
    const char* fault;
    std::string actions;
    int exit_code;
    std::string scratch;  // what VIQ.TMP holds afterwards ("" : absent)
  };
  const std::vector<std::string> lines = NumberedList(5);
  const std::string add =
      std::string(kAddButton) + "type pcx\nkey enter\ntype c:\\utils\\display.exe\nkey enter\n";
  const std::vector<FaultCase> cases = {
      {"rename:1", DeleteRow(2), 5, Dos(Without(lines, 3))},
      {"create:1", DeleteRow(2), 5, ""},
      {"write:2", DeleteRow(2), 101, "partial"},
      {"write:1", add, 101, "partial"},  // the add goes through VIQ.TMP too
      {"rename:1", std::string(kDeleteButton) + "click 45 90\nclick 150 160\n", 5,
       Dos({"NOTHING", NumberedLine(2), NumberedLine(3), NumberedLine(4), NumberedLine(5)})},
  };
  for (const FaultCase& c : cases) {
    PutList(Dos(lines));
    fs::remove(root_ / "VIQ" / "VIQ.TMP");
    env_.Set("VIQ_FAULT", c.fault);
    EXPECT_EQ(Visit(c.actions), c.exit_code) << c.fault << ": " << stderr_;
    env_.Unset("VIQ_FAULT");
    EXPECT_EQ(stderr_.rfind("Runtime error " + std::to_string(c.exit_code) + " at ", 0), 0u)
        << c.fault << ": got " << stderr_;
    EXPECT_EQ(List(), Dos(lines)) << c.fault;
    if (c.scratch.empty()) {
      EXPECT_FALSE(ScratchLeft()) << c.fault;
    } else if (c.scratch != "partial") {
      EXPECT_EQ(Get("VIQ.TMP"), c.scratch) << c.fault;
    }
  }
}

}  // namespace
