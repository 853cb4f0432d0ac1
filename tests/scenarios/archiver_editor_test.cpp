// The archivers that install found, edited afterwards in VIQCFG: both programs run as the
// user runs them, on one scratch drive, and the table and VIQ_ARCH.DAT that install wrote
// are changed in place by the archiver editor.
#include <regex>

#include "scenario.h"
#include "tests/scenarios/install_scenario.h"

namespace install_test {
namespace {

// Row 5 of the main menu, the editor's buttons, and the way out without saving.
constexpr char kOpen[] = "click 65 255\n";
constexpr char kDeleteButton[] = "click 440 287\n";
constexpr char kAddButton[] = "click 440 322\n";
constexpr char kLeave[] = "click 440 357\nclick 375 435\n";

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class ArchiverEditorScenario : public InstallScenario {
 protected:
  // install into C:\VIQ with C:\ARC as the archive directory, where ARJ, PAK and ZOO lie.
  void InstallWithArchivers() {
    for (const char* program : {"ARC/arj.exe", "ARC/pak.exe", "ARC/zoo.exe"}) {
      WriteBytes(C() / program, "program");
    }
    const InstallRun run = Install("c:\\viq\nC:\\ARC\n\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }

  scenario::Result Config(const std::string& script, const std::string& fault = "") {
    scenario::WriteText(Root() / "script.txt", script);
    std::map<std::string, std::string> env = {{"VIQ_DRIVE_C", C().string()},
                                              {"VIQ_VIDEO", "headless"},
                                              {"VIQ_SCRIPT", (Root() / "script.txt").string()}};
    if (!fault.empty()) env["VIQ_FAULT"] = fault;
    return scenario::Run("VIQCFG", {"C:\\VIQ\\"}, env, C());
  }

  // The 60 table bytes after the first "~~" from byte 124000 of the installed VIQ.PRG.
  std::string Table() const {
    const std::string prg = ReadBytes(C() / "VIQ" / "VIQ.PRG");
    const size_t at = prg.find("~~", 124000);
    EXPECT_NE(at, std::string::npos) << "expected the marker pair in VIQ.PRG";
    return at == std::string::npos ? "" : prg.substr(at + 2, 60);
  }
  std::string List() const { return ReadBytes(C() / "VIQ" / "VIQ_ARCH.DAT"); }
};

const std::vector<std::string> kArj = {"C:\\ARC\\arj.exe x -v ARCH DEST",
                                       "C:\\ARC\\arj.exe a /r /e1 /jf ARCH !C:\\VIQ.DAT", ""};
const std::vector<std::string> kPak = {"C:\\ARC\\pak.exe e ARCH DEST",
                                       "C:\\ARC\\pak.exe a ARCH FILE", ""};
const std::vector<std::string> kZoo = {"C:\\ARC\\zoo.exe x ARCH", "C:\\ARC\\zoo.exe ahP ARCH FILE",
                                       ""};

TEST_F(ArchiverEditorScenario, InstalledArchiversAreDeletedAndAddedInPlace) {
  InstallWithArchivers();
  ASSERT_EQ(Table(), "ARJPAKZOO" + std::string(51, '~')) << "expected install's table";
  ASSERT_EQ(List(), Lines(kArj) + Lines(kPak) + Lines(kZoo)) << "expected install's list";

  // PAK is the second row (y 102 to 113); LZH is added with ARJ's program.
  const std::string script = std::string(kOpen) + kDeleteButton + "click 110 105\n" + kAddButton +
                             "type lzh\nkey enter\n" +
                             "type c:\\arc\\arj.exe e ARCH DEST\nkey enter\n" +
                             "type c:\\arc\\arj.exe a ARCH FILE\nkey enter\n" + kLeave;
  const scenario::Result run = Config(script);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Table(), "ARJZOOLZH" + std::string(51, '~'));
  EXPECT_EQ(List(),
            Lines(kArj) + Lines(kZoo) +
                Lines({"c:\\arc\\arj.exe e ARCH DEST", "c:\\arc\\arj.exe a ARCH FILE", ""}));
  EXPECT_FALSE(fs::exists(C() / "VIQ" / "VIQ.TMP")) << "expected no VIQ.TMP left";
}

// The rename of VIQ.TMP over the list fails: the run ends with the run-time error report
// that says nothing was changed, and the table and VIQ_ARCH.DAT are both as they were.
TEST_F(ArchiverEditorScenario, FailedRenameEndsTheRunAndKeepsTheList) {
  InstallWithArchivers();
  const std::string installed = List();
  const scenario::Result run =
      Config(std::string(kOpen) + kDeleteButton + "click 110 93\n" + kLeave, "rename:1");
  EXPECT_EQ(run.exit_code, 5);
  EXPECT_TRUE(std::regex_match(
      run.err, std::regex("Runtime error 5 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n"
                          "VIQCFG: C:\\\\VIQ\\\\VIQ_ARCH\\.DAT: access denied "
                          "\\(the new list is left in C:\\\\VIQ\\\\VIQ\\.TMP; .*\\); "
                          "nothing was changed: VIQ_ARCH.DAT and the extension table of "
                          "VIQ.PRG are as they were\n")))
      << "expected the run-time error report, got \"" << run.err << "\"";
  EXPECT_EQ(Table(), "ARJPAKZOO" + std::string(51, '~'));
  EXPECT_EQ(List(), installed);
  EXPECT_FALSE(fs::exists(C() / "VIQ" / "VIQ_ARCH.RDO"));
}

}  // namespace
}  // namespace install_test
