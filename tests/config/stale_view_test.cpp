// A stale view: while an editor shows its list, another program changes it. The editor
// run waits at a script's screenshot written into a named pipe that the test reads only
// after it has changed the list as another program would, so the change falls between two
// events of the script, exactly where a user would be looking at the page.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/config/config_run.h"
#include "tests/config/screen_text.h"

namespace config_test {
namespace {

namespace fs = std::filesystem;

std::string Dos(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string Table(const std::string& entries) {
  return entries + std::string(60 - entries.size(), '~');
}

// Reads the named pipe `path` to its end, waiting at most 20 s for its writer; false when
// none came.
bool Drain(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  bool seen = false;
  for (int waits = 0; waits < 2000; ++waits) {
    pollfd wanted{fd, POLLIN, 0};
    ::poll(&wanted, 1, 10);
    char bytes[4096];
    const ssize_t got = ::read(fd, bytes, sizeof bytes);
    if (got > 0) {
      seen = true;
      waits = 0;
    } else if (got == 0 && seen) {
      break;  // the writer has closed it: the screenshot is whole
    }
  }
  ::close(fd);
  return seen;
}

class StaleView : public ConfigRun {
 protected:
  void SetUp() override {
    ConfigRun::SetUp();
    MakeDistribution(0x01, 0x00);
    fs::create_directories(root_ / "ARC");
    for (const char* file : {"ARC/ARJ.EXE", "ARC/ZIP.EXE", "P.EXE"}) {
      WriteHostFile(root_ / file, "x");
    }
    marker_ = TablePlace();
    SetTable("ARJZIPLZH");
    WriteHostFile(Viq("VIQ_ARCH.DAT"), Dos(Groups({"ARJ", "ZIP", "LZH"})));
    WriteHostFile(Viq("VIQ_VIEW.DAT"), Dos(kAssociations));
    for (const char* pipe : {"first.png", "second.png"}) {
      ASSERT_EQ(::mkfifo((root_ / pipe).c_str(), 0600), 0);
    }
  }

  fs::path Viq(const std::string& name) const { return root_ / "VIQ" / name; }

  static std::vector<std::string> Groups(const std::vector<std::string>& entries) {
    std::vector<std::string> lines;
    for (const std::string& entry : entries) {
      lines.insert(lines.end(), {"c:\\arc\\" + entry + ".exe x ARCH DEST",
                                 "c:\\arc\\" + entry + ".exe a ARCH FILE", ""});
    }
    return lines;
  }

  size_t TablePlace() const {
    const std::vector<uint8_t> prg = Prg();
    const std::string pair = "~~";
    auto at = std::search(prg.begin() + 124000, prg.end(), pair.begin(), pair.end());
    return static_cast<size_t>(at - prg.begin()) + 2;
  }
  void SetTable(const std::string& entries) {
    std::vector<uint8_t> prg = Prg();
    const std::string table = Table(entries);
    std::copy(table.begin(), table.end(), prg.begin() + static_cast<std::ptrdiff_t>(marker_));
    WriteHostFile(Viq("VIQ.PRG"), std::string(prg.begin(), prg.end()));  // in place, as written
  }
  std::string TableNow() const {
    const std::vector<uint8_t> prg = Prg();
    return std::string(prg.begin() + marker_, prg.begin() + marker_ + 60);
  }
  std::string Text(const fs::path& file) const {
    const std::vector<uint8_t> bytes = ReadHostFile(file);
    return std::string(bytes.begin(), bytes.end());
  }

  // Another program's rewrite of a list: made whole beside it and renamed over it.
  void Replace(const std::string& name, const std::string& bytes) const {
    WriteHostFile(Viq("OTHER.TMP"), bytes);
    fs::rename(Viq("OTHER.TMP"), Viq(name));
  }

  // Runs VIQCFG on `before`, lets `other` change the files while it waits, then goes on
  // with `after`; the run ends at the input it waits for then (exit 120).
  int RunAroundAnotherProgram(const std::string& before, const std::function<void()>& other,
                              const std::string& after) {
    const std::string pause = "shot " + (root_ / "first.png").string() + "\nshot " +
                              (root_ / "second.png").string() + "\n";
    int code = -1;
    std::thread run([&] { code = Run(before + pause + after); });
    // The first screenshot read whole: the run is at the second, where it stays until the
    // test opens it.
    const bool waiting = Drain(root_ / "first.png");
    if (waiting) other();
    Drain(root_ / "second.png");
    run.join();
    EXPECT_TRUE(waiting) << "expected the run to reach the pause";
    return code;
  }

  // Whether the message box says that another program changed the list.
  bool Told() const {
    const std::string words = "program: it is shown again as it";
    for (int y = 180; y < 262; ++y) {
      if (ScreenText(320 - 4 * static_cast<int>(words.size()), y, static_cast<int>(words.size())) ==
          words) {
        return true;
      }
    }
    return false;
  }

  const std::vector<std::string> kAssociations = {"C:\\VIEW.EXE", "ARJc:\\arc\\arj.exe",
                                                  "ZIPc:\\arc\\zip.exe", "LZHc:\\arc\\lzh.exe"};
  size_t marker_ = 0;
};

constexpr char kAssociationEditor[] = "click 65 95\nclick 320 300\n";
constexpr char kArchiverEditor[] = "click 65 255\n";

// The association editor: another program deletes ARJ while the page shows it; a click on
// the ZIP row, or an association typed in, changes nothing, and the page shows the list as
// the other program left it.
TEST_F(StaleView, AssociationEditorChangesNothingOnAListChangedMeanwhile) {
  const std::vector<std::string> theirs = {kAssociations[0], kAssociations[2], kAssociations[3]};
  const struct {
    const char* name;
    std::string actions;
  } cases[] = {
      {"delete the ZIP row", "click 300 40\nclick 45 116\n"},
      {"add PCX", "click 100 40\ntype pcx\nkey enter\ntype c:\\p.exe\nkey enter\n"},
      {"delete the default viewer", "click 300 40\nclick 45 88\nclick 115 150\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteHostFile(Viq("VIQ_VIEW.DAT"), Dos(kAssociations));
    const int code = RunAroundAnotherProgram(
        kAssociationEditor, [&] { Replace("VIQ_VIEW.DAT", Dos(theirs)); }, c.actions);
    EXPECT_EQ(code, 120);
    EXPECT_EQ(Text(Viq("VIQ_VIEW.DAT")), Dos(theirs)) << "expected the other program's list";
    EXPECT_TRUE(Told()) << "expected the message box";
    EXPECT_EQ(ScreenText(40, 101, 3), "ZIP") << "expected the list shown again";
    EXPECT_EQ(ScreenText(40, 114, 3), "LZH");
  }
}

// The archiver editor: another program deletes ARJ (table and list), adds an archiver, or
// changes only the table; a delete click or an addition changes nothing.
TEST_F(StaleView, ArchiverEditorChangesNothingOnAPairChangedMeanwhile) {
  const std::string add =
      "click 440 322\ntype pak\nkey enter\ntype c:\\arc\\arj.exe x ARCH\nkey enter\n"
      "type c:\\arc\\arj.exe a ARCH FILE\nkey enter\n";
  const struct {
    const char* name;
    std::string actions;
    std::string table;  // the other program's
    std::vector<std::string> list;
  } cases[] = {
      {"delete the ZIP row after ARJ went", "click 440 287\nclick 110 104\n", "ZIPLZH",
       Groups({"ZIP", "LZH"})},
      {"add after another addition", add, "ARJZIPLZHZOO", Groups({"ARJ", "ZIP", "LZH", "ZOO"})},
      {"delete after a table change only", "click 440 287\nclick 110 92\n", "ARJZIPARC",
       Groups({"ARJ", "ZIP", "LZH"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetTable("ARJZIPLZH");
    WriteHostFile(Viq("VIQ_ARCH.DAT"), Dos(Groups({"ARJ", "ZIP", "LZH"})));
    const int code = RunAroundAnotherProgram(
        kArchiverEditor,
        [&] {
          if (c.list != Groups({"ARJ", "ZIP", "LZH"})) Replace("VIQ_ARCH.DAT", Dos(c.list));
          SetTable(c.table);
        },
        c.actions);
    EXPECT_EQ(code, 120);
    EXPECT_EQ(TableNow(), Table(c.table)) << "expected the other program's table";
    EXPECT_EQ(Text(Viq("VIQ_ARCH.DAT")), Dos(c.list)) << "expected the other program's list";
    EXPECT_FALSE(fs::exists(Viq("VIQ_ARCH.RDO")));
    EXPECT_TRUE(Told()) << "expected the message box";
    EXPECT_EQ(ScreenText(100, 90, 3), c.table.substr(0, 3)) << "expected the table shown again";
  }
}

// Paging a list that another program has changed meanwhile: the page positions belong to
// the old list, so PgDn shows the new list from its first page, and says so.
TEST_F(StaleView, PagingAChangedListStartsAgainFromItsFirstPage) {
  std::vector<std::string> ours = {"C:\\VIEW.EXE"}, theirs = {"C:\\OTHER.EXE"};
  for (int k = 1; k <= 40; ++k) {
    ours.push_back("A" + std::to_string(10 + k) + "c:\\ours.exe");
    theirs.push_back("T" + std::to_string(10 + k) + "c:\\theirs.exe");
  }
  WriteHostFile(Viq("VIQ_VIEW.DAT"), Dos(ours));
  const int code = RunAroundAnotherProgram(
      kAssociationEditor, [&] { Replace("VIQ_VIEW.DAT", Dos(theirs)); }, "click 575 110\n");
  EXPECT_EQ(code, 120);
  EXPECT_TRUE(Told()) << "expected the message box";
  EXPECT_EQ(ScreenText(40, 101, 3), "T11") << "expected the new list's first page";
  EXPECT_EQ(Text(Viq("VIQ_VIEW.DAT")), Dos(theirs));
}

// Without another program the same runs make their change: the pause itself is harmless.
TEST_F(StaleView, WithoutAnotherProgramTheChangeIsMade) {
  const int code = RunAroundAnotherProgram(
      kAssociationEditor, [] {}, "click 300 40\nclick 45 116\n");
  EXPECT_EQ(code, 120);
  EXPECT_EQ(Text(Viq("VIQ_VIEW.DAT")), Dos({kAssociations[0], kAssociations[1], kAssociations[3]}));
  EXPECT_FALSE(Told());
}

}  // namespace
}  // namespace config_test
