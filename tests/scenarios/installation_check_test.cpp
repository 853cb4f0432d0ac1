// viq-loader's check on installations made by install: an installation moved to another
// folder is named with the one command that points it at its new place (and that command
// does), and an extension table out of step with VIQ_ARCH.DAT is said by check and by the
// start of VIQCFG and of install, in the same words.
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/scenarios/install_scenario.h"

namespace install_test {
namespace {

class InstallationCheckTest : public InstallScenario {
 protected:
  void SetUp() override {
    InstallScenario::SetUp();
    fs::create_directories(C() / "ARC");
    for (const char* program : {"arj.exe", "pkunzip.exe", "pkzip.exe", "lha.exe"}) {
      WriteBytes(C() / "ARC" / program, "program");
    }
  }

  scenario::Result Check(const fs::path& folder, bool json = false) const {
    std::vector<std::string> arguments = {folder.string(), "check"};
    if (json) arguments.insert(arguments.begin(), "--json");
    return scenario::Run("viq-loader", arguments, {{"VIQ_DRIVE_C", C().string()}}, C());
  }

  // Writes `table` ('~'-filled to 60) at the installed VIQ.PRG's marker position.
  void WriteTable(const fs::path& prg, std::string table) const {
    table.resize(60, '~');
    std::fstream file(prg, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(kMarker);
    file.write(table.data(), static_cast<std::streamsize>(table.size()));
  }
};

TEST_F(InstallationCheckTest, AMovedInstallationIsNamedWithTheCommandThatPointsItHere) {
  ASSERT_EQ(Install("c:\\viq\nc:\\arc\n\n").exit_code, 0);
  scenario::Result check = Check(C() / "VIQ");
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_EQ(check.out, "all well: C:\\VIQ\\ (" + (C() / "VIQ").string() +
                           ") is an installation the file manager can start\n");

  fs::create_directories(C() / "TOOLS");
  fs::rename(C() / "VIQ", C() / "TOOLS" / "VIQ");
  check = Check(C() / "TOOLS" / "VIQ");
  EXPECT_EQ(check.exit_code, 1);
  const std::string moved =
      "moved: the slots of VIQ.COM and VIQ.PRG name C:\\VIQ\\, not this directory "
      "C:\\TOOLS\\VIQ\\ (a moved installation): the file manager would load C:\\VIQ\\VIQ.PRG; "
      "point them here with: ";
  EXPECT_TRUE(check.out.starts_with(moved) && check.out.ends_with("  (answer C:\\TOOLS\\VIQ)\n") &&
              std::count(check.out.begin(), check.out.end(), '\n') == 1)
      << "expected one line for the move, got " << check.out;

  const nlohmann::json json = nlohmann::json::parse(Check(C() / "TOOLS" / "VIQ", true).out);
  EXPECT_EQ(json["all_well"], false);
  ASSERT_EQ(json["findings"].size(), 1u) << json.dump();
  EXPECT_EQ(json["findings"][0]["kind"], "moved");
  const std::string command = json["findings"][0]["command"];
  EXPECT_NE(check.out.find(command), std::string::npos) << "the line names another command";

  // The command is the installer in the folder itself: answered with the folder's own name,
  // it writes both slots there and copies nothing.
  // A POSIX shell's command is run here; cmd.exe's (cd /d "...") is left to the user.
  if (command.starts_with("cd /d ") || !fs::exists("/bin/sh")) {
    GTEST_SKIP() << "no shell here for " << command;
  }
  const scenario::Result repoint = scenario::Run(
      "/bin/sh", {"-c", command}, {{"VIQ_DRIVE_C", C().string()}}, C(), "C:\\TOOLS\\VIQ\n\n\n");
  EXPECT_EQ(repoint.exit_code, 0) << repoint.err;
  EXPECT_EQ(repoint.out.find("Copying file"), std::string::npos);
  check = Check(C() / "TOOLS" / "VIQ");
  EXPECT_EQ(check.exit_code, 0) << check.out;
}

TEST_F(InstallationCheckTest, APairOutOfStepIsSaidByCheckAndByEachStart) {
  ASSERT_EQ(Install("c:\\viq\nc:\\arc\n\n").exit_code, 0);
  // ARJ's entry gone from the table while the list still holds its group first, as a table
  // written without its list leaves it.
  WriteTable(C() / "VIQ" / "VIQ.PRG", "ZIPLZH");
  const std::string finding =
      "ZIP (entry 1) runs c:\\arc\\arj.exe, the archiver of ARJ (line 1); LZH (entry 2) runs "
      "c:\\arc\\pkunzip.exe, the archiver of ZIP (line 4); line 7 on holds commands that no "
      "extension reaches (the table has 2 entries, the list has lines for 3)";
  const scenario::Result check = Check(C() / "VIQ");
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_EQ(check.out,
            "out of step: the extension table and VIQ_ARCH.DAT are out of step: ZIP (entry 1) "
            "runs c:\\arc\\arj.exe, the archiver of ARJ (line 1)\n"
            "out of step: the extension table and VIQ_ARCH.DAT are out of step: LZH (entry 2) "
            "runs c:\\arc\\pkunzip.exe, the archiver of ZIP (line 4)\n"
            "out of step: the extension table and VIQ_ARCH.DAT are out of step: line 7 on holds "
            "commands that no extension reaches (the table has 2 entries, the list has lines "
            "for 3)\n");

  const std::string said =
      "the extension table of C:\\VIQ\\VIQ.PRG and C:\\VIQ\\VIQ_ARCH.DAT are "
      "out of step: " +
      finding + "; the file manager would run the wrong archiver";
  WriteBytes(C() / "quit.txt", "click 175 435\n");
  const scenario::Result config = scenario::Run("VIQCFG", {"C:\\VIQ\\"},
                                                {{"VIQ_DRIVE_C", C().string()},
                                                 {"VIQ_VIDEO", "headless"},
                                                 {"VIQ_SCRIPT", (C() / "quit.txt").string()}},
                                                C());
  EXPECT_NE(config.err.find("VIQCFG: " + said), std::string::npos) << config.err;
  // install says it before it writes anything.
  const InstallRun again = Install("c:\\viq\n\n\n");
  EXPECT_TRUE(again.err.starts_with("install: " + said)) << again.err;
}

}  // namespace
}  // namespace install_test
