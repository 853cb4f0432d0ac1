// Failures during the copy and the slot writes are reported where they happen and again
// above the start hint, and the run ends with exit code 1; what the run-time error stop
// ends still ends so. Faults are injected with VIQ_FAULT, counted as the installer calls
// the file services: opens 1 and 2 are the start-up reads, 3-9 the seven sources; writes
// 1 and 2 are VIQ.COM's block and its loader path slot, 3-5 VIQ.PRG's two blocks and its
// install-directory slot (each written into the copy before it replaces the old file),
// 6-11 the other files' blocks; read 1 is the marker search, and each copy reads until a
// read gives nothing (VIQ.HLP: read 12).
#include <regex>

#include "tests/scenarios/install_scenario.h"

namespace install_test {
namespace {

const std::string kHint = "  Type VIQ <ENTER> at the prompt to start VIQ\n";

class InstallFailuresTest : public InstallScenario {};

TEST_F(InstallFailuresTest, ReportedFailuresAndTheirExitCode) {
  struct Case {
    const char* fault;
    std::string at;      // the output line after which the report stands
    std::string report;  // empty: nothing is reported
    int exit_code;
  };
  const Case cases[] = {
      {"create:3", "   Copying file VIQCFG.PRG\n", "   Error copying VIQCFG.PRG", 1},
      {"read:12", "   Copying file VIQ.HLP\n", "   Error copying VIQ.HLP", 1},
      {"write:5", "   Copying file VIQ.PRG\n", "   Error writing VIQ.PRG", 1},
      {"write:2", "   Copying file VIQ.COM\n", "   Error writing VIQ.COM", 1},
      {"setftime:2", "", "", 0},  // a date that cannot be set goes unreported
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    fs::remove_all(C() / "VIQ");
    InstallRun run = Install("c:\\viq\n\n\n", {std::string("VIQ_FAULT=") + c.fault});
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    // The closing line names the installation, and that it holds the failures reported.
    EXPECT_EQ(run.err, "install: the file manager is installed in C:\\VIQ\\ (" +
                           (C() / "VIQ").string() +
                           (c.report.empty() ? ")\n" : "), with the errors shown above\n"));
    if (c.report.empty()) {
      EXPECT_EQ(run.out.find("Error"), std::string::npos) << "got " << Shown(run.out);
      EXPECT_TRUE(run.out.ends_with("\f\n" + kHint));
      continue;
    }
    EXPECT_NE(run.out.find(c.at + c.report + "\a\n"), std::string::npos)
        << "expected " << Shown(c.report) << " after " << Shown(c.at) << ", got " << Shown(run.out);
    EXPECT_TRUE(run.out.ends_with("\f\n" + c.report + "\n\n" + kHint))
        << "expected the report above the hint, got " << Shown(run.out);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\a'), 1);
    EXPECT_TRUE(fs::exists(C() / "VIQ" / "VIQ_VIEW.DAT")) << "the run did not go on";
  }
}

TEST_F(InstallFailuresTest, AFailedCopyLeavesNoFileAndNoPatch) {
  InstallRun run = Install("c:\\viq\n\n\n", {"VIQ_FAULT=create:3"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_FALSE(fs::exists(C() / "VIQ" / "VIQCFG.PRG")) << "expected no empty VIQCFG.PRG";
  EXPECT_EQ(ReadBytes(C() / "VIQ" / "VIQ.HLP"), DistributionFiles()["VIQ.HLP"]);

  fs::remove_all(C() / "VIQ");
  run = Install("c:\\viq\n\n\n", {"VIQ_FAULT=write:5"});
  EXPECT_TRUE(ReadBytes(C() / "VIQ" / "VIQ.PRG") == PrgBytes())
      << "expected VIQ.PRG as distributed after its slot write failed";
}

// The source VIQ.PRG cannot be opened (open 4): there is no VIQ.PRG in the target for
// its slot.
TEST_F(InstallFailuresTest, ATargetVIQPrgThatCannotBeOpenedEndsTheRun) {
  InstallRun run = Install("c:\\viq\n\n\n", {"VIQ_FAULT=open:4"});
  EXPECT_EQ(run.exit_code, 103);
  EXPECT_TRUE(run.out.ends_with("   Copying file ORDER.FRM\nerror1\n\n   Error copying VIQ.PRG\n"))
      << "got " << Shown(run.out);
  EXPECT_TRUE(
      std::regex_match(run.err, std::regex("Runtime error 103 at .{4}:.{4}\\.\n"
                                           "install: C:\\\\VIQ\\\\VIQ\\.PRG: file not open "
                                           "\\(it could not be opened for writing, .*\\)\n")))
      << "got " << run.err;
}

}  // namespace
}  // namespace install_test
