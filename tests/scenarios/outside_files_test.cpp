// Files from outside the installation, as users leave them: the DOS emulator's
// configuration named by VIQ_DOS_CONF a FIFO (no program may wait on it), or longer than
// the size limit (the programs say at which line reading stopped).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "scenario.h"
#include "timed_run.h"

namespace {

namespace fs = std::filesystem;
using scenario::Result;

class OutsideFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    scenario::MakeDistribution(C() / "VIQ");
    scenario::WriteText(C() / "quit.txt", "click 375 435\n");
  }
  fs::path C() const { return temp_.path(); }

  // Each program with the configuration `conf`, killed after 20 s at most. C: is mapped
  // by its variable: a configuration that gives no C: would stop the programs at once.
  std::map<std::string, Result> RunAll(const fs::path& conf) const {
    const std::map<std::string, std::string> env = {
        {"VIQ_DOS_CONF", scenario::Utf8(conf)},
        {"VIQ_DRIVE_C", scenario::Utf8(C())},
        {"VIQ_VIDEO", "headless"},
        {"VIQ_SCRIPT", scenario::Utf8(C() / "quit.txt")}};
    constexpr int kLimitS = 20;
    const std::string dir = scenario::Utf8(C() / "VIQ");
    return {{"VIQCFG", scenario::Run("VIQCFG", {dir}, env, C(), "", kLimitS)},
            {"viq-loader", scenario::Run("viq-loader", {dir, "settings"}, env, C(), "", kLimitS)},
            {"install", scenario::Run("install", {}, env, C() / "VIQ", "\n", kLimitS)}};
  }
  scenario::TempDir temp_;
};

TEST_F(OutsideFiles, AFifoAsTheEmulatorConfigurationIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo((C() / "dosbox.conf").c_str(), 0600), 0);
  for (const auto& [program, run] : RunAll(C() / "dosbox.conf")) {
    SCOPED_TRACE(program);
    EXPECT_FALSE(run.timed_out) << "expected no wait on the FIFO";
    EXPECT_EQ(run.exit_code, 0) << scenario::Describe(run);
  }
  const Result config = RunAll(C() / "dosbox.conf").at("VIQCFG");
  EXPECT_NE(config.err.find("dosbox.conf cannot be read (it must be a regular file)"),
            std::string::npos)
      << config.err;
}

// A mount line after the first megabyte is not read, and the programs say where reading
// stopped: the first line not read, after the last whole line within the limit.
TEST_F(OutsideFiles, AConfigurationCutAtItsLimitNamesTheLineWhereReadingStopped) {
  std::string text = "[autoexec]\n";
  const std::string filler = "# a line of a configuration kept long for this test\n";
  size_t lines = 1;
  while (text.size() + filler.size() <= (1u << 20)) {
    text += filler;
    ++lines;
  }
  // A line across the limit: reading stops before it.
  text += "#" + std::string((1u << 20) - text.size() + 10, 'x') + "\n";
  text += "mount c \"" + scenario::Utf8(C()) + "\"\n";
  scenario::WriteText(C() / "dosbox.conf", text);
  const Result config = RunAll(C() / "dosbox.conf").at("VIQCFG");
  const std::string expected =
      "dosbox.conf:" + std::to_string(lines + 1) + ": reading stopped here, at the size limit";
  EXPECT_NE(config.err.find(expected), std::string::npos)
      << "expected \"" << expected << "\", got " << config.err;
}

}  // namespace
