// The installation run end to end: the pages in their order, the target directories the
// user may type and what each leaves on disk, the refused paths, the empty path, and the
// stops before and after the welcome page.
#include <algorithm>
#include <regex>

#include "tests/scenarios/install_scenario.h"

namespace install_test {
namespace {

// Runs the installer on scripted input and checks both its screen output, mostly character for
// character, and the state of the disk afterwards. The page constants and CopyLines build the
// expected output, while ExpectInstalled judges a finished installation. Runs that must stop early
// are instead bracketed by two snapshots of the disk, which have to be equal. The typed answers
// appear in the output too, so they are part of the expected text.
const std::string kWelcome =
    "\f\n"
    "   Welcome to the INSTALL program of VIQ version 3.01\n"
    "\n"
    "   VIQ only works with VGA and a mouse. If you don't have both abort\n"
    "   the installation now\n"
    "\n"
    "   Please enter the drive and directory you wish to install VIQ to.\n"
    "   e.g. C:\\UTILS\n"
    "   Press <ENTER> to abort installation\n"
    "\n"
    "   THE PATHNAME CAN BE MAXIMALLY 35 CHARACTERS LONG !!!\n"
    "\n"
    "   Path : ";
const std::string kHint = "  Type VIQ <ENTER> at the prompt to start VIQ\n";
// The form feed starts a new page, so the hint stands alone on the last one.
const std::string kEnd = "\f\n" + kHint;

// The leading newline is the blank line between the echoed path and the first copy message. The
// names stand in the order in which the files must be copied.
std::string CopyLines() {
  std::string lines = "\n";
  for (const char* name :
       {"VIQ.COM", "VIQ.PRG", "VIQCFG.PRG", "VIQ_UTIL.DAT", "VIQ.HLP", "WHATS.NEW", "ORDER.FRM"}) {
    lines += std::string("   Copying file ") + name + "\n";
  }
  return lines;
}

// What an installation into `target_dir` (as the installer spells it) leaves in `host`:
// the seven files, the two slots patched, every file it wrote with the distribution's date
// (all of them, unless the files were already in place and only patched).
void ExpectInstalled(const fs::path& host, const std::string& target_dir, bool copied = true) {
  const std::string field = target_dir + std::string(42 - target_dir.size(), '%');
  const std::string loader = target_dir + "VIQ.PRG";
  // VIQ.COM stores the full name of VIQ.PRG in 49 bytes padded with NULs. C:\VIQ\VIQ.PRG takes 14
  // and leaves 35; the longest directory, 36 characters, gives 43 and still leaves 6.
  const std::string path_field = loader + std::string(49 - loader.size(), '\0');
  // Starting from the distributed contents means that the files not overridden below must arrive
  // unchanged.
  std::map<std::string, std::string> expected = DistributionFiles();
  expected["VIQ.PRG"] = PrgBytes(kDistributedTable, field);
  expected["VIQ.COM"] = ComBytes(path_field);
  expected["VIQ_VIEW.DAT"] = "NOTHING\r\n";
  for (const auto& [name, bytes] : expected) {
    const std::string got = ReadBytes(host / name);
    EXPECT_TRUE(got == bytes) << name << " in " << host << ": expected " << bytes.size()
                              << " bytes as distributed and patched, got " << got.size()
                              << (name == "VIQ.PRG" && got.size() > kDirectorySlot + 42
                                      ? ", field " + Shown(got.substr(kDirectorySlot, 42))
                                      : "");
    // With copied false, the date must differ for the files that were merely left in place, so an
    // unneeded rewrite that stamps them would be noticed.
    const bool written = copied || name == "VIQ.PRG" || name == "VIQ.COM" || name == "VIQ_VIEW.DAT";
    EXPECT_EQ(Modified(host / name) == DistributionTime(), written)
        << name << ": expected " << (written ? "" : "not ") << "the distribution's date";
  }
  // Holds because every caller leaves the archive directory empty; a test that answers it cannot
  // use this helper as it stands.
  EXPECT_FALSE(fs::exists(host / "VIQ_ARCH.DAT"));
}

class InstallFlowTest : public InstallScenario {};

TEST_F(InstallFlowTest, PagesInTheirOrderAndTheFilesTheyLeave) {
  // One path, then an empty line each for the archive directory and the viewer.
  InstallRun run = Install("c:\\viq\n\n\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string before_defaults = kWelcome + "c:\\viq\n" + CopyLines();
  EXPECT_EQ(run.out.substr(0, before_defaults.size()), before_defaults)
      << "got " << Shown(run.out.substr(0, before_defaults.size()));
  const size_t archive_page = run.out.find("\f\n     Enter the directory");
  const size_t viewer_page = run.out.find("\f\n     VIQ gives you the possibility");
  // Equality, not just order: nothing may be printed between the last copy message and the form
  // feed of the archive page.
  EXPECT_EQ(archive_page, before_defaults.size()) << "the archive page must follow the copy";
  EXPECT_GT(viewer_page, archive_page);
  EXPECT_TRUE(run.out.ends_with("     PATH : \n" + kEnd)) << "got " << Shown(run.out);
  ExpectInstalled(C() / "VIQ", "C:\\VIQ\\");
}

TEST_F(InstallFlowTest, TargetDirectoriesAsTheUserTypesThem) {
  struct Case {
    const char* typed;
    const char* host;  // below C:
    std::string target_dir;
  };
  const Case cases[] = {
      {"c:\\viq", "VIQ", "C:\\VIQ\\"},
      {"C:\\VIQ\\", "VIQ", "C:\\VIQ\\"},
      {"c:\\Existing", "existing", "C:\\EXISTING\\"},
      {"C:\\", "", "C:\\"},
      {"c:", "", "C:\\"},
      // 35 characters: accepted, and 36 with the backslash; the directory is made as DOS
      // makes it, while the slots keep the name as typed, which DOS cuts the same way.
      {"c:\\install\\abcdefghijklmnopqrstuvwx", "INSTALL/ABCDEFGH",
       "C:\\INSTALL\\ABCDEFGHIJKLMNOPQRSTUVWX\\"},
      {"C:\\VERYLONGNAME", "VERYLONG", "C:\\VERYLONGNAME\\"},
      {"c:\\viq.directory", "VIQ.DIR", "C:\\VIQ.DIRECTORY\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    fs::remove_all(C());
    WriteDistribution(C() / "DIST");
    // The lower-case host name checks that C:\EXISTING finds the directory already there, whatever
    // its case on the host.
    fs::create_directories(C() / "existing");
    // The parent has to exist beforehand, since the installer makes only the last level of a path;
    // c:\no\such is refused further down for that reason.
    fs::create_directories(C() / "INSTALL");
    WriteBytes(C() / "existing" / "VIQ.HLP", std::string(5000, 'o'));  // overwritten
    InstallRun run = Install(std::string(c.typed) + "\n\n\n");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find(CopyLines()), std::string::npos) << "expected the seven copies";
    EXPECT_TRUE(run.out.ends_with(kEnd));
    ExpectInstalled(C() / c.host, c.target_dir);
  }
}

// The source directory must be recognised in either spelling, with or without the final backslash.
TEST_F(InstallFlowTest, TheDistributionDirectoryItselfIsPatchedInPlace) {
  for (const char* typed : {"c:\\dist", "C:\\DIST\\"}) {
    SCOPED_TRACE(typed);
    fs::remove_all(C());
    // The files are written afresh for each spelling, because the run before has patched the
    // originals themselves.
    WriteDistribution(C() / "DIST");
    InstallRun run = Install(std::string(typed) + "\n\n\n");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out.find("Copying file"), std::string::npos) << "expected no copy";
    ExpectInstalled(C() / "DIST", "C:\\DIST\\", false);
  }
}

TEST_F(InstallFlowTest, RefusedPathsBringTheirNoticeAndTheWelcomePageAgain) {
  struct Case {
    std::string typed;
    std::string notice;
  };
  const Case cases[] = {
      {"c:\\install\\abcdefghijklmnopqrstuvwxy", "   Path too long, <PRESS ENTER>\a\n"},
      {"C:\\A&&B", "   Path may not contain &&, <PRESS ENTER>\a\n"},
      {"C:\\&&" + std::string(40, 'x'), "   Path too long, <PRESS ENTER>\a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    fs::remove_all(C());
    WriteDistribution(C() / "DIST");
    // The line "whatever" only answers the notice: its text is ignored and must not be taken for a
    // path. The next line answers the repeated welcome page.
    InstallRun run = Install(c.typed + "\nwhatever\nc:\\viq\n\n\n");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string expected =
        kWelcome + c.typed + "\n" + c.notice + "whatever\n" + kWelcome + "c:\\viq\n" + CopyLines();
    EXPECT_EQ(run.out.substr(0, expected.size()), expected)
        << "got " << Shown(run.out.substr(0, expected.size()));
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\a'), 1) << "expected one bell";
    ExpectInstalled(C() / "VIQ", "C:\\VIQ\\");
  }
}

TEST_F(InstallFlowTest, AnEmptyPathEndsWithTheHintAndChangesNothing) {
  // An empty line, the end of the input and a line ended by CR LF all count as an empty path. In
  // the last one, C:\VIQ follows but must not be used.
  for (const char* answers : {"\n", "", "\r\nC:\\VIQ\n"}) {
    SCOPED_TRACE(Shown(answers));
    const auto before = Snapshot();
    InstallRun run = Install(answers);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, kWelcome + "\n" + kEnd) << "got " << Shown(run.out);
    EXPECT_TRUE(Snapshot() == before) << "expected no file created or changed";
    EXPECT_FALSE(fs::exists(C() / "VIQ"));
  }
}

TEST_F(InstallFlowTest, StopsBeforeTheWelcomePage) {
  struct Case {
    const char* name;
    std::string prg;  // empty: no VIQ.PRG
    int exit_code;
    std::string err;  // a regular expression
  };
  // The only pair lies right after the 10000 bytes that are searched.
  const std::string beyond_window = std::string(124000 + 10000, 'p') + "~~" + std::string(60, 'q');
  // The last case consists of nothing but marker characters, yet fails: its 1000 bytes end long
  // before offset 124000, where the search begins.
  const Case cases[] = {
      {"no VIQ.PRG", "", 2,
       "Runtime error 2 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n"
       "install: C:\\\\DIST\\\\VIQ\\.PRG: file not found \\(start install in the directory "
       "of the distribution's files, .*\\)\n"},
      {"no marker pair in the window", beyond_window, 1,
       "VIQ.PRG is damaged: patch markers not found\n"},
      {"a VIQ.PRG that ends before the window", std::string(1000, '~'), 1,
       "VIQ.PRG is damaged: patch markers not found\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(C() / "DIST" / "VIQ.PRG");
    if (!c.prg.empty()) WriteBytes(C() / "DIST" / "VIQ.PRG", c.prg);
    // Taken after VIQ.PRG has been removed or replaced, so that the comparison covers only what
    // the run itself does.
    const auto before = Snapshot();
    InstallRun run = Install("c:\\viq\n\n\n");
    EXPECT_EQ(run.exit_code, c.exit_code);
    // The answers are supplied but stay unused, as VIQ.PRG is examined before anything is shown.
    EXPECT_EQ(run.out, "") << "expected nothing shown, got " << Shown(run.out);
    EXPECT_TRUE(std::regex_match(run.err, std::regex(c.err))) << "got " << run.err;
    EXPECT_TRUE(Snapshot() == before);
  }
}

TEST_F(InstallFlowTest, TheTwoRefusalsAfterThePathEndWithExitCodeZero) {
  struct Case {
    const char* typed;
    std::string report;
  };
  const std::string no_space =
      "\f\n   Not enough disk space on target drive.\a\n"
      "   You need at least 225 Kb free disk space.\n";
  // The space report opens a new page, while the creation report follows directly below the typed
  // path and names the directory in upper case.
  const Case cases[] = {
      {"q:\\viq", no_space},  // a drive that is not there
      {"\\VIQ", no_space},    // no drive letter: no drive number either
      {"c:\\no\\such", "   An error occurred while creating C:\\NO\\SUCH\a\n"},
      // Names DOS cannot hold: DOS could never reach an installation there.
      {"C:\\V.I.Q", "   An error occurred while creating C:\\V.I.Q\a\n"},
      {"C:\\con", "   An error occurred while creating C:\\CON\a\n"},
      {"C:\\A*B", "   An error occurred while creating C:\\A*B\a\n"},
      {"C:\\VIQ7 ", "   An error occurred while creating C:\\VIQ7 \a\n"},
      {"C:\\NUL\\VIQ", "   An error occurred while creating C:\\NUL\\VIQ\a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // No case cleans up after another; this comparison proves that each leaves the disk as it
    // found it.
    const auto before = Snapshot();
    InstallRun run = Install(std::string(c.typed) + "\n\n\n");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string expected = kWelcome + c.typed + "\n" + c.report;
    // Full equality also rules out the start hint, which these refusals do not print even though
    // they exit with code 0.
    EXPECT_EQ(run.out, expected) << "expected " << Shown(expected) << ", got " << Shown(run.out);
    EXPECT_TRUE(Snapshot() == before) << "expected no directory or file made or changed";
  }
}

TEST_F(InstallFlowTest, AMissingDistributionVIQComStopsAfterThePath) {
  fs::remove(C() / "DIST" / "VIQ.COM");
  InstallRun run = Install("c:\\viq\n\n\n");
  EXPECT_EQ(run.exit_code, 2);
  // Unlike VIQ.PRG, a missing VIQ.COM is noticed only once the path has been entered, but still
  // before the first copy message.
  EXPECT_EQ(run.out, kWelcome + "c:\\viq\n");
  EXPECT_TRUE(
      std::regex_match(run.err, std::regex("Runtime error 2 at .{4}:.{4}\\.\n"
                                           "install: C:\\\\DIST\\\\VIQ\\.COM: file not found "
                                           "\\(start install in the directory .*\\)\n")))
      << "got " << run.err;
  // The stop comes before the target directory is made, so no empty directory remains.
  EXPECT_FALSE(fs::exists(C() / "VIQ"));
}

}  // namespace
}  // namespace install_test
