// The habits of a command-line program on every program of the system: --help, -h, and
// /? and -? as Windows programs are asked, answer with the usage, what the program does and
// the environment it reads, --version with the name and the version, both with exit code 0
// and before anything else runs (no window, no file read); any other argument beginning
// with '-', and an argument more than the program takes, is refused with the usage and exit
// code 2. Each program names itself as it was started: installed as viqcfg it says viqcfg.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/text.h"
#include "platform/core/version.h"
#include "platform/host/host_paths.h"
#include "platform/host/host_places.h"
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

struct Installed {
  const char* built;                  // the name in build/bin
  const char* package;                // the name the Debian package installs it as
  std::vector<std::string> too_many;  // a command line with an argument too many
  const char* refusal;                // what is said of it
};

const Installed kInstalled[] = {
    {"VIQCFG",
     "viqcfg",
     {"C:\\VIQ\\", "C:\\OTHER\\"},
     "takes one argument, got a second: C:\\OTHER\\"},
    {"install", "viq-install", {"C:\\VIQ"}, "takes no argument, got C:\\VIQ"},
    {"viq-mkdist", "viq-mkdist", {"A", "B"}, "only one directory, got a second: B"},
    {"viq-loader",
     "viq-loader",
     {".", "list"},
     "unknown command list (settings, open, extract, create or check)"},
};

// `built` from build/bin as `file` in `dir`: a link where the host makes one, else a copy.
std::string PutAs(const fs::path& dir, const std::string& built, const std::string& file) {
  const fs::path from = fs::path(VIQ_BIN_DIR) / platform::host::ProgramFileName(built);
  const fs::path to = dir / file;
  std::error_code error;
  fs::create_symlink(from, to, error);
  if (error) fs::copy_file(from, to);
  return to.generic_string();
}

// Under its package name, and in capitals with the host's suffix in capitals too
// (VIQCFG.EXE on Windows, which is VIQCFG to its user), every line in which a program
// names itself names it so; a command line with an argument too many is refused.
TEST(CommandLine, EachProgramNamesItselfAsItWasStarted) {
  scenario::TempDir bin, capitals_bin, cwd;
  for (const Installed& program : kInstalled) {
    const std::string package = program.package;
    for (const auto& [path, name] :
         {std::pair{PutAs(bin.path(), program.built, platform::host::ProgramFileName(package)),
                    package},
          std::pair{PutAs(capitals_bin.path(), program.built,
                          platform::text::AsciiUpper(platform::host::ProgramFileName(package))),
                    platform::text::AsciiUpper(package)}}) {
      SCOPED_TRACE(path);
      const scenario::Result version = scenario::Run(path, {"--version"}, {}, cwd.path());
      EXPECT_EQ(version.out, name + " " + platform::kVersion + "\n");
      const scenario::Result help = scenario::Run(path, {"--help"}, {}, cwd.path());
      const std::string usage = help.out.substr(0, help.out.find('\n'));
      EXPECT_TRUE(usage == "usage: " + name || usage.starts_with("usage: " + name + " "))
          << "expected the usage of " << name << ", got \"" << usage << "\"";
      const std::string more = "(" + name + " --help tells more)\n";
      const scenario::Result unknown = scenario::Run(path, {"--hepl"}, {}, cwd.path());
      EXPECT_EQ(unknown.exit_code, 2);
      EXPECT_TRUE(unknown.err.starts_with(name + ": unknown option --hepl\nusage: " + name) &&
                  unknown.err.ends_with(more))
          << "got \"" << unknown.err << "\"";
      const scenario::Result extra = scenario::Run(path, program.too_many, {}, cwd.path());
      EXPECT_EQ(extra.exit_code, 2);
      EXPECT_TRUE(extra.err.starts_with(name + ": " + program.refusal + "\nusage: " + name) &&
                  extra.err.ends_with(more))
          << "got \"" << extra.err << "\"";
      EXPECT_EQ(extra.out, "");
    }
  }
  EXPECT_TRUE(fs::is_empty(cwd.path())) << "expected nothing written";
}

}  // namespace
