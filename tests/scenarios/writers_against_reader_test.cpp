// Every writer of the file manager's lists against the stand-in's reader, end to end: a
// stand-in distribution installed by `install`, then edited in VIQCFG sessions driven by
// input scripts, and after each, `viq-loader --json ... open / extract / create` must
// give what the user's answers and typing mean.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "scenario.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The six archivers as install finds them in C:\ARC\, by the code of their table entry.
struct Archiver {
  const char* program;  // searched for in C:\ARC
  const char* code;
  const char* viewer;               // what opening X.<code> runs
  const char* extract;              // extracting X.<code> into C:\OUT
  std::vector<std::string> create;  // creating X.<code> of A.TXT and B.TXT
};
const std::vector<Archiver> kArchivers = {
    {"arj.exe",
     "ARJ",
     "C:\\ARC\\arj.exe l X.ARJ",
     "C:\\ARC\\arj.exe x -v X.ARJ C:\\OUT",
     {"C:\\ARC\\arj.exe a /r /e1 /jf X.ARJ !C:\\VIQ.DAT"}},
    {"pkunzip.exe",
     "ZIP",
     "C:\\ARC\\pkunzip.exe -v X.ZIP",
     "C:\\ARC\\pkunzip.exe -d X.ZIP C:\\OUT",
     {"C:\\ARC\\pkzip.exe -r -P X.ZIP @C:\\VIQ.DAT"}},
    {"lha.exe",
     "LZH",
     "C:\\ARC\\LHA.EXE l X.LZH",
     "C:\\ARC\\lha.exe x X.LZH C:\\OUT",
     {"C:\\ARC\\lha.exe a /r1 X.LZH @C:\\VIQ.DAT"}},
    {"pak.exe",
     "PAK",
     "C:\\ARC\\PAK.EXE v X.PAK",
     "C:\\ARC\\pak.exe e X.PAK C:\\OUT",
     {"C:\\ARC\\pak.exe a X.PAK A.TXT", "C:\\ARC\\pak.exe a X.PAK B.TXT"}},
    {"pkunpak.exe",
     "ARC",
     "C:\\ARC\\pkpak.exe v X.ARC",
     "C:\\ARC\\pkunpak.exe X.ARC C:\\OUT",
     {"C:\\ARC\\pkpak.exe a X.ARC @C:\\VIQ.DAT"}},
    {"zoo.exe",
     "ZOO",
     "C:\\ARC\\zoo.exe l X.ZOO",
     "C:\\ARC\\zoo.exe x X.ZOO",
     {"C:\\ARC\\zoo.exe ahP X.ZOO A.TXT", "C:\\ARC\\zoo.exe ahP X.ZOO B.TXT"}},
};

const Archiver& ArchiverOf(const std::string& code) {
  for (const Archiver& archiver : kArchivers) {
    if (archiver.code == code) return archiver;
  }
  throw std::logic_error("no archiver " + code);
}

class WritersAgainstReader : public ::testing::Test {
 protected:
  void SetUp() override {
    scenario::MakeDistribution(C() / "DIST");
    fs::create_directories(C() / "ARC");
    fs::create_directories(C() / "UTILS");
    scenario::WriteText(C() / "UTILS" / "DISPLAY.EXE", "program");
  }

  fs::path C() const { return drive_.path() / "c"; }

  // install in C:\DIST with `answers`, the archivers `codes` in C:\ARC.
  void Install(const std::string& answers, const std::vector<std::string>& codes,
               const std::string& comspec = "") {
    for (const std::string& code : codes) {
      scenario::WriteText(C() / "ARC" / ArchiverOf(code).program, "program");
    }
    std::map<std::string, std::string> env = {{"VIQ_DRIVE_C", C().string()}};
    if (!comspec.empty()) env["COMSPEC"] = comspec;
    const scenario::Result run = scenario::Run("install", {}, env, C() / "DIST", answers);
    ASSERT_EQ(run.exit_code, 0) << "expected install to succeed, got " << run.exit_code << ": "
                                << run.out << run.err;
  }

  // A VIQCFG session on C:\VIQ\ driven by `script`, ended by the script's own quit.
  void Session(const std::string& script, const std::string& comspec = "") {
    scenario::WriteText(drive_.path() / "script.txt", script);
    std::map<std::string, std::string> env = {
        {"VIQ_DRIVE_C", C().string()},
        {"VIQ_VIDEO", "headless"},
        {"VIQ_SCRIPT", (drive_.path() / "script.txt").string()}};
    if (!comspec.empty()) env["COMSPEC"] = comspec;
    const scenario::Result run = scenario::Run("VIQCFG", {"C:\\VIQ\\"}, env, C());
    ASSERT_EQ(run.exit_code, 0) << "expected the session to end with 0, got " << run.exit_code
                                << ": " << run.err;
  }

  scenario::Result Loader(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--json", (C() / "VIQ").string()});
    return scenario::Run("viq-loader", arguments, {{"VIQ_DRIVE_C", C().string()}}, C());
  }

  // The reader's answer; a refusal fails the test.
  json Ask(const std::vector<std::string>& arguments) {
    const scenario::Result run = Loader(arguments);
    EXPECT_EQ(run.exit_code, 0) << "expected an answer to " << arguments[0] << " "
                                << (arguments.size() > 1 ? arguments[1] : "") << ", got "
                                << run.exit_code << ": " << run.err;
    return json::parse(run.out);
  }

  // The reader's one-line reason for refusing.
  std::string Refusal(const std::vector<std::string>& arguments) {
    const scenario::Result run = Loader(arguments);
    EXPECT_EQ(run.exit_code, 1) << "expected a refusal of " << arguments[1] << ", got "
                                << run.exit_code << ": " << run.out;
    EXPECT_EQ(json::parse(run.out)["error"], run.err.substr(12, run.err.size() - 13))
        << "expected the same reason on both outputs";
    return run.err;
  }

  // What opening `name` runs; nothing when it runs nothing.
  std::optional<std::string> Opens(const std::string& name, bool* waits = nullptr) {
    const json answer = Ask({"open", name});
    if (waits != nullptr) *waits = answer["waits"];
    if (!answer["runs"]) return std::nullopt;
    return answer["command_line"].get<std::string>();
  }

  // Checks that the archiver `code` is entry `entry` and does what install wrote for it.
  void ExpectArchiver(const std::string& code, size_t entry) {
    SCOPED_TRACE(code);
    const Archiver& archiver = ArchiverOf(code);
    const json extraction = Ask({"extract", "x." + code, "c:\\out"});
    EXPECT_EQ(extraction["entry"], entry);
    EXPECT_EQ(extraction["command_line"], archiver.extract);
    const json creation = Ask({"create", "x." + code, "a.txt", "b.txt"});
    EXPECT_EQ(creation["command_lines"], archiver.create);
    const std::vector<std::string> list_file_lines =
        archiver.create.size() == 1 ? std::vector<std::string>{"A.TXT", "B.TXT"}
                                    : std::vector<std::string>{};
    EXPECT_EQ(creation["list_file_lines"], list_file_lines);
  }

  scenario::TempDir drive_;
};

// Script pieces of VIQCFG: the association editor (row 1, its notice dismissed) and the
// archiver editor (row 5); each session leaves by "Quit without Save".
constexpr char kAssociations[] = "click 65 95\nclick 320 300\n";
constexpr char kAddAssociation[] = "click 100 40\n";
constexpr char kDeleteAssociation[] = "click 300 40\n";
constexpr char kPgDn[] = "click 575 110\n";
constexpr char kDismiss[] = "click 320 300\n";
constexpr char kLeaveAssociations[] = "click 540 40\nclick 375 435\n";
constexpr char kArchiverEditor[] = "click 65 255\n";
constexpr char kDeleteArchiver[] = "click 440 287\n";
constexpr char kAddArchiver[] = "click 440 322\n";
constexpr char kLeaveArchivers[] = "click 440 357\nclick 375 435\n";

TEST_F(WritersAgainstReader, InstallAnswersMeanWhatTheUserChose) {
  struct Case {
    const char* name;
    std::string answers;  // target, archive directory, default viewer
    std::vector<std::string> found;
    std::string comspec;
    std::optional<std::string> readme;  // what opening README runs
  };
  const std::vector<Case> cases = {
      {"no viewer, all six archivers",
       "C:\\VIQ\nC:\\ARC\n\n",
       {"ARJ", "ZIP", "LZH", "PAK", "ARC", "ZOO"},
       "",
       std::nullopt},
      {"4DOS LIST, two archivers",
       "C:\\VIQ\nC:\\ARC\n4DOSLIST\n",
       {"PAK", "ARJ"},
       "C:\\4DOS\\4DOS.COM",
       "C:\\4DOS\\4DOS.COM /C LIST README"},
      {"an editor, no archiver",
       "C:\\VIQ\nC:\\ARC\nc:\\utils\\display.exe\n",
       {},
       "",
       "C:\\UTILS\\DISPLAY.EXE README"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(C() / "VIQ");
    fs::remove_all(C() / "ARC");
    fs::create_directories(C() / "ARC");
    Install(c.answers, c.found, c.comspec);

    const json settings = Ask({"settings"});
    EXPECT_EQ(settings["install_directory"], "C:\\VIQ\\");
    EXPECT_EQ(settings["loader_path"], "C:\\VIQ\\VIQ.PRG");
    EXPECT_EQ(Opens("README"), c.readme);
    std::optional<std::string> notes = c.readme;
    if (notes) notes->replace(notes->find("README"), 6, "NOTES.TXT");
    EXPECT_EQ(Opens("NOTES.TXT"), notes)
        << "every extension without a line of its own goes to the default viewer";
    if (!c.comspec.empty()) {
      EXPECT_EQ(Ask({"open", "README"})["four_dos"], c.comspec);
    }

    // The archivers found, in the table's order, each opened, extracted and created.
    std::vector<std::string> table;
    for (const Archiver& archiver : kArchivers) {
      if (std::find(c.found.begin(), c.found.end(), archiver.code) == c.found.end()) {
        if (!c.found.empty()) {
          EXPECT_NE(Refusal({"extract", std::string("x.") + archiver.code, "c:\\out"})
                        .find("not an archive"),
                    std::string::npos);
        }
        continue;
      }
      table.push_back(archiver.code);
      bool waits = false;
      EXPECT_EQ(Opens(std::string("X.") + archiver.code, &waits), archiver.viewer);
      EXPECT_TRUE(waits) << archiver.code << ": install's archiver lines wait for a button";
      ExpectArchiver(archiver.code, table.size());
    }
    if (c.found.empty()) {
      // install leaves the distributed table as it was when it finds no archiver, and
      // writes an empty VIQ_ARCH.DAT beside it: the table's archivers have no commands.
      EXPECT_EQ(settings["extension_table"], (std::vector<std::string>{"ARJ", "ZIP"}));
      EXPECT_EQ(Refusal({"extract", "x.arj", "c:\\out"}),
                "viq-loader: C:\\VIQ\\VIQ_ARCH.DAT holds no extract command for ARJ (entry 1 of "
                "the extension table, line 1)\n");
    } else {
      EXPECT_EQ(settings["extension_table"], table);
    }
  }
}

TEST_F(WritersAgainstReader, AssociationEditorSessionsMeanWhatWasTyped) {
  Install("C:\\VIQ\nC:\\ARC\nc:\\utils\\display.exe\n", {"ZIP"});
  // Another tool has left 30 more associations, so that the list has a second page.
  {
    std::string list = scenario::ReadText(C() / "VIQ" / "VIQ_VIEW.DAT");
    for (int i = 10; i < 40; ++i)
      list += "E" + std::to_string(i) + "c:\\e" + std::to_string(i) + ".exe\r\n";
    scenario::WriteText(C() / "VIQ" / "VIQ_VIEW.DAT", list);
  }
  // Lines: 1 the default, 2 ZIP, 3 to 32 E10 to E39. The first row of the second page is
  // line 29, E36. Then PCX with FILE, TXT with WAIT, and a second ZIP line.
  Session(
      std::string(kAssociations) + kPgDn + kDeleteAssociation + "click 45 90\n" + kAddAssociation +
      "type pcx\nkey enter\ntype c:\\utils\\display.exe FILE /a /r\nkey enter\n" + kAddAssociation +
      "type txt\nkey enter\ntype c:\\utils\\display.exe /v WAIT\nkey enter\n" + kAddAssociation +
      "type zip\nkey enter\ntype c:\\utils\\display.exe FILE\nkey enter\n" + kLeaveAssociations);

  bool waits = true;
  EXPECT_EQ(Opens("FISH.PCX", &waits), "c:\\utils\\display.exe FISH.PCX /a /r");
  EXPECT_FALSE(waits);
  EXPECT_EQ(Opens("notes.txt", &waits), "c:\\utils\\display.exe /v NOTES.TXT");
  EXPECT_TRUE(waits);
  EXPECT_EQ(Opens("X.ZIP"), "C:\\ARC\\pkunzip.exe -v X.ZIP") << "the first ZIP line counts";
  EXPECT_EQ(Opens("X.E36"), "C:\\UTILS\\DISPLAY.EXE X.E36") << "E36's line is deleted";
  EXPECT_EQ(Opens("X.E35"), "c:\\e35.exe X.E35");
  EXPECT_EQ(Opens("X.E37"), "c:\\e37.exe X.E37");
  EXPECT_EQ(Ask({"open", "fish.pcx"})["stored_command"], "c:\\utils\\display.exe FILE /a /r");

  // The default changed, with FILE and WAIT ...
  const std::string change = std::string(kAssociations) + kDeleteAssociation + "click 45 85\n" +
                             "click 335 170\n" + kDismiss;
  Session(change + "type c:\\utils\\display.exe FILE /d WAIT\nkey enter\n" + kLeaveAssociations);
  EXPECT_EQ(Opens("README", &waits), "c:\\utils\\display.exe README /d ");
  EXPECT_TRUE(waits);
  // ... to 4DOS's LIST with WAIT ...
  Session(change + "type 4DOSLIST WAIT\nkey enter\n" + kLeaveAssociations, "C:\\4DOS\\4DOS.COM");
  EXPECT_EQ(Opens("README", &waits), "C:\\4DOS\\4DOS.COM /C LIST README");
  EXPECT_TRUE(waits);
  // ... and deleted: nothing runs, and the associations stay.
  Session(std::string(kAssociations) + kDeleteAssociation + "click 45 85\nclick 115 150\n" +
          kLeaveAssociations);
  EXPECT_EQ(Opens("README"), std::nullopt);
  EXPECT_EQ(Opens("FISH.PCX"), "c:\\utils\\display.exe FISH.PCX /a /r");
}

TEST_F(WritersAgainstReader, ArchiverEditorSessionsKeepEachEntryWithItsCommands) {
  Install("C:\\VIQ\nC:\\ARC\n\n", {"ARJ", "PAK", "ZOO"});
  ExpectArchiver("PAK", 2);
  // PAK, the second row, deleted; LZH added with ARJ's program; then ARJ, the first row,
  // deleted in a second visit.
  Session(std::string(kArchiverEditor) + kDeleteArchiver + "click 110 105\n" + kAddArchiver +
          "type lzh\nkey enter\ntype c:\\arc\\arj.exe e ARCH DEST\nkey enter\n" +
          "type c:\\arc\\arj.exe a ARCH @C:\\VIQ.DAT\nkey enter\n" + kLeaveArchivers);
  EXPECT_EQ(Ask({"settings"})["extension_table"], (std::vector<std::string>{"ARJ", "ZOO", "LZH"}));
  EXPECT_NE(Refusal({"extract", "x.pak", "c:\\out"}).find("not an archive"), std::string::npos);
  ExpectArchiver("ARJ", 1);
  ExpectArchiver("ZOO", 2);
  const json lzh = Ask({"extract", "x.lzh", "c:\\out"});
  EXPECT_EQ(lzh["entry"], 3);
  EXPECT_EQ(lzh["line"], 7);
  EXPECT_EQ(lzh["command_line"], "c:\\arc\\arj.exe e X.LZH C:\\OUT");
  const json created = Ask({"create", "x.lzh", "a.txt", "b.txt"});
  EXPECT_EQ(created["form"], "list file");
  EXPECT_EQ(created["command_lines"],
            std::vector<std::string>{"c:\\arc\\arj.exe a X.LZH @C:\\VIQ.DAT"});

  Session(std::string(kArchiverEditor) + kDeleteArchiver + "click 110 93\n" + kLeaveArchivers);
  EXPECT_EQ(Ask({"settings"})["extension_table"], (std::vector<std::string>{"ZOO", "LZH"}));
  ExpectArchiver("ZOO", 1);
  EXPECT_EQ(Ask({"extract", "x.lzh", "c:\\out"})["command_line"],
            "c:\\arc\\arj.exe e X.LZH C:\\OUT");
  EXPECT_NE(Refusal({"create", "x.arj", "a.txt"}).find("not an archive"), std::string::npos);
}

}  // namespace
