// A VIQ_ variable that a program reads with a value it cannot use ends the program at its
// start: one line with the variable's name, the value and the values it takes, the line
// that says where to read more, exit code 2 as for a wrong command line, and nothing read
// or written. Variables a program does not read, and VIQ_ names no program reads, are
// left alone.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scenario.h"

namespace {

namespace fs = std::filesystem;
using scenario::Utf8;

class EnvironmentRefusal : public ::testing::Test {
 protected:
  void SetUp() override {
    scenario::MakeDistribution(drive_.path() / "VIQ");
    scenario::WriteText(Script(), "click 375 435\n");  // Quit without Save
    scenario::WriteText(drive_.path() / "short.img", "not 64 KiB");
  }
  std::string Script() const { return Utf8(drive_.path() / "quit.txt"); }
  std::string Missing(const std::string& name) const { return Utf8(drive_.path() / "no" / name); }
  const fs::path& Drive() const { return drive_.path(); }

  scenario::Result Run(const std::string& program, std::map<std::string, std::string> env,
                       const std::vector<std::string>& arguments) {
    if (!env.contains("VIQ_DRIVE_C")) env["VIQ_DRIVE_C"] = Utf8(Drive());
    return scenario::Run(program, arguments, env, cwd_.path());
  }

  scenario::TempDir drive_, cwd_;
};

struct Case {
  const char* program;
  std::map<std::string, std::string> env;  // besides VIQ_DRIVE_C, the drive
  std::string refused;                     // the variable refused
  std::string takes;                       // a part of the words for what it takes
};

TEST_F(EnvironmentRefusal, AValueTheProgramCannotUseEndsItAtItsStartWithExitCodeTwo) {
  const std::string script = Script();
  const Case cases[] = {
      {"VIQCFG", {{"VIQ_VIDEO", "headles"}, {"VIQ_SCRIPT", script}}, "VIQ_VIDEO", "sdl"},
      {"VIQCFG", {{"VIQ_VIDEO", "HEADLESS"}, {"VIQ_SCRIPT", script}}, "VIQ_VIDEO", "headless"},
      {"VIQCFG", {{"VIQ_SCALE", "0"}}, "VIQ_SCALE", "from 1 to 16"},
      {"VIQCFG", {{"VIQ_SCALE", "17"}}, "VIQ_SCALE", "from 1 to 16"},
      {"VIQCFG", {{"VIQ_SCALE", "2x"}}, "VIQ_SCALE", "whole number"},
      {"VIQCFG",
       {{"VIQ_VIDEO", "headless"}, {"VIQ_SCRIPT", Missing("s.txt")}},
       "VIQ_SCRIPT",
       "script file that exists"},
      {"VIQCFG", {{"VIQ_SCRIPT", Utf8(Drive())}}, "VIQ_SCRIPT", "script file"},
      {"VIQCFG", {{"VIQ_SCREENSHOT", ""}}, "VIQ_SCREENSHOT", "PNG file"},
      {"VIQCFG", {{"VIQ_TRACE", Utf8(Drive())}}, "VIQ_TRACE", "text file"},
      {"VIQCFG", {{"VIQ_TRACE", Missing("trace.txt")}}, "VIQ_TRACE", "can be written"},
      {"VIQCFG", {{"VIQ_DRIVE_C", Missing("c")}}, "VIQ_DRIVE_C", "directory that exists"},
      {"VIQCFG",
       {{"VIQ_PARENT_IMAGE", Utf8(Drive() / "short.img")}},
       "VIQ_PARENT_IMAGE",
       "65536 bytes"},
      // The trace's folder is tried by making the file, which is taken away again.
      {"VIQCFG",
       {{"VIQ_TRACE", Utf8(Drive() / "trace.txt")}, {"VIQ_PARENT_IMAGE", Missing("p.img")}},
       "VIQ_PARENT_IMAGE",
       "65536 bytes"},
      {"install", {{"VIQ_DRIVE_Z", Utf8(Drive() / "short.img")}}, "VIQ_DRIVE_Z", "directory"},
      {"viq-loader", {{"VIQ_DRIVE_Q", Missing("q")}}, "VIQ_DRIVE_Q", "directory"},
  };
  for (const Case& c : cases) {
    const std::string value = c.env.contains(c.refused) ? c.env.at(c.refused) : "";
    SCOPED_TRACE(std::string(c.program) + " with " + c.refused + "=" + value);
    const std::vector<std::string> arguments =
        std::string(c.program) == "VIQCFG"       ? std::vector<std::string>{"C:\\VIQ\\"}
        : std::string(c.program) == "viq-loader" ? std::vector<std::string>{Utf8(Drive() / "VIQ")}
                                                 : std::vector<std::string>{};
    const scenario::Result run = Run(c.program, c.env, arguments);
    EXPECT_EQ(run.exit_code, 2);
    const std::string line =
        std::string(c.program) + ": " + c.refused + " is \"" + value + "\"; it takes ";
    EXPECT_TRUE(run.err.starts_with(line))
        << "expected \"" << line << "...\", got \"" << run.err << "\"";
    EXPECT_NE(run.err.find(c.takes), std::string::npos)
        << "expected \"" << c.takes << "\" in " << run.err;
    EXPECT_TRUE(run.err.ends_with("\n(" + std::string(c.program) + " --help tells more)\n"))
        << run.err;
    EXPECT_EQ(run.out, "") << "expected nothing run";
  }
  EXPECT_FALSE(fs::exists(Drive() / "trace.txt")) << "expected the trial trace file gone";
  EXPECT_TRUE(fs::is_empty(cwd_.path())) << "expected nothing written";
}

TEST_F(EnvironmentRefusal, HeadlessWithoutAScriptIsToldThatAScriptIsNeeded) {
  const scenario::Result run = Run("VIQCFG", {{"VIQ_VIDEO", "headless"}}, {"C:\\VIQ\\"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(run.err.starts_with("VIQCFG: VIQ_VIDEO=headless needs VIQ_SCRIPT")) << run.err;
}

TEST_F(EnvironmentRefusal, AMalformedFaultIsRefusedWithTheOperationsItTakes) {
  const scenario::Result run = Run("install", {{"VIQ_FAULT", "opne:1"}}, {});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(run.err.starts_with("VIQ_FAULT: unknown operation opne; OP is one of open, "))
      << run.err;
}

// Good values of every variable VIQCFG reads, a VIQ_ name no program reads, and
// variables that the other programs do not read at all, pass.
TEST_F(EnvironmentRefusal, UsableValuesAndVariablesNobodyReadsPass) {
  const fs::path image = Drive() / "parent.img";
  scenario::WriteText(image, std::string(0x10000, '\0'));
  const scenario::Result viqcfg = Run("VIQCFG",
                                      {{"VIQ_VIDEO", "headless"},
                                       {"VIQ_SCRIPT", Script()},
                                       {"VIQ_SCALE", "2"},
                                       {"VIQ_SCREENSHOT", Utf8(Drive() / "end.png")},
                                       {"VIQ_TRACE", Utf8(Drive() / "trace.txt")},
                                       {"VIQ_PARENT_IMAGE", Utf8(image)},
                                       {"VIQ_DRIVE_D", ""},
                                       {"VIQ_NOBODY_READS", "anything"}},
                                      {"C:\\VIQ\\"});
  EXPECT_EQ(viqcfg.exit_code, 0) << viqcfg.err;
  EXPECT_TRUE(fs::exists(Drive() / "end.png"));
  const std::map<std::string, std::string> for_viqcfg = {
      {"VIQ_VIDEO", "xyz"}, {"VIQ_SCALE", "0"}, {"VIQ_TRACE", Missing("t.txt")}};
  const scenario::Result mkdist = Run("viq-mkdist", for_viqcfg, {Utf8(Drive() / "DIST")});
  EXPECT_EQ(mkdist.exit_code, 0) << mkdist.err;
  const scenario::Result loader =
      Run("viq-loader", for_viqcfg, {Utf8(Drive() / "VIQ"), "settings"});
  EXPECT_EQ(loader.exit_code, 0) << loader.err;
}

}  // namespace
