// The programs on hostile files: a loader too short for its settings bytes, main program
// files whose patch markers sit at the edges of the search window or are missing, list
// files as other tools or damaged disks leave them, and host directories whose names hold
// blanks and non-ASCII characters. Each run has a time limit; every case must end in the
// behaviour the file rules give, never in a crash, a hang or a damaged file.
#include <gtest/gtest.h>

#include <regex>

#include "scenario.h"
#include "tests/dos_text_reader.h"
#include "timed_run.h"

namespace {

namespace fs = std::filesystem;
using scenario::TimedResult;
using namespace std::string_literals;  // "\0"s: literals that hold NUL bytes

constexpr char kQuitAndSave[] = "click 175 435\n";
constexpr char kQuitWithoutSave[] = "click 375 435\n";
constexpr char kDamaged[] = "VIQ.PRG is damaged: patch markers not found\n";

// The run-time error report and the line for people after it.
bool IsRunTimeErrorLine(const std::string& err, int number) {
  return std::regex_match(err, std::regex("Runtime error " + std::to_string(number) +
                                          " at [0-9A-F]{4}:[0-9A-F]{4}\\.\nVIQCFG: [^\n]+\n"));
}

std::string Bytes(const fs::path& file) {
  return scenario::ReadText(file);
}

// A VIQ.PRG of `size` bytes (zeros) with `pieces` put at positions of the search window
// (index 0 is byte 124000).
std::string Prg(size_t size, const std::vector<std::pair<size_t, std::string>>& pieces) {
  std::string prg(size, '\0');
  for (const auto& [index, bytes] : pieces) prg.replace(124000 + index, bytes.size(), bytes);
  return prg;
}

// The slots after the "~~" pair as the file manager's files hold them: table, gap,
// install-directory field.
std::string Slots() {
  return std::string("ARJZIP") + std::string(54, '~') + std::string(4, '\0') + std::string(42, '%');
}

class HostileFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { scenario::MakeDistribution(Dir()); }

  fs::path Dir() const { return drive_.path() / "VIQ"; }

  TimedResult Config(const std::string& script, std::map<std::string, std::string> env = {}) {
    scenario::WriteText(drive_.path() / "script.txt", script);
    env["VIQ_DRIVE_C"] = drive_.path().string();
    env["VIQ_VIDEO"] = "headless";
    env["VIQ_SCRIPT"] = (drive_.path() / "script.txt").string();
    return scenario::Run("VIQCFG", {"C:\\VIQ\\"}, env, drive_.path());
  }

  scenario::TempDir drive_;
};

// --- The loader ---

TEST_F(HostileFilesTest, LoaderTooShortForTheSettingsBytesEndsWithARunTimeError) {
  const std::string com = Bytes(Dir() / "VIQ.COM");
  for (size_t size = 0; size <= 4; ++size) {
    SCOPED_TRACE("VIQ.COM of " + std::to_string(size) + " bytes");
    scenario::WriteText(Dir() / "VIQ.COM", com.substr(0, size));
    const TimedResult run = Config(kQuitAndSave);
    EXPECT_EQ(run.exit_code, 100) << "expected run-time error 100, got " << Describe(run);
    EXPECT_TRUE(IsRunTimeErrorLine(run.err, 100)) << "got " << Describe(run);
    EXPECT_EQ(Bytes(Dir() / "VIQ.COM"), com.substr(0, size)) << "expected VIQ.COM untouched";
  }
  // Five bytes hold both settings bytes: the program runs and saves them.
  scenario::WriteText(Dir() / "VIQ.COM", com.substr(0, 5));
  const TimedResult run = Config(kQuitAndSave);
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_EQ(Bytes(Dir() / "VIQ.COM"), com.substr(0, 5));

  fs::remove(Dir() / "VIQ.COM");
  const TimedResult missing = Config(kQuitAndSave);
  EXPECT_EQ(missing.exit_code, 2) << Describe(missing);
  EXPECT_TRUE(IsRunTimeErrorLine(missing.err, 2)) << Describe(missing);
  EXPECT_FALSE(fs::exists(Dir() / "VIQ.COM")) << "expected no VIQ.COM to be made";
}

// --- The patch markers of VIQ.PRG, for VIQCFG's 4000-byte window ---

TEST_F(HostileFilesTest, ConfigurationFindsMarkersOnlyInsideItsWindow) {
  struct Case {
    const char* name;
    std::string prg;
    bool found;
  };
  const std::string delay = "\x05&&&&&\x0A";
  const Case cases[] = {
      {"empty file", "", false},
      {"shorter than 124000 bytes", std::string(123999, '~'), false},
      {"ends where the window begins", std::string(124000, '~'), false},
      {"\"~~\" the window's last two bytes", Prg(124000 + 4000, {{3998, "~~"}}), false},
      // The slots after the pair would lie beyond the end: a save would lengthen the file.
      {"\"~~\" then \"&&\" as the file's last four bytes", Prg(124000 + 4000, {{3996, "~~&&"}}),
       false},
      {"the same with the file going on", Prg(130000, {{3996, "~~&&&&&\x0A"}}), true},
      {"a lone '~' the window's last byte, its partner the first byte after it",
       Prg(130000, {{100, "~x~y"}, {3999, "~~"}, {4100, delay}}), false},
      {"'&' the window's last byte, its partner after it",
       Prg(130000, {{100, "~~" + Slots()}, {3999, "&&&&&\x0A"}}), false},
      {"\"&&\" only before the \"~~\"", Prg(130000, {{10, delay}, {200, "~~" + Slots()}}), false},
      {"a lone '~', then the pair", Prg(130000, {{0, "a~b~~" + Slots() + delay}}), true},
      {"\"&&\" right after \"~~\", file ending in the delay marker",
       Prg(124000 + 7, {{0, "~~&&&&&"}}), false},
      {"the delay marker ending the file after whole slots",
       Prg(124000 + 200, {{0, "~~" + Slots()}, {193, "&&&&&\x0A"}}).substr(0, 124000 + 198), false},
      {"the delay byte the file's last byte",
       Prg(124000 + 199, {{0, "~~" + Slots()}, {193, "&&&&&\x0A"}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scenario::WriteText(Dir() / "VIQ.PRG", c.prg);
    const TimedResult run = Config(kQuitAndSave);
    if (c.found) {
      EXPECT_EQ(run.exit_code, 0) << Describe(run);
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_EQ(run.exit_code, 1) << Describe(run);
      EXPECT_EQ(run.err, kDamaged);
    }
    EXPECT_TRUE(Bytes(Dir() / "VIQ.PRG") == c.prg) << "expected VIQ.PRG untouched";
  }
}

// The delay goes 5 bytes after the first "&&" at or after the "~~" pair: a marker-like run
// of '&' before the pair is not the delay marker and stays as it is; a stray "&&" between
// the pair and the delay marker (which the file manager's files must not hold) is taken
// for it, and the delay byte lands after it, changing nothing else.
TEST_F(HostileFilesTest, DelayIsWrittenAfterTheFirstAmpersandPairAfterTheTildePair) {
  struct Case {
    const char* name;
    std::string prg;
    size_t delay;  // window index of the byte the delay goes into
  };
  const Case cases[] = {
      {"\"&&\" before the pair",
       Prg(130000, {{10, "\x05&&&&&\x07"}, {200, "~~" + Slots()}, {320, "\x05&&&&&\x0A"}}), 326},
      {"\"&&\" in the gap after the pair",
       Prg(130000, {{200, "~~" + Slots().substr(0, 60) + "&&xy"}, {320, "\x05&&&&&\x0A"}}), 267},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scenario::WriteText(Dir() / "VIQ.PRG", c.prg);
    // Exploding windows: Yes, the delay 33, Ok; then Quit and Save.
    const TimedResult run = Config(std::string("click 65 375\nclick 230 320\ntype 33\n"
                                               "key enter\nclick 540 250\n") +
                                   kQuitAndSave);
    ASSERT_EQ(run.exit_code, 0) << Describe(run);
    std::string expected = c.prg;
    expected[124000 + c.delay] = 33;
    const std::string now = Bytes(Dir() / "VIQ.PRG");
    ASSERT_EQ(now.size(), expected.size());
    EXPECT_EQ(static_cast<int>(now[124000 + c.delay]), 33) << "expected the delay there";
    EXPECT_TRUE(now == expected) << "expected no other byte changed";
  }
}

// --- The patch markers, for the installer's 10000-byte window ---

class HostileInstallTest : public ::testing::Test {
 protected:
  void SetUp() override { scenario::MakeDistribution(Dist()); }

  fs::path Dist() const { return drive_.path() / "DIST"; }

  TimedResult Install(const std::string& answers) {
    return scenario::Run("install", {}, {{"VIQ_DRIVE_C", drive_.path().string()}}, Dist(), answers);
  }

  scenario::TempDir drive_;
};

TEST_F(HostileInstallTest, InstallerFindsThePairOnlyInsideItsWindow) {
  struct Case {
    const char* name;
    std::string prg;
    size_t pair;  // index of the pair in the window, or npos when none counts
  };
  constexpr size_t kNone = std::string::npos;
  const Case cases[] = {
      {"shorter than 124000 bytes", std::string(100000, '~'), kNone},
      {"a lone '~' the window's last byte, its partner after it",
       Prg(140000, {{9999, "~~" + Slots()}}), kNone},
      {"\"~~\" the window's last two bytes, the slots after the window",
       Prg(140000, {{9998, "~~" + Slots()}}), 9998},
      {"\"~~\" beyond the configuration's window", Prg(140000, {{5000, "~~" + Slots()}}), 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(drive_.path() / "VIQ");
    scenario::WriteText(Dist() / "VIQ.PRG", c.prg);
    const TimedResult run = Install("c:\\viq\n\n\n");
    if (c.pair == kNone) {
      EXPECT_EQ(run.exit_code, 1) << Describe(run);
      EXPECT_EQ(run.err, kDamaged);
      EXPECT_EQ(run.out.find("Welcome"), std::string::npos) << "expected no welcome page";
      EXPECT_FALSE(fs::exists(drive_.path() / "VIQ")) << "expected nothing installed";
      continue;
    }
    ASSERT_EQ(run.exit_code, 0) << Describe(run);
    const std::string installed = Bytes(drive_.path() / "VIQ" / "VIQ.PRG");
    ASSERT_EQ(installed.size(), c.prg.size()) << "expected the copy to keep its size";
    const size_t marker = 124000 + c.pair + 2;
    EXPECT_EQ(installed.substr(marker + 64, 42), "C:\\VIQ\\" + std::string(35, '%'));
    // No archive directory was given: the table stays as the distribution had it.
    EXPECT_EQ(installed.substr(0, marker + 64), c.prg.substr(0, marker + 64));
    EXPECT_EQ(installed.substr(marker + 106), c.prg.substr(marker + 106));
  }
}

// --- List files as other tools leave them ---

using test_model::DosLines;

std::string Dos(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

struct HostileList {
  const char* name;
  std::string bytes;
};

// Three lines (the default and two associations) in every damaged form, and one long list.
std::vector<HostileList> HostileViewLists() {
  const std::string a = "C:\\VIEW.EXE", b = "PCXc:\\utils\\display.exe /a", c = "ZIPc:\\z.exe";
  std::string many = Dos({a});
  for (int k = 2; k <= 100000; ++k) many += "E" + std::to_string(k % 100) + "c:\\p.exe /x\r\n";
  return {
      {"NUL bytes", a + "\r\nPCX\0c:\\d\0.exe\r\n"s + c + "\r\n"},
      {"Ctrl-Z after line 2", a + "\r\n" + b + "\r\n\x1A" + c + "\r\n"},
      {"Ctrl-Z in line 2", a +
                               "\r\nPCX\x1A"
                               "c:\\d.exe\r\n" +
                               c + "\r\n"},
      {"a line of 300 characters", a + "\r\nPCX" + std::string(297, 'x') + "\r\n" + c + "\r\n"},
      {"no final line end", a + "\r\n" + b + "\r\n" + c},
      {"LF line ends", a + "\n" + b + "\n" + c + "\n"},
      {"CR line ends", a + "\r" + b + "\r" + c + "\r"},
      {"100,000 lines", many},
      {"an empty file", ""},
  };
}

class HostileListTest : public HostileFilesTest {
 protected:
  void SetUp() override {
    HostileFilesTest::SetUp();
    fs::create_directories(drive_.path() / "UTILS");
    scenario::WriteText(drive_.path() / "UTILS" / "DISPLAY.EXE", "x");
    fs::create_directories(drive_.path() / "ARCERS");
    scenario::WriteText(drive_.path() / "ARCERS" / "ARJ.EXE", "x");
  }

  std::string View() const { return Bytes(Dir() / "VIQ_VIEW.DAT"); }
  std::string Arch() const { return Bytes(Dir() / "VIQ_ARCH.DAT"); }
  bool ScratchLeft() const { return fs::exists(Dir() / "VIQ.TMP"); }
};

// The association editor: row 1 of the menu and its notice; Back to Main and out.
constexpr char kAssociations[] = "click 65 95\nclick 320 300\n";
constexpr char kAssociationsBack[] = "click 540 40\n";

TEST_F(HostileListTest, AssociationEditorKeepsEveryLineAReaderSees) {
  struct Operation {
    const char* name;
    std::string actions;
    // The lines a reader finds afterwards, from those it found before.
    std::vector<std::string> (*expected)(std::vector<std::string>);
  };
  const Operation operations[] = {
      {"browse", "key pgdn\nkey pgdn\nkey pgup\n", [](std::vector<std::string> l) { return l; }},
      {"delete line 2", "click 300 40\nclick 40 98\n",
       [](std::vector<std::string> l) {
         if (l.size() >= 2) l.erase(l.begin() + 1);  // a line 2 past the end: no change
         return l;
       }},
      {"delete the default", "click 300 40\nclick 45 85\nclick 115 150\n",
       [](std::vector<std::string> l) {
         if (l.empty()) l.emplace_back();  // no line reads as an empty DefaultViewer
         l[0] = "NOTHING";
         return l;
       }},
      {"add an association",
       "click 100 40\ntype gif\nkey enter\ntype c:\\utils\\display.exe\n"
       "key enter\n",
       [](std::vector<std::string> l) {
         if (l.empty()) l.emplace_back();  // the empty DefaultViewer stays line 1
         l.push_back("GIFc:\\utils\\display.exe");
         return l;
       }},
  };
  for (const HostileList& list : HostileViewLists()) {
    for (const Operation& operation : operations) {
      SCOPED_TRACE(std::string(list.name) + ", " + operation.name);
      scenario::WriteText(Dir() / "VIQ_VIEW.DAT", list.bytes);
      const TimedResult run =
          Config(kAssociations + operation.actions + kAssociationsBack + kQuitWithoutSave);
      ASSERT_EQ(run.exit_code, 0) << Describe(run);
      EXPECT_FALSE(ScratchLeft()) << "expected no VIQ.TMP left";
      const std::string after = View();
      if (operation.expected == operations[0].expected) {
        EXPECT_TRUE(after == list.bytes) << "expected browsing to leave the bytes as they were";
        continue;
      }
      const std::vector<std::string> expected = operation.expected(DosLines(list.bytes));
      EXPECT_TRUE(DosLines(after) == expected) << "expected the lines a reader saw, changed only "
                                                  "by the operation";
    }
  }
}

// Adding an association to a list whose last line has no line end, or to an empty list:
// the new line stands on its own after every line a reader saw, and an empty list keeps
// its empty `DefaultViewer` as line 1.
TEST_F(HostileListTest, AddingKeepsTheLinesAReaderSaw) {
  const std::string add = std::string(kAssociations) +
                          "click 100 40\ntype gif\nkey enter\n"
                          "type c:\\utils\\display.exe\nkey enter\n" +
                          kAssociationsBack + kQuitWithoutSave;
  const std::string gif = "GIFc:\\utils\\display.exe";
  const struct {
    const char* name;
    std::string list;
    std::vector<std::string> expected;
  } cases[] = {
      {"no final line end", "C:\\VIEW.EXE\r\nZIPc:\\z.exe", {"C:\\VIEW.EXE", "ZIPc:\\z.exe", gif}},
      {"an empty file", "", {"", gif}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scenario::WriteText(Dir() / "VIQ_VIEW.DAT", c.list);
    const TimedResult run = Config(add);
    ASSERT_EQ(run.exit_code, 0) << Describe(run);
    EXPECT_TRUE(DosLines(View()) == c.expected) << "got \"" << View() << "\"";
  }
}

// The archiver editor rewrites VIQ_ARCH.DAT when it deletes an archiver and appends to it
// when it adds one; the table of VIQ.PRG says how many groups of three lines count.
constexpr char kArchivers[] = "click 65 255\n";
constexpr char kArchiversBack[] = "click 440 357\n";

TEST_F(HostileListTest, ArchiverEditorKeepsTheGroupsAReaderSees) {
  scenario::MakeDistribution(Dir(), {"--table", "ARJZIPLZH"});
  const std::string x = "c:\\arcers\\arj.exe x ARCH DEST", y = "c:\\arcers\\arj.exe a ARCH FILE";
  const std::vector<HostileList> lists = {
      {"NUL bytes", x + "\0\r\n"s + y + "\r\n\r\n" + x + "\r\n\0"s + y + "\r\n\r\n"},
      {"Ctrl-Z in group 2", x + "\r\n" + y + "\r\n\r\n" + x + "\x1A\r\n" + y + "\r\n\r\n"},
      {"a line of 300 characters", x + std::string(280, 'q') + "\r\n" + y + "\r\n\r\n"},
      {"no final line end", x + "\r\n" + y + "\r\n\r\n" + x + "\r\n" + y},
      {"LF line ends", x + "\n" + y + "\n\n" + x + "\n" + y + "\n\n"},
      {"CR line ends", x + "\r" + y + "\r\r" + x + "\r" + y + "\r\r"},
      {"more lines than groups", Dos(std::vector<std::string>(40, x))},
      {"100,000 lines", Dos(std::vector<std::string>(100000, y))},
      {"an empty file", ""},
  };
  struct Operation {
    const char* name;
    std::string actions;
    std::vector<std::string> (*expected)(std::vector<std::string>);
  };
  const Operation operations[] = {
      {"delete the first archiver", "click 440 287\nclick 110 92\n",
       [](std::vector<std::string> l) {
         l.resize(9);
         l.erase(l.begin(), l.begin() + 3);
         return l;
       }},
      {"add an archiver",
       "click 440 322\ntype zoo\nkey enter\ntype c:\\arcers\\arj.exe x ARCH\n"
       "key enter\ntype c:\\arcers\\arj.exe a ARCH FILE\nkey enter\n",
       [](std::vector<std::string> l) {
         l.resize(9);  // the new group follows the three groups of the table
         l.insert(l.end(), {"c:\\arcers\\arj.exe x ARCH", "c:\\arcers\\arj.exe a ARCH FILE", ""});
         return l;
       }},
  };
  for (const HostileList& list : lists) {
    for (const Operation& operation : operations) {
      SCOPED_TRACE(std::string(list.name) + ", " + operation.name);
      scenario::MakeDistribution(Dir(), {"--table", "ARJZIPLZH"});
      scenario::WriteText(Dir() / "VIQ_ARCH.DAT", list.bytes);
      const TimedResult run =
          Config(kArchivers + operation.actions + kArchiversBack + kQuitWithoutSave);
      ASSERT_EQ(run.exit_code, 0) << Describe(run);
      EXPECT_FALSE(ScratchLeft()) << "expected no VIQ.TMP left";
      const std::vector<std::string> expected = operation.expected(DosLines(list.bytes));
      EXPECT_TRUE(DosLines(Arch()) == expected) << "expected the groups a reader saw, changed only "
                                                   "by the operation";
    }
  }
}

// --- Host names ---

// The host directories behind the drives may have any name: blanks and UTF-8 in the
// drive's directory and in the directory the installer starts in (which no drive holds,
// so it becomes D:) change nothing of what the programs do.
TEST(HostileNamesTest, BlanksAndNonAsciiInHostDirectoriesWork) {
  scenario::TempDir scratch;
  const fs::path drive = scratch.path() / fs::path(u8"drive with blank \u00E9");
  const fs::path dist = scratch.path() / fs::path(u8"dist \u00FC \u20AC");
  fs::create_directories(drive / "UTILS");
  scenario::WriteText(drive / "UTILS" / "DISPLAY.EXE", "x");
  scenario::MakeDistribution(dist);

  const TimedResult installed =
      scenario::Run("install", {}, {{"VIQ_DRIVE_C", scenario::Utf8(drive)}}, dist, "c:\\viq\n\n\n");
  ASSERT_EQ(installed.exit_code, 0) << Describe(installed);
  EXPECT_EQ(Bytes(drive / "VIQ" / "VIQ.COM").substr(174, 14), "C:\\VIQ\\VIQ.PRG");
  EXPECT_NE(Bytes(drive / "VIQ" / "VIQ.PRG").find("C:\\VIQ\\" + std::string(35, '%')),
            std::string::npos)
      << "expected the install-directory slot written";

  // One column, an association added (a rewrite-free append) and the default deleted (a
  // rewrite through VIQ.TMP), then Quit and Save.
  scenario::WriteText(scratch.path() / "script.txt",
                      "click 65 135\nclick 100 170\n"
                      "click 65 95\nclick 320 300\n"
                      "click 100 40\ntype gif\nkey enter\ntype c:\\utils\\display.exe\nkey enter\n"
                      "click 300 40\nclick 45 85\nclick 115 150\n"
                      "click 540 40\n" +
                          std::string(kQuitAndSave));
  const std::string com_before = Bytes(drive / "VIQ" / "VIQ.COM");
  const TimedResult configured =
      scenario::Run("VIQCFG", {"C:\\VIQ\\"},
                    {{"VIQ_DRIVE_C", scenario::Utf8(drive)},
                     {"VIQ_VIDEO", "headless"},
                     {"VIQ_SCRIPT", scenario::Utf8(scratch.path() / "script.txt")}},
                    drive);
  ASSERT_EQ(configured.exit_code, 0) << Describe(configured);
  EXPECT_EQ(Bytes(drive / "VIQ" / "VIQ.COM")[3], com_before[3] | 0x20) << "expected one column";
  EXPECT_EQ(Bytes(drive / "VIQ" / "VIQ_VIEW.DAT"), "NOTHING\r\nGIFc:\\utils\\display.exe\r\n");
  EXPECT_FALSE(fs::exists(drive / "VIQ" / "VIQ.TMP"));
}

}  // namespace
