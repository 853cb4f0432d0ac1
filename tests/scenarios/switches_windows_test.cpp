// Windows programs take their options as switches ("/h", "/help", "/version"): such an
// argument that names no folder is refused as an unknown switch with the usage and exit
// code 2, as an unknown "-x" is, on every program, and nothing is written, least of all
// a folder named like the switch; "/?" still asks for the help.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scenario.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowsSwitches, ASwitchThatNamesNoFolderIsRefusedWithTheUsageByEveryProgram) {
  const scenario::TempDir dir;
  const std::map<std::string, std::string> env = {{"VIQ_DRIVE_C", dir.path().string()},
                                                  {"VIQ_VIDEO", "headless"}};
  for (const char* program : {"VIQCFG", "install", "viq-mkdist", "viq-loader"}) {
    for (const char* word : {"/h", "/help", "/version"}) {
      SCOPED_TRACE(std::string(program) + " " + word);
      ASSERT_FALSE(fs::exists(fs::path(word))) << "a folder " << word << " stands in the way";
      const scenario::Result run = scenario::Run(program, {word}, env, dir.path());
      EXPECT_EQ(run.exit_code, 2) << run.err;
      const std::string refusal =
          std::string(program) + ": unknown switch " + word + "\nusage: " + program;
      EXPECT_TRUE(run.err.starts_with(refusal))
          << "expected \"" << refusal << "...\", got \"" << run.err << "\"";
      EXPECT_EQ(run.out, "");
      EXPECT_FALSE(fs::exists(fs::path(word))) << "expected no folder " << word << ", got one";
    }
    const scenario::Result help = scenario::Run(program, {"/?"}, env, dir.path());
    EXPECT_EQ(help.exit_code, 0) << program << ": " << help.err;
    EXPECT_TRUE(help.out.starts_with(std::string("usage: ") + program)) << help.out;
  }
  EXPECT_TRUE(fs::is_empty(dir.path())) << "expected nothing written";
}

}  // namespace
