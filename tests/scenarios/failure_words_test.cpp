// The line for people after the run-time error report, as a user at a shell sees it: the
// report stays the line before it, and the line names the DOS name, says what failed and
// what to do. VIQCFG started on each wrong directory (which installation it opens with
// none: which_installation_test.cpp), a read-only program file, a full disk under a list rewrite;
// install on a read-only distribution and on a disk that fills after copy failures it has reported.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/host/host_paths.h"
#include "scenario.h"
#include "tests/support/file_facts.h"

namespace {

namespace fs = std::filesystem;

const std::string kReport = "Runtime error [0-9]+ at [0-9A-F]{4}:[0-9A-F]{4}\\.\n";

// The regular expression of standard error: the report, then exactly `line`.
std::string ReportThen(const std::string& line) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return kReport + std::regex_replace(line, special, R"(\$&)") + "\n";
}

class FailureWords : public ::testing::Test {
 protected:
  void SetUp() override {
    scenario::MakeDistribution(Drive() / "VIQ");
    scenario::WriteText(Drive() / "VIQ" / "VIQ_VIEW.DAT", kView);
    fs::create_directories(Drive() / "UTILS");
    scenario::WriteText(Drive() / "UTILS" / "DISPLAY.EXE", "x");
  }

  fs::path Drive() const { return dir_.path(); }

  scenario::Result Config(const std::string& program_dir, const std::string& script = "",
                          const std::string& fault = "") {
    scenario::WriteText(Drive() / "script.txt", script);
    std::map<std::string, std::string> env = {{"VIQ_DRIVE_C", Drive().string()},
                                              {"VIQ_VIDEO", "headless"},
                                              {"VIQ_SCRIPT", (Drive() / "script.txt").string()}};
    if (!fault.empty()) env["VIQ_FAULT"] = fault;
    std::vector<std::string> arguments;
    if (!program_dir.empty()) arguments.push_back(program_dir);
    return scenario::Run("VIQCFG", arguments, env, Drive());
  }

  scenario::Result Install(const std::string& answers, const std::string& fault = "") {
    std::map<std::string, std::string> env = {{"VIQ_DRIVE_C", Drive().string()}};
    if (!fault.empty()) env["VIQ_FAULT"] = fault;
    return scenario::Run("install", {}, env, Drive() / "DIST", answers);
  }

  static constexpr char kView[] = "C:\\VIEW.EXE\r\nARJc:\\arj.exe x \xD5\r\n";
  scenario::TempDir dir_;
};

// Each wrong start of VIQCFG, its words and its exit code. Every name is the user's own:
// a host folder as typed (never the drive letter made up for it), an argument that is
// no directory on its own (never run into VIQ.COM), a UNC name whole, a code page 437
// letter as the terminal's UTF-8.
TEST_F(FailureWords, EachWrongStartIsSaidInTheUsersTermsWithItsExitCode) {
  const scenario::TempDir elsewhere;  // on no drive the user mapped
  fs::create_directories(elsewhere.path() / "empty");
  scenario::WriteText(Drive() / "afile.txt", "x");
  const std::string empty = scenario::Utf8(elsewhere.path() / "empty");
  const std::string afile = scenario::Utf8(Drive() / "afile.txt");
  const std::string start_with =
      "start VIQCFG with the file manager's directory, e.g. VIQCFG C:\\VIQ\\";
  struct Case {
    const char* name;
    std::string program_dir;
    int exit_code;
    std::string line;
  };
  const Case cases[] = {
      {"not the file manager's directory", "C:\\UTILS\\", 2,
       "VIQCFG: C:\\UTILS\\VIQ.COM: file not found (is C:\\UTILS\\ the file manager's directory? "
       "see VIQCFG --help)"},
      {"a host directory on the mapped drive that is not the file manager's",
       scenario::Utf8(Drive() / "UTILS"), 2,
       "VIQCFG: C:\\UTILS\\VIQ.COM: file not found (is C:\\UTILS\\ the file manager's "
       "directory? see VIQCFG --help)"},
      {"a host folder on no mapped drive", empty, 2,
       "VIQCFG: " + scenario::Utf8(elsewhere.path() / "empty" / "VIQ.COM") +
           ": file not found (is " + empty + " the file manager's directory? see VIQCFG --help)"},
      {"a name without a backslash that is no directory", "C:\\NONE", 2,
       "VIQCFG: there is no directory C:\\NONE; " + start_with + " (see VIQCFG --help)"},
      {"a host file", afile, 3,
       "VIQCFG: there is no directory " + afile + "; " + start_with + " (see VIQCFG --help)"},
      {"a UNC name", "\\\\localhost\\C$\\DOSGAMES\\VIQ", 3,
       "VIQCFG: there is no directory \\\\localhost\\C$\\DOSGAMES\\VIQ; " + start_with +
           " (see VIQCFG --help)"},
      {"a directory that is not there", "C:\\NONE\\", 3,
       "VIQCFG: C:\\NONE\\VIQ.COM: path not found, a directory on the way is missing "
       "(is C:\\NONE\\ the file manager's directory? see VIQCFG --help)"},
      {"a letter DOS has no form of", "C:\\VIQ€\\", 3,
       "VIQCFG: there is no directory C:\\VIQ€\\; " + start_with + " (see VIQCFG --help)"},
      {"a code page 437 letter, typed in UTF-8, said in UTF-8 (not as its DOS byte)", "C:\\CAFÉ\\",
       3,
       "VIQCFG: C:\\CAFÉ\\VIQ.COM: path not found, a directory on the way is missing (is "
       "C:\\CAFÉ\\ the file manager's directory? see VIQCFG --help)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const scenario::Result run = Config(c.program_dir);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_TRUE(std::regex_match(run.err, std::regex(ReportThen(c.line)))) << "got " << run.err;
  }
}

// The host's own way to make a file writable (the DOS emulators' ATTRIB leaves host
// files alone), as the programs name it for the host file.
std::string HostWords(const fs::path& file) {
  return platform::host::MakeWritableWords(scenario::Utf8(file));
}

TEST_F(FailureWords, AReadOnlyVIQPrgIsNamedWithTheWayToMakeItWritable) {
  std::filesystem::permissions(Drive() / "VIQ" / "VIQ.PRG", test_support::kReadOnly);
  const scenario::Result run = Config("C:\\VIQ\\");
  EXPECT_EQ(run.exit_code, 5);
  EXPECT_TRUE(std::regex_match(
      run.err, std::regex(ReportThen(
                   "VIQCFG: C:\\VIQ\\VIQ.PRG: the file is read-only (VIQCFG writes the settings "
                   "and the lists into the file manager's files; make VIQ.PRG writable (" +
                   HostWords(Drive() / "VIQ" / "VIQ.PRG") + ") and start VIQCFG again)"))))
      << "got " << run.err;
}

// The disk fills while an association is added: the list stays as it was, no VIQ.TMP is
// left, and the line says so.
TEST_F(FailureWords, AFullDiskUnderAListRewriteLeavesTheListAndSaysSo) {
  const scenario::Result run =
      Config("C:\\VIQ\\",
             "click 65 95\nclick 320 300\nclick 100 40\ntype pcx\nkey enter\n"
             "type c:\\utils\\display.exe FILE\nkey enter\n",
             "commit:1:101");
  EXPECT_EQ(run.exit_code, 101);
  EXPECT_TRUE(std::regex_match(
      run.err, std::regex(ReportThen("VIQCFG: C:\\VIQ\\VIQ.TMP: write error, or the disk is full "
                                     "(free some space on drive C: and try again; the list itself "
                                     "is unchanged)"))))
      << "got " << run.err;
  EXPECT_EQ(scenario::ReadText(Drive() / "VIQ" / "VIQ_VIEW.DAT"), kView);
  EXPECT_FALSE(fs::exists(Drive() / "VIQ" / "VIQ.TMP"));
}

// A read-only distribution stops install before its first page, as it did; the line says
// which file is read-only and why install opens it for writing.
TEST_F(FailureWords, AReadOnlyDistributionIsNamedWithWhyInstallWritesIt) {
  scenario::MakeDistribution(Drive() / "DIST");
  for (const auto& entry : fs::directory_iterator(Drive() / "DIST")) {
    std::filesystem::permissions(entry.path(), test_support::kReadOnly);
  }
  const scenario::Result run = Install("c:\\target\n\n\n");
  EXPECT_EQ(run.exit_code, 5);
  EXPECT_EQ(run.out, "") << "expected no page before the stop";
  EXPECT_TRUE(std::regex_match(
      run.err,
      std::regex(ReportThen(
          "install: C:\\DIST\\VIQ.PRG: the file is read-only (install opens the distribution's "
          "VIQ.PRG for reading and writing, as an installation into the distribution's own "
          "directory writes into it; make the distribution's files writable (" +
          HostWords(Drive() / "DIST" / "VIQ.PRG") +
          ", and the same for the others), or copy them to a writable directory and run "
          "install there)"))))
      << "got " << run.err;
  EXPECT_FALSE(fs::exists(Drive() / "TARGET"));
}

// Copies fail and are reported, pages clear the screen, then the disk fills under the
// first list: the reports stand again right before the stop, and the line says what to do.
TEST_F(FailureWords, InstallRepeatsItsReportsBeforeARunTimeErrorStop) {
  scenario::MakeDistribution(Drive() / "DIST");
  fs::remove_all(Drive() / "VIQ");
  // The third and fourth files made are the copies of VIQCFG.PRG and VIQ_UTIL.DAT.
  const scenario::Result run = Install("c:\\viq\n\n\n", "create:3,create:4,commit:1:101");
  EXPECT_EQ(run.exit_code, 101);
  EXPECT_TRUE(run.out.ends_with("\n\n   Error copying VIQCFG.PRG\n   Error copying VIQ_UTIL.DAT\n"))
      << "got " << run.out.substr(run.out.size() > 200 ? run.out.size() - 200 : 0);
  EXPECT_TRUE(std::regex_match(
      run.err, std::regex(ReportThen("install: C:\\VIQ\\VIQ.TMP: write error, or the disk is "
                                     "full (free some space on drive C: and run install again)"))))
      << "got " << run.err;
  EXPECT_FALSE(fs::exists(Drive() / "VIQ" / "VIQ.TMP"));
}

// A second installation over one whose VIQ.COM is read-only: the copy over it is reported,
// the loader path slot then cannot be written, and the line says it is the installation's
// file, not the distribution's, that must be made writable.
TEST_F(FailureWords, AReadOnlyFileOfAnOlderInstallationIsNamedAsTheTarget) {
  scenario::MakeDistribution(Drive() / "DIST");
  std::filesystem::permissions(Drive() / "VIQ" / "VIQ.COM", test_support::kReadOnly);
  const scenario::Result run = Install("c:\\viq\n\n\n");
  EXPECT_EQ(run.exit_code, 5);
  EXPECT_TRUE(run.out.ends_with("\n\n   Error copying VIQ.COM\n"))
      << "got " << run.out.substr(run.out.size() > 200 ? run.out.size() - 200 : 0);
  EXPECT_TRUE(std::regex_match(
      run.err, std::regex(ReportThen("install: C:\\VIQ\\VIQ.COM: the file is read-only (install "
                                     "writes the installation's settings into it; make it "
                                     "writable and run install again)"))))
      << "got " << run.err;
}

}  // namespace
