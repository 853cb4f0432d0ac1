// The habits of a command-line program on every program of the system: --help and -h
// answer with the usage, what the program does and the environment it reads, --version
// with the name and the version, both with exit code 0 and before anything else runs (no
// window, no file read); any other argument beginning with '-' is refused with the usage
// and exit code 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/version.h"
#include "scenario.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  const char* name;
  const char* environment;  // a variable its --help names, or "" for a program that reads none
};

const Program kPrograms[] = {
    {"VIQCFG", "VIQ_VIDEO"},
    {"install", "NO_COLOR"},
    {"viq-mkdist", ""},
    {"viq-loader", "VIQ_DRIVE_A"},
};

TEST(CommandLine, HelpAndVersionAnswerAndEndWithZero) {
  scenario::TempDir dir;
  for (const Program& program : kPrograms) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"C:\\VIQ\\", "--help"}}) {
      SCOPED_TRACE(std::string(program.name) + " " + arguments.back());
      // No display and no drive mapping: --help must not reach either.
      const scenario::Result run = scenario::Run(program.name, arguments, {}, dir.path());
      EXPECT_EQ(run.exit_code, 0) << run.err;
      EXPECT_TRUE(run.out.starts_with("usage: " + std::string(program.name)))
          << "expected the usage first, got \"" << run.out << "\"";
      EXPECT_NE(run.out.find(program.environment), std::string::npos)
          << "expected " << program.environment << " named, got \"" << run.out << "\"";
      EXPECT_EQ(run.err, "");
    }
    const scenario::Result version = scenario::Run(program.name, {"--version"}, {}, dir.path());
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, std::string(program.name) + " " + platform::kVersion + "\n");
    EXPECT_TRUE(fs::is_empty(dir.path())) << program.name << " wrote something";
  }
}

TEST(CommandLine, AnOptionTheProgramDoesNotTakeIsRefusedWithTheUsage) {
  scenario::TempDir dir;
  for (const Program& program : kPrograms) {
    for (const char* option : {"--bogus", "-x", "--HELP"}) {
      SCOPED_TRACE(std::string(program.name) + " " + option);
      const scenario::Result run =
          scenario::Run(program.name, {option, "C:\\VIQ\\"}, {}, dir.path());
      EXPECT_EQ(run.exit_code, 2);
      EXPECT_EQ(run.out, "");
      const std::string refusal =
          std::string(program.name) + ": unknown option " + option + "\nusage: " + program.name;
      EXPECT_TRUE(run.err.starts_with(refusal))
          << "expected \"" << refusal << "...\", got \"" << run.err << "\"";
    }
  }
  EXPECT_TRUE(fs::is_empty(dir.path())) << "expected nothing written";
}

}  // namespace
