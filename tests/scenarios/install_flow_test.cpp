// The installation run end to end: the pages in their order, the target directories the
// user may type (full, relative and drive-relative) and what each leaves on disk, the
// refused paths, the empty path and the end of the input, and the stops before and after
// the welcome page with their reasons.
#include <algorithm>
#include <chrono>
#include <regex>

#include "tests/scenarios/install_scenario.h"
#include "tests/support/links.h"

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
  InstallRun run = Install("c:\\viq\n\n\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, InstalledLine("C:\\VIQ\\", C() / "VIQ"));
  const std::string before_defaults = kWelcome + "c:\\viq\n" + CopyLines();
  EXPECT_EQ(run.out.substr(0, before_defaults.size()), before_defaults)
      << "got " << Shown(run.out.substr(0, before_defaults.size()));
  const size_t archive_page = run.out.find("\f\n     Enter the directory");
  const size_t viewer_page = run.out.find("\f\n     VIQ gives you the possibility");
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
    fs::create_directories(C() / "existing");
    fs::create_directories(C() / "INSTALL");
    WriteBytes(C() / "existing" / "VIQ.HLP", std::string(5000, 'o'));  // overwritten
    InstallRun run = Install(std::string(c.typed) + "\n\n\n");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find(CopyLines()), std::string::npos) << "expected the seven copies";
    EXPECT_TRUE(run.out.ends_with(kEnd));
    ExpectInstalled(C() / c.host, c.target_dir);
  }
}

TEST_F(InstallFlowTest, TheDistributionDirectoryItselfIsPatchedInPlace) {
  // Also as DOS takes the drive alone and the current directory: C:\DIST itself.
  for (const char* typed : {"c:\\dist", "C:\\DIST\\", "c:", "."}) {
    SCOPED_TRACE(typed);
    fs::remove_all(C());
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
      // Names DOS cannot hold, which DOS could never reach an installation under: asked
      // again, the name shown as typed (UTF-8), never as its code page 437 byte.
      {"C:\\MY VIQ", "   Path may not contain blanks, DOS names have none, <PRESS ENTER>\a\n"},
      {"C:\\VIQ7 ", "   Path may not contain blanks, DOS names have none, <PRESS ENTER>\a\n"},
      {"C:\\VIQ\xc3\x89",
       "   Path may not contain \xc3\x89, DOS cannot reach a name with it, <PRESS ENTER>\a\n"},
      {"C:\\caf\xc3\xa9\\VIQ",
       "   Path may not contain \xc3\xa9, DOS cannot reach a name with it, <PRESS ENTER>\a\n"},
      {"C:\\VIQ\xe2\x82\xac",
       "   Path may not contain \xe2\x82\xac, DOS has no such letter, <PRESS ENTER>\a\n"},
      {"C:\\V.I.Q", "   V.I.Q is no DOS name (one dot at most, after a name), <PRESS ENTER>\a\n"},
      {"C:\\con", "   CON is the name of a DOS device, not of a directory, <PRESS ENTER>\a\n"},
      {"C:\\NUL\\VIQ", "   NUL is the name of a DOS device, not of a directory, <PRESS ENTER>\a\n"},
      {"C:\\A*B", "   Path may not contain *, DOS names cannot hold it, <PRESS ENTER>\a\n"},
      {"C:\\A;B", "   Path may not contain ;, DOS names cannot hold it, <PRESS ENTER>\a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    fs::remove_all(C());
    WriteDistribution(C() / "DIST");
    InstallRun run = Install(c.typed + "\nwhatever\nc:\\viq\n\n\n");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string expected =
        kWelcome + c.typed + "\n" + c.notice + "whatever\n" + kWelcome + "c:\\viq\n" + CopyLines();
    EXPECT_EQ(run.out.substr(0, expected.size()), expected)
        << "got " << Shown(run.out.substr(0, expected.size()));
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\a'), 1) << "expected one bell";
    ExpectInstalled(C() / "VIQ", "C:\\VIQ\\");
    for (const auto& entry : fs::directory_iterator(C())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "DIST" || name == "VIQ") << "expected nothing made, found " << name;
    }
  }
}

// A typed empty path cancels: the hint, exit code 0, and a line below it that nothing was
// installed. The input ending before a path is given (a script's answers that ran out,
// also after a refused path) ends with exit code 1 and that line instead of the hint.
TEST_F(InstallFlowTest, AnEmptyPathCancelsAndTheEndOfInputBeforeAPathFails) {
  const std::string cancelled = "install: the installation was cancelled; nothing was installed\n";
  const std::string ran_out =
      "install: the input ended before the installation directory was given; nothing was "
      "installed\n";
  const std::string too_long = "c:\\" + std::string(40, 'x');
  struct Case {
    std::string answers;
    int exit_code;
    std::string out, err;
  };
  const Case cases[] = {
      {"\n", 0, kWelcome + "\n" + kEnd, cancelled},
      {"\r\nC:\\VIQ\n", 0, kWelcome + "\n" + kEnd, cancelled},
      {"", 1, kWelcome + "\n", ran_out},
      {too_long + "\n", 1,
       kWelcome + too_long + "\n   Path too long, <PRESS ENTER>\a\n\n" + kWelcome + "\n", ran_out},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.answers));
    const auto before = Snapshot();
    InstallRun run = Install(c.answers);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_EQ(run.out, c.out) << "got " << Shown(run.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_TRUE(Snapshot() == before) << "expected no file created or changed";
    EXPECT_FALSE(fs::exists(C() / "VIQ"));
  }
}

// An answer that is not a full path means what DOS makes of it: relative to the current
// directory of its drive (C:\DIST where install starts, the root of a drive not yet
// entered). The full path is used for every step: the copies, both slots and the lists.
TEST_F(InstallFlowTest, TheTargetIsExpandedOnceAsDosExpandsIt) {
  struct Case {
    const char* typed;
    const char* host;  // below the drive
    std::string target_dir;
  };
  const Case cases[] = {
      {"VIQ", "DIST/VIQ", "C:\\DIST\\VIQ\\"},
      {"c:viq", "DIST/VIQ", "C:\\DIST\\VIQ\\"},
      {"\\VIQ", "VIQ", "C:\\VIQ\\"},
      {"..\\viq", "VIQ", "C:\\VIQ\\"},
      {"./sub/../viq", "DIST/VIQ", "C:\\DIST\\VIQ\\"},
      {"C:\\DIST\\..\\VIQ\\.", "VIQ", "C:\\VIQ\\"},
      {"d:viq", "d/VIQ", "D:\\VIQ\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    fs::remove_all(C());
    WriteDistribution(C() / "DIST");
    fs::create_directories(C() / "d");
    InstallRun run =
        Install(std::string(c.typed) + "\n\n\n", {"VIQ_DRIVE_D=" + (C() / "d").string()});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, InstalledLine(c.target_dir, C() / c.host));
    EXPECT_NE(run.out.find(CopyLines()), std::string::npos) << "expected the seven copies";
    ExpectInstalled(C() / c.host, c.target_dir);
  }
  // Expanded from a deep start, the full path no longer fits the slots: refused as too
  // long, as the typed path would be.
  fs::remove_all(C());
  const fs::path deep = fs::path("DIST") / "ABCDEFGH" / "ABCDEFGH" / "ABCDEFGH";
  WriteDistribution(C() / deep);
  InstallRun run = Install("VIQ\n\n", {}, deep);
  EXPECT_NE(run.out.find("   Path : VIQ\n   Path too long, <PRESS ENTER>\a\n"), std::string::npos)
      << "got " << Shown(run.out);
  EXPECT_FALSE(fs::exists(C() / deep / "VIQ"));
}

// A start folder that no drive holds is a drive of its own here (D:): the user's DOS
// emulator has another D:, so a target on it is refused with how to map the letter, and
// nothing is made there.
TEST_F(InstallFlowTest, TheDistributionsOwnDriveIsNoTarget) {
  fs::remove_all(C());
  WriteDistribution(C() / "distribution");  // a name DOS cannot see: a drive of its own
  const std::string refusal =
      "   D: is the distribution's folder here, not your DOS emulator's drive D:.\n"
      "   Map D: with VIQ_DRIVE_D=FOLDER (see install --help), <PRESS ENTER>\a\n";
  for (const char* typed : {"D:\\GAMES", "viq", "d:\\"}) {
    SCOPED_TRACE(typed);
    fs::remove_all(C() / "VIQ");
    InstallRun run = Install(std::string(typed) + "\n\nc:\\viq\n\n\n", {}, "distribution");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find(kWelcome + typed + "\n" + refusal + "\n" + kWelcome + "c:\\viq\n"),
              std::string::npos)
        << "got " << Shown(run.out);
    ExpectInstalled(C() / "VIQ", "C:\\VIQ\\");
    EXPECT_FALSE(fs::exists(C() / "distribution" / "GAMES"));
    EXPECT_FALSE(fs::exists(C() / "distribution" / "VIQ"));
  }
}

// Answers are read as UTF-8 and become DOS text: a letter of code page 437 as its byte in
// the directory's name and in both slots; a letter it lacks is refused at the page that
// asked, and the page comes again.
TEST_F(InstallFlowTest, AnswersBecomeCodePage437) {
  InstallRun run = Install("c:\\m\xc3\xa1s\n\n\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The DOS name's byte 0xA0 is the host name's byte on POSIX, its letter á on Windows.
  const fs::path posix = C() / "M\xa0S";
  const fs::path host = fs::exists(posix) ? posix : C() / fs::path(u8"M\u00e1S");
  ExpectInstalled(host, "C:\\M\xa0S\\");

  fs::remove_all(host);
  run = Install("c:\\\xe2\x82\xac\n\nc:\\viq\nc:\\\xc5\x93\n\n\n\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(
      run.out.find("   Path : c:\\\xe2\x82\xac\n"
                   "   Path may not contain \xe2\x82\xac, DOS has no such letter, <PRESS ENTER>\a\n"
                   "\n" +
                   kWelcome + "c:\\viq\n"),
      std::string::npos)
      << "got " << Shown(run.out);
  EXPECT_NE(run.out.find("     Directory : c:\\\xc5\x93\n\f\n"
                         "    \xc5\x93: DOS has no such letter, try again     PRESS ENTER\a\a\n\n"
                         "\f\n     Enter the directory"),
            std::string::npos)
      << "got " << Shown(run.out);
  ExpectInstalled(C() / "VIQ", "C:\\VIQ\\");
}

// A second installation keeps the lists it replaces as VIQ_VIEW.BAK and VIQ_ARCH.BAK (with
// their dates) and names them on standard error below its last page, which stays as it is;
// a list it does not write (no archive directory: no VIQ_ARCH.DAT) stays, with no backup.
TEST_F(InstallFlowTest, ASecondInstallationKeepsTheOldLists) {
  fs::create_directories(C() / "ARC");
  WriteBytes(C() / "ARC" / "arj.exe", "program");
  ASSERT_EQ(Install("c:\\viq\nc:\\arc\n\n").exit_code, 0);
  WriteBytes(C() / "VIQ" / "VIQ_VIEW.DAT", "C:\\MINE.EXE\r\nTXTC:\\MINE.EXE\r\n");
  const std::string old_arch = ReadBytes(C() / "VIQ" / "VIQ_ARCH.DAT");
  const auto old_view_time = fs::last_write_time(C() / "VIQ" / "VIQ_VIEW.DAT");

  InstallRun run = Install("c:\\viq\n\n\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(run.out.ends_with(kEnd)) << "expected the last page as it is";
  EXPECT_EQ(run.err,
            "install: the lists of the earlier installation are kept as "
            "C:\\VIQ\\VIQ_VIEW.BAK\n" +
                InstalledLine("C:\\VIQ\\", C() / "VIQ"));
  EXPECT_EQ(ReadBytes(C() / "VIQ" / "VIQ_VIEW.BAK"), "C:\\MINE.EXE\r\nTXTC:\\MINE.EXE\r\n");
  // DOS keeps a file's time in two-second steps.
  const auto kept_time = fs::last_write_time(C() / "VIQ" / "VIQ_VIEW.BAK");
  EXPECT_LE(std::chrono::abs(kept_time - old_view_time), std::chrono::seconds(2))
      << "expected the old list's date on its backup";
  EXPECT_EQ(ReadBytes(C() / "VIQ" / "VIQ_VIEW.DAT"), "NOTHING\r\n");
  EXPECT_EQ(ReadBytes(C() / "VIQ" / "VIQ_ARCH.DAT"), old_arch);
  EXPECT_FALSE(fs::exists(C() / "VIQ" / "VIQ_ARCH.BAK"));

  run = Install("c:\\viq\nc:\\arc\n\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err,
            "install: the lists of the earlier installation are kept as "
            "C:\\VIQ\\VIQ_VIEW.BAK and C:\\VIQ\\VIQ_ARCH.BAK\n" +
                InstalledLine("C:\\VIQ\\", C() / "VIQ"));
  EXPECT_EQ(ReadBytes(C() / "VIQ" / "VIQ_VIEW.BAK"), "NOTHING\r\n");
  EXPECT_EQ(ReadBytes(C() / "VIQ" / "VIQ_ARCH.BAK"), old_arch);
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
  const Case cases[] = {
      {"no marker pair in the window", beyond_window, 1,
       "VIQ.PRG is damaged: patch markers not found\n"},
      {"a VIQ.PRG that ends before the window", std::string(1000, '~'), 1,
       "VIQ.PRG is damaged: patch markers not found\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(C() / "DIST" / "VIQ.PRG");
    if (!c.prg.empty()) WriteBytes(C() / "DIST" / "VIQ.PRG", c.prg);
    const auto before = Snapshot();
    InstallRun run = Install("c:\\viq\n\n\n");
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.out, "") << "expected nothing shown, got " << Shown(run.out);
    EXPECT_TRUE(std::regex_match(run.err, std::regex(c.err))) << "got " << run.err;
    EXPECT_TRUE(Snapshot() == before);
  }
}

// The two stops after the path end with exit code 1 and, below their page, a line that
// says why in words; nothing is made.
TEST_F(InstallFlowTest, TheTwoStopsAfterThePathEndWithExitCodeOneAndTheirReason) {
  struct Case {
    const char* typed;
    std::string report;
    std::string reason;
  };
  const std::string no_space =
      "\f\n   Not enough disk space on target drive.\a\n"
      "   You need at least 225 Kb free disk space.\n";
  fs::create_directories(Root() / "outside");
  // A host that makes no links (the Windows build's library) leaves the link's row out.
  const bool linked = test_support::MakeLink(Root() / "outside", C() / "OUT").empty();
  WriteBytes(C() / "FILE", "a file");
  const Case cases[] = {
      {"q:\\viq", no_space,
       "Q: is no drive here; map it to a folder with VIQ_DRIVE_Q=FOLDER or your DOS emulator's "
       "mount line (see install --help)"},
      {"c:\\no\\such", "   An error occurred while creating C:\\NO\\SUCH\a\n",
       "the parent folder C:\\NO is missing; make it first, or name a directory whose parent "
       "exists"},
      {"c:\\out\\viq", "   An error occurred while creating C:\\OUT\\VIQ\a\n",
       "a link on the way to C:\\OUT\\VIQ leads out of drive C:, where DOS cannot follow it; "
       "name a directory on the drive itself"},
      {"c:\\file", "   An error occurred while creating C:\\FILE\a\n",
       "a file C:\\FILE stands where the directory would be; name another directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    if (!linked && std::string(c.typed).starts_with("c:\\out")) continue;
    const auto before = Snapshot();
    InstallRun run = Install(std::string(c.typed) + "\n\n\n");
    EXPECT_EQ(run.exit_code, 1) << run.err;
    const std::string expected = kWelcome + c.typed + "\n" + c.report;
    EXPECT_EQ(run.out, expected) << "expected " << Shown(expected) << ", got " << Shown(run.out);
    EXPECT_EQ(run.err, "install: " + c.reason + "\n");
    EXPECT_TRUE(Snapshot() == before) << "expected no directory or file made or changed";
  }
  EXPECT_TRUE(fs::is_empty(Root() / "outside")) << "expected nothing made through the link";

  // The host refuses the directory (as it does without the right to write in its parent).
  InstallRun run = Install("c:\\viq\n\n\n", {"VIQ_FAULT=mkdir:1:5"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err,
            "install: no permission to make a directory in C:\\; make it writable, or name "
            "another directory\n");
}

// Before the first question the start folder must hold the distribution's seven files:
// the words name the folder looked in as the user knows it (the host folder alone where
// no drive of the user's holds it), and nothing is asked, made or changed.
TEST_F(InstallFlowTest, AStartOutsideADistributionStopsBeforeTheFirstQuestion) {
  const std::string start =
      ": start install in the folder that holds the distribution's files \\(VIQ\\.COM, "
      "VIQ\\.PRG, VIQCFG\\.PRG, VIQ_UTIL\\.DAT, VIQ\\.HLP, WHATS\\.NEW and ORDER\\.FRM; see "
      "install --help\\)\n";
  // A host folder as a regular expression matches it (a Windows one holds backslashes).
  const auto literally = [](const fs::path& folder) {
    return std::regex_replace(fs::path(folder).make_preferred().string(),
                              std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
  };
  const std::string dist = "C:\\\\DIST\\\\ \\(" + literally(C() / "DIST") + "\\)";
  fs::create_directories(Root() / "empty");
  struct Case {
    const char* name;
    std::vector<std::string> removed;  // from C:\DIST
    fs::path start;                    // where install starts
    std::string err;                   // a regular expression
  };
  const Case cases[] = {
      {"an empty folder on no drive",
       {},
       "../empty",
       "install: " + literally(Root() / "empty") + " holds no distribution of the file manager" +
           start},
      {"no VIQ.PRG",
       {"VIQ.PRG"},
       "DIST",
       "install: the distribution in " + dist + " lacks VIQ\\.PRG; nothing was installed" + start},
      {"no VIQ.COM, no ORDER.FRM",
       {"VIQ.COM", "ORDER.FRM"},
       "DIST",
       "install: the distribution in " + dist +
           " lacks VIQ\\.COM and ORDER\\.FRM; nothing was installed" + start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(C());
    WriteDistribution(C() / "DIST");
    for (const std::string& name : c.removed) fs::remove(C() / "DIST" / name);
    const auto before = Snapshot();
    InstallRun run = Install("c:\\viq\n\n\n", {}, c.start);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "") << "expected no question, got " << Shown(run.out);
    EXPECT_TRUE(std::regex_match(run.err, std::regex(c.err))) << "got " << run.err;
    EXPECT_TRUE(Snapshot() == before) << "expected nothing made or changed";
  }
}

}  // namespace
}  // namespace install_test
