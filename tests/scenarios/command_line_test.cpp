// The habits of a command-line program on every program of the system: --help, -h, and
// /? and -? as Windows programs are asked, answer with the usage, what the program does and the
// environment it reads, --version with the name and the version, both with exit code 0 and before
// anything else runs (no window, no file read); any other argument beginning with '-' is refused
// with the usage and exit code 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/version.h"
#include "platform/host/host_paths.h"
#include "scenario.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  const char* name;
  const char* environment;  // a variable its --help names, or "" for a program that reads none
  bool maps_drives;         // whether it reads VIQ_DRIVE_A .. VIQ_DRIVE_Z
};

const Program kPrograms[] = {
    {"VIQCFG", "VIQ_VIDEO", true},
    {"install", "NO_COLOR", true},
    {"viq-mkdist", "", false},
    {"viq-loader", "VIQ_DRIVE_A", true},
};

// What C: is on this host when no VIQ_DRIVE_C is set, as --help is to say it.
std::string DefaultC() {
  for (const auto& [drive, root] : platform::host::DefaultDrives()) {
    if (drive == 2) return "C: is " + root;
  }
  return "C: is (none)";
}

TEST(CommandLine, HelpAndVersionAnswerAndEndWithZero) {
  scenario::TempDir dir;
  for (const Program& program : kPrograms) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"/?"}, {"-?"}, {"C:\\VIQ\\", "--help"}, {"C:\\VIQ\\", "/?"}}) {
      SCOPED_TRACE(std::string(program.name) + " " + arguments.back());
      // No display and no drive mapping: --help must not reach either.
      const scenario::Result run = scenario::Run(program.name, arguments, {}, dir.path());
      EXPECT_EQ(run.exit_code, 0) << run.err;
      EXPECT_TRUE(run.out.starts_with("usage: " + std::string(program.name)))
          << "expected the usage first, got \"" << run.out << "\"";
      EXPECT_NE(run.out.find(program.environment), std::string::npos)
          << "expected " << program.environment << " named, got \"" << run.out << "\"";
      if (program.maps_drives) {
        EXPECT_NE(run.out.find(DefaultC()), std::string::npos)
            << "expected \"" << DefaultC() << "\" said, got \"" << run.out << "\"";
      }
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
