// The installer where a mount changes what a folder is: the distribution mounted a second
// time as the target (a bind mount), and a target on a small file system that fills up in
// the middle of a copy. Each mount is made in a private mount namespace of the run alone
// (unshare), so nothing of it is seen outside; where the test cannot make one (not root,
// no unshare), it is skipped with the reason.
#include <unistd.h>

#include "platform/host/child_process.h"
#include "platform/host/environment.h"
#include "tests/scenarios/install_scenario.h"

namespace install_test {
namespace {

namespace child_process = platform::child_process;

class InstallMountsTest : public InstallScenario {
 protected:
  void SetUp() override {
    InstallScenario::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "mounting needs root";
    const child_process::Outcome probe = InNamespace("exit 0", {});
    if (probe.exit_code != 0) {
      GTEST_SKIP() << "no private mount namespace here (unshare --mount): " << probe.err;
    }
  }

  // Runs the shell `script` with `arguments` ($1, $2, ...) alone in a private mount
  // namespace, C: mapped, the installer's answers on standard input.
  child_process::Outcome InNamespace(const std::string& script,
                                     const std::vector<std::string>& arguments,
                                     const std::string& answers = "") const {
    child_process::Command command;
    command.program = "/usr/bin/unshare";
    command.arguments = {"--mount", "--propagation", "private", "/bin/sh", "-c", script, "sh"};
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    for (const std::string& variable : platform::environment::All()) {
      if (!variable.starts_with("VIQ_")) command.environment.push_back(variable);
    }
    command.environment.push_back("VIQ_DRIVE_C=" + C().string());
    command.directory = C() / "DIST";
    command.input = answers;
    command.capture = true;
    command.time_limit = std::chrono::seconds(60);
    return child_process::Run(command);
  }

  std::string Installer() const { return std::string(VIQ_BIN_DIR) + "/install"; }
};

// The distribution mounted a second time as C:\BIND is the distribution's own folder:
// no free-space check, no copy, both slots written into the distribution's files.
TEST_F(InstallMountsTest, ABindMountedDistributionIsTheDistributionsOwnFolder) {
  fs::create_directories(C() / "BIND");
  const child_process::Outcome run = InNamespace(
      "mount --bind \"$1\" \"$2\" && exec \"$3\"",
      {(C() / "DIST").string(), (C() / "BIND").string(), Installer()}, "c:\\bind\n\n\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.find("Copying file"), std::string::npos) << "got " << Shown(run.out);
  std::map<std::string, std::string> expected = DistributionFiles();
  expected["VIQ.PRG"] = PrgBytes(kDistributedTable, "C:\\BIND\\" + std::string(34, '%'));
  expected["VIQ.COM"] = ComBytes("C:\\BIND\\VIQ.PRG" + std::string(34, '\0'));
  for (const auto& [name, bytes] : expected) {
    const std::string got = ReadBytes(C() / "DIST" / name);
    EXPECT_TRUE(got == bytes) << name << ": expected " << bytes.size() << " bytes, got "
                              << got.size();
  }
  EXPECT_TRUE(fs::is_empty(C() / "BIND")) << "the mount was seen outside its namespace";
}

// A second installation onto a 1 MiB file system whose VIQ.HLP grows to 2 MiB: its copy
// fills the disk, is reported, and leaves the old VIQ.HLP whole and no scratch copy; the
// other files are replaced. What the file system holds afterwards is copied out to OUT.
TEST_F(InstallMountsTest, AFullDiskLeavesTheOldFileWhole) {
  ASSERT_EQ(Install("c:\\viq\n\n\n").exit_code, 0);
  const std::string old_help = ReadBytes(C() / "VIQ" / "VIQ.HLP");
  const std::string new_help = Pattern(2 << 20, 3, 1);
  WriteBytes(C() / "DIST" / "VIQ.HLP", new_help);
  WriteBytes(C() / "DIST" / "WHATS.NEW", "what is newer\r\n");
  fs::create_directories(C() / "OLD");
  fs::copy(C() / "VIQ", C() / "OLD", fs::copy_options::recursive);
  fs::create_directories(C() / "OUT");
  const child_process::Outcome run = InNamespace(
      "mount -t tmpfs -o size=1m tmpfs \"$1\" && cp -a \"$2\"/. \"$1\"/ && \"$3\"; code=$?; "
      "cp -a \"$1\"/. \"$4\"/; exit $code",
      {(C() / "VIQ").string(), (C() / "OLD").string(), Installer(), (C() / "OUT").string()},
      "c:\\viq\n\n\n");
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_NE(run.out.find("   Copying file VIQ.HLP\n   Error copying VIQ.HLP\a\n"),
            std::string::npos)
      << "got " << Shown(run.out);
  EXPECT_EQ(ReadBytes(C() / "OUT" / "VIQ.HLP"), old_help) << "expected the old VIQ.HLP whole";
  EXPECT_EQ(ReadBytes(C() / "OUT" / "WHATS.NEW"), "what is newer\r\n");
  for (const auto& entry : fs::directory_iterator(C() / "OUT")) {
    EXPECT_EQ(entry.path().filename().string().find('$'), std::string::npos)
        << "left: " << entry.path().filename();
  }
}

}  // namespace
}  // namespace install_test
