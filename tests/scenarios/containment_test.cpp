// DOS names never reach outside their drive, at the level of the programs: a ProgramDir or
// an installation target that climbs with "..", names the host's own paths, another drive,
// or a link out of the drive finds only what lies inside the drive, and writes nothing
// outside it.
#include <gtest/gtest.h>

#include <iostream>

#include "scenario.h"
#include "tests/support/links.h"
#include "timed_run.h"

namespace {

namespace fs = std::filesystem;
using scenario::TimedResult;

constexpr char kOneColumnAndSave[] = "click 65 135\nclick 100 170\nclick 175 435\n";

// The host directory `outer` holds the drive's directory `outer/drive` and, beside it, a
// distribution of its own that no DOS name may reach.
class ContainmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Drive());
    scenario::MakeDistribution(Outside());
    outside_before_ = Outside_Files();
  }

  fs::path Drive() const { return outer_.path() / "drive"; }
  fs::path Outside() const { return outer_.path() / "outside"; }

  // Every file below `outer` but not in the drive, with its bytes.
  std::map<std::string, std::string> Outside_Files() const {
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(outer_.path());
         it != fs::recursive_directory_iterator(); ++it) {
      if (it->path() == Drive()) {
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_regular_file() && !it->is_symlink()) {
        files[fs::relative(it->path(), outer_.path()).string()] = scenario::ReadText(it->path());
      }
    }
    return files;
  }

  void ExpectOutsideUntouched() const {
    EXPECT_TRUE(Outside_Files() == outside_before_) << "expected nothing outside the drive "
                                                       "written, made or changed";
  }

  TimedResult Config(const std::string& program_dir, const std::string& script) {
    scenario::WriteText(outer_.path() / "script.txt", script);
    outside_before_ = Outside_Files();
    return scenario::Run("VIQCFG", {program_dir},
                         {{"VIQ_DRIVE_C", Drive().string()},
                          {"VIQ_VIDEO", "headless"},
                          {"VIQ_SCRIPT", (outer_.path() / "script.txt").string()}},
                         Drive());
  }

  scenario::TempDir outer_;
  std::map<std::string, std::string> outside_before_;
};

TEST_F(ContainmentTest, ProgramDirOutsideTheDriveFindsNothingThere) {
  const std::string no_link = test_support::MakeLink(Outside(), Drive() / "LINK");
  const std::string outside_host = Outside().string() + "/";
  const struct {
    const char* name;
    std::string program_dir;
    int error;  // 2 missing file, 3 missing directory, 5 no access (a link out)
    bool through_link = false;
  } cases[] = {
      {"climbing above the root", "C:\\..\\..\\OUTSIDE\\", 3},
      // A host path given as the argument opens that very directory (as a drive of its
      // own); one that names no host directory is a DOS name like any other.
      {"a host name that is no directory", outside_host + "none/", 3},
      {"an unmapped drive", "D:\\", 3},
      {"a link out of the drive", "C:\\LINK\\", 5, true},
  };
  for (const auto& c : cases) {
    if (c.through_link && !no_link.empty()) {
      std::cout << "left out " << c.name << ": " << no_link << "\n";
      continue;
    }
    SCOPED_TRACE(std::string(c.name) + ": " + c.program_dir);
    const TimedResult run = Config(c.program_dir, kOneColumnAndSave);
    EXPECT_EQ(run.exit_code, c.error)
        << "expected run-time error " << c.error << ", got " << Describe(run);
    EXPECT_TRUE(run.err.starts_with("Runtime error " + std::to_string(c.error) + " at "))
        << Describe(run);
    ExpectOutsideUntouched();
  }
}

TEST_F(ContainmentTest, ClimbingAboveTheRootStaysAtTheDriveRoot) {
  scenario::MakeDistribution(Drive());
  scenario::MakeDistribution(Drive() / "VIQ");
  const std::string root_com = scenario::ReadText(Drive() / "VIQ.COM");
  for (const char* program_dir : {"C:\\..\\..\\", "C:\\VIQ\\..\\..\\..\\"}) {
    SCOPED_TRACE(program_dir);
    scenario::WriteText(Drive() / "VIQ.COM", root_com);
    const TimedResult run = Config(program_dir, kOneColumnAndSave);
    ASSERT_EQ(run.exit_code, 0) << Describe(run);
    EXPECT_EQ(scenario::ReadText(Drive() / "VIQ.COM")[3], root_com[3] | 0x20)
        << "expected the setting saved into the drive root's VIQ.COM";
    ExpectOutsideUntouched();
  }
}

// Links planted in ProgramDir that lead out of the drive are never followed: a list file
// that is a link to a host file is refused, and a VIQ.TMP that is one is removed and made
// new, the host file untouched.
TEST_F(ContainmentTest, LinksInProgramDirAreNotFollowedOut) {
  scenario::MakeDistribution(Drive() / "VIQ");
  const fs::path dir = Drive() / "VIQ";
  const std::string list = "C:\\VIEW.EXE\r\nPCXc:\\p.exe\r\nZIPc:\\z.exe\r\n";
  scenario::WriteText(Outside() / "victim.txt", "the host's own file\r\n");
  // Delete line 2 in the association editor: a rewrite through VIQ.TMP.
  const std::string delete_line_2 =
      "click 65 95\nclick 320 300\nclick 300 40\nclick 40 98\nclick 540 40\nclick 375 435\n";

  scenario::WriteText(dir / "VIQ_VIEW.DAT", list);
  VIQ_LINK_OR_SKIP(Outside() / "victim.txt", dir / "VIQ.TMP");
  const TimedResult scratch_link = Config("C:\\VIQ\\", delete_line_2);
  EXPECT_EQ(scratch_link.exit_code, 0) << Describe(scratch_link);
  EXPECT_EQ(scenario::ReadText(dir / "VIQ_VIEW.DAT"), "C:\\VIEW.EXE\r\nZIPc:\\z.exe\r\n")
      << "expected line 2 deleted";
  EXPECT_FALSE(fs::is_symlink(dir / "VIQ.TMP"));
  ExpectOutsideUntouched();

  fs::remove(dir / "VIQ_VIEW.DAT");
  VIQ_LINK_OR_SKIP(Outside() / "victim.txt", dir / "VIQ_VIEW.DAT");
  const TimedResult list_link = Config("C:\\VIQ\\", delete_line_2);
  EXPECT_EQ(list_link.exit_code, 5) << "expected no access, got " << Describe(list_link);
  EXPECT_FALSE(fs::exists(dir / "VIQ.TMP"));
  ExpectOutsideUntouched();
}

// A target that climbs above the root, relative to the distribution's directory or
// absolute, installs into the drive's own directory of that name, as DOS takes it: '..'
// never leaves the drive.
TEST_F(ContainmentTest, InstallerTargetAboveTheRootStaysInsideTheDrive) {
  scenario::MakeDistribution(Drive() / "DIST");
  const struct {
    const char* typed;
    const char* host;  // below the drive's directory
  } cases[] = {
      {"..\\..\\X", "X"},
      {"C:\\..\\..\\Y", "Y"},
      {"c:\\dist\\..\\..\\..\\z", "Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    outside_before_ = Outside_Files();
    const TimedResult run = scenario::Run("install", {}, {{"VIQ_DRIVE_C", Drive().string()}},
                                          Drive() / "DIST", std::string(c.typed) + "\n\n\n");
    EXPECT_EQ(run.exit_code, 0) << Describe(run);
    EXPECT_TRUE(fs::exists(Drive() / c.host / "VIQ.PRG"))
        << "expected the files installed in the drive's " << c.host;
    for (const char* name : {"X", "Y", "Z"}) {
      EXPECT_FALSE(fs::exists(outer_.path() / name))
          << "expected no " << name << " beside the drive";
    }
    ExpectOutsideUntouched();
  }
}

}  // namespace
