// The installer on the stand-in distribution that viq-mkdist writes (the one the main job
// installs): it finds the markers there and patches the places the configuration program
// reads afterwards.
#include "tests/scenarios/install_scenario.h"

namespace install_test {
namespace {

class InstallMkdistTest : public InstallScenario {};

TEST_F(InstallMkdistTest, TheStandInDistributionInstallsAndIsPatchedInPlace) {
  const fs::path dist = C() / "MK";
  const scenario::Result made =
      scenario::Run("viq-mkdist", {dist.string(), "--table", "ZIP"}, {}, C());
  ASSERT_EQ(made.exit_code, 0) << "viq-mkdist failed: " << made.err;
  WriteBytes(C() / "ARC" / "ARJ.EXE", "program");
  const std::string source_prg = ReadBytes(dist / "VIQ.PRG");
  const size_t pair = source_prg.find("~~", 124000);
  ASSERT_NE(pair, std::string::npos) << "expected a \"~~\" pair in the stand-in's VIQ.PRG";

  InstallRun run = Install("c:\\viq\nc:\\arc\n\n", {}, "MK");
  EXPECT_EQ(run.exit_code, 0) << run.err;

  std::string expected_prg = source_prg;
  expected_prg.replace(pair + 2, 60, "ARJ" + std::string(57, '~'));
  expected_prg.replace(pair + 2 + 64, 42, "C:\\VIQ\\" + std::string(35, '%'));
  const std::string prg = ReadBytes(C() / "VIQ" / "VIQ.PRG");
  EXPECT_TRUE(prg == expected_prg)
      << "expected the table and the directory slot patched, got " << Shown(prg.substr(pair, 110));
  std::string expected_com = ReadBytes(dist / "VIQ.COM");
  expected_com.replace(174, 49, "C:\\VIQ\\VIQ.PRG" + std::string(35, '\0'));
  EXPECT_EQ(ReadBytes(C() / "VIQ" / "VIQ.COM"), expected_com);
  EXPECT_TRUE(ReadBytes(C() / "VIQ" / "VIQCFG.PRG") == ReadBytes(dist / "VIQCFG.PRG"));
  EXPECT_EQ(ReadBytes(C() / "VIQ" / "VIQ_VIEW.DAT"), "NOTHING\r\nARJc:\\arc\\arj.exe l \xD0\r\n");
}

}  // namespace
}  // namespace install_test
