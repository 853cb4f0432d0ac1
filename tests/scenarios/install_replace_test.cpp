// A second installation over a working one, and a distribution that shares its files with
// the target: every program file is at every moment the old one or the new one, whole,
// and a file is never copied onto itself.
#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "platform/host/child_process.h"
#include "platform/host/environment.h"
#include "platform/host/host_places.h"
#include "tests/scenarios/install_scenario.h"

namespace install_test {
namespace {

namespace child_process = platform::child_process;

const std::string kAnswers = "c:\\viq\n\n\n";

class InstallReplaceTest : public InstallScenario {
 protected:
  // The seven program files of C:\VIQ and their bytes.
  std::map<std::string, std::string> Installed() const {
    std::map<std::string, std::string> files;
    for (const auto& [name, bytes] : DistributionFiles())
      files[name] = ReadBytes(C() / "VIQ" / name);
    return files;
  }

  // What stands in C:\VIQ beside the program files and the lists: scratch copies.
  std::vector<std::string> Strays() const {
    std::vector<std::string> strays;
    for (const auto& entry : fs::directory_iterator(C() / "VIQ")) {
      const std::string name = entry.path().filename().string();
      if (name.find('$') != std::string::npos) strays.push_back(name);
    }
    return strays;
  }

  // A newer distribution in C:\NEW, every file different from the first one, three of
  // them 2 MiB long, so that a kill can find the installer in the middle of a copy.
  void WriteNewDistribution() {
    const fs::path dir = C() / "NEW";
    std::string com = ComBytes();
    com[250] = static_cast<char>(com[250] ^ 0x5A);
    WriteBytes(dir / "VIQ.COM", com);
    WriteBytes(dir / "VIQ.PRG", PrgBytes() + Pattern(2 << 20, 7, 9));
    WriteBytes(dir / "VIQCFG.PRG", Pattern(2 << 20, 11, 5));
    WriteBytes(dir / "VIQ_UTIL.DAT", "newer utilities\r\n");
    WriteBytes(dir / "VIQ.HLP", Pattern(2 << 20, 3, 1));
    WriteBytes(dir / "WHATS.NEW", "what is newer\r\n");
    WriteBytes(dir / "ORDER.FRM", "newer order form\r\n");
    SetModified(dir / "VIQ.COM", LocalTime(1996, 3, 4, 5, 6, 8));
  }

  // The installer in C:\NEW, started and left running.
  child_process::Child StartNewInstall() const {
    child_process::Command command;
    command.program = fs::path(VIQ_BIN_DIR) / platform::host::ProgramFileName("install");
    for (const std::string& variable : platform::environment::All()) {
      if (!variable.starts_with("VIQ_")) command.environment.push_back(variable);
    }
    command.environment.push_back("VIQ_DRIVE_C=" + scenario::Utf8(C()));
    command.directory = C() / "NEW";
    command.input = kAnswers;
    command.capture = true;
    return child_process::Child(command);
  }
};

// A folder of hard links to the distribution's files (cp -al) is the distribution's own
// folder under another name: nothing is copied onto itself, both slots go into the
// shared files, and the other files stay as distributed.
TEST_F(InstallReplaceTest, AHardLinkedDistributionIsTheDistributionsOwnFolder) {
  fs::create_directories(C() / "LINKED");
  for (const auto& [name, bytes] : DistributionFiles()) {
    std::error_code error;
    fs::create_hard_link(C() / "DIST" / name, C() / "LINKED" / name, error);
    if (error) GTEST_SKIP() << "this host makes no hard links here: " << error.message();
  }
  const InstallRun run = Install("c:\\linked\n\n\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.find("Error"), std::string::npos) << "got " << Shown(run.out);
  std::map<std::string, std::string> expected = DistributionFiles();
  expected["VIQ.PRG"] = PrgBytes(kDistributedTable, "C:\\LINKED\\" + std::string(32, '%'));
  expected["VIQ.COM"] = ComBytes("C:\\LINKED\\VIQ.PRG" + std::string(32, '\0'));
  for (const auto& [name, bytes] : expected) {
    const std::string got = ReadBytes(C() / "DIST" / name);
    EXPECT_TRUE(got == bytes) << name << ": expected " << bytes.size() << " bytes, got "
                              << got.size();
    EXPECT_TRUE(fs::equivalent(C() / "DIST" / name, C() / "LINKED" / name))
        << name << " was copied over its hard link";
  }
}

// A second installation over a working one is killed at random moments (seeded) while it
// copies three files of 2 MiB: afterwards each program file is the old one or the new one
// byte for byte, never a file cut short. The next full run replaces them all and leaves
// no scratch copy.
TEST_F(InstallReplaceTest, AKilledReinstallLeavesEachProgramFileOldOrNew) {
  ASSERT_EQ(Install(kAnswers).exit_code, 0);
  const std::map<std::string, std::string> old_files = Installed();
  WriteNewDistribution();

  // One whole run of the new installation gives the new files and how long a run takes.
  const auto start = std::chrono::steady_clock::now();
  child_process::Outcome whole = StartNewInstall().Finish();
  const auto run_time = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(whole.exit_code, 0) << whole.err;
  const std::map<std::string, std::string> new_files = Installed();
  for (const auto& [name, bytes] : new_files) {
    ASSERT_NE(bytes, old_files.at(name)) << name << " is the same in both distributions";
  }

  constexpr int kKills = 100;
  std::mt19937 random(24);
  const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(run_time) * 3 / 2;
  std::uniform_int_distribution<long long> moment(0, longest.count());
  int mixed = 0, with_scratch = 0, ended_first = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    for (const auto& [name, bytes] : old_files) WriteBytes(C() / "VIQ" / name, bytes);
    child_process::Child install = StartNewInstall();
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    if (install.Ended()) ++ended_first;
    install.Kill();
    install.Finish();
    int now_new = 0;
    for (const auto& [name, bytes] : Installed()) {
      const bool is_old = bytes == old_files.at(name);
      const bool is_new = bytes == new_files.at(name);
      EXPECT_TRUE(is_old || is_new)
          << name << " is neither the old file nor the new one (" << bytes.size() << " bytes)";
      if (is_new) ++now_new;
    }
    if (now_new > 0 && now_new < static_cast<int>(new_files.size())) ++mixed;
    if (!Strays().empty()) ++with_scratch;
  }
  std::cout << kKills << " kills over " << std::chrono::duration<double>(run_time).count() * 1000
            << " ms runs: " << mixed << " left old and new files side by side, " << with_scratch
            << " a scratch copy, " << ended_first << " came after the run's end\n";

  const InstallRun last = Install(kAnswers, {}, "NEW");
  EXPECT_EQ(last.exit_code, 0) << last.err;
  EXPECT_TRUE(Installed() == new_files);
  EXPECT_TRUE(Strays().empty()) << "left: " << Strays().front();
}

}  // namespace
}  // namespace install_test
