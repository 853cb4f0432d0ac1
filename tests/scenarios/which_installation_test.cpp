// Which installation VIQCFG opens when it is given no directory, and how it says so. The
// layout that misled it: a distribution (C:\INSTALL\, where the user ran install) beside
// the installation made from it (C:\VIQ\); both hold VIQ.COM and VIQ.PRG, only the
// installation's slots name its own directory. Quit and Save shows which one was opened:
// it writes that one's VIQ.COM, and only that one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenario.h"
#include "tests/support/file_facts.h"

namespace {

namespace fs = std::filesystem;

constexpr char kQuitAndSave[] = "click 175 435\n";
constexpr std::time_t kLongAgo = 946684800;  // 2000-01-01

class WhichInstallation : public ::testing::Test {
 protected:
  void SetUp() override {
    scenario::MakeDistribution(C() / "INSTALL");
    Install("c:\\viq");
  }

  fs::path C() const { return drive_.path(); }

  // The host folder of a directory on C: as the programs name it.
  std::string Host(const fs::path& below) const {
    return scenario::Utf8(fs::canonical(C()) / below);
  }

  void Install(const std::string& target) {
    const scenario::Result run = scenario::Run("install", {}, {{"VIQ_DRIVE_C", C().string()}},
                                               C() / "INSTALL", target + "\n\n\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }

  // VIQCFG started in `cwd` with `arguments`, after every VIQ.COM has been dated long
  // ago; `written` gets the folders whose VIQ.COM it wrote.
  scenario::Result Config(const fs::path& cwd, const std::vector<std::string>& arguments,
                          std::vector<std::string>& written) {
    std::vector<fs::path> coms;
    for (const auto& entry : fs::recursive_directory_iterator(C())) {
      if (entry.path().filename() == "VIQ.COM") coms.push_back(entry.path());
    }
    for (const fs::path& com : coms) test_support::SetModified(com, kLongAgo);
    scenario::WriteText(C() / "script.txt", kQuitAndSave);
    const scenario::Result run = scenario::Run("VIQCFG", arguments,
                                               {{"VIQ_DRIVE_C", C().string()},
                                                {"VIQ_VIDEO", "headless"},
                                                {"VIQ_SCRIPT", (C() / "script.txt").string()}},
                                               cwd);
    written.clear();
    for (const fs::path& com : coms) {
      if (test_support::Modified(com) != kLongAgo) {
        written.push_back(fs::relative(com.parent_path(), C()).generic_string());
      }
    }
    return run;
  }

  scenario::TempDir drive_;
};

TEST_F(WhichInstallation, InTheDistributionBesideItsInstallationTheInstallationIsOpened) {
  std::vector<std::string> written;
  const scenario::Result none = Config(C() / "INSTALL", {}, written);
  EXPECT_EQ(none.exit_code, 0) << none.err;
  EXPECT_EQ(written, std::vector<std::string>{"VIQ"});
  EXPECT_EQ(none.err, "VIQCFG: opened C:\\VIQ\\ (" + Host("VIQ") +
                          "): no directory was given, and it is the installation on drive C:; "
                          "the current directory C:\\INSTALL\\ holds a distribution, not an "
                          "installation\n");

  // Named, the distribution is what the user asked for: it is opened, and nothing is said.
  const scenario::Result named = Config(C() / "INSTALL", {"C:\\INSTALL\\"}, written);
  EXPECT_EQ(named.exit_code, 0) << named.err;
  EXPECT_EQ(written, std::vector<std::string>{"INSTALL"});
  EXPECT_EQ(named.err, "");
}

TEST_F(WhichInstallation, ADistributionAloneIsRefusedInWordsAndNothingIsWritten) {
  test_support::RemoveTree(C() / "VIQ");
  std::vector<std::string> written;
  const scenario::Result run = Config(C() / "INSTALL", {}, written);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err,
            "C:\\INSTALL\\ holds a distribution, not an installation: run install here first, "
            "or name the installation\n");
  EXPECT_TRUE(written.empty()) << "expected nothing written, got " << written.front();

  // Neither an installation nor a distribution where it starts: the search is named.
  fs::create_directories(C() / "UTILS");
  const scenario::Result elsewhere = Config(C() / "UTILS", {}, written);
  EXPECT_EQ(elsewhere.exit_code, 2);
  EXPECT_NE(elsewhere.err.find("\nVIQCFG: C:\\UTILS\\VIQ.COM: file not found (no directory was "
                               "given, so VIQCFG looked in the current one and on C:"),
            std::string::npos)
      << "got " << elsewhere.err;
}

// Several installations: the current directory first when it is one, then each drive's
// folders level by level in the order of their DOS names (C:\VIQ\ before C:\A\VIQ\ and
// that before C:\B\VIQ\, however the host lists them); the first is opened, each other
// named.
TEST_F(WhichInstallation, OfSeveralTheFirstInTheFixedOrderIsOpenedAndTheOthersNamed) {
  for (const char* folder : {"B", "A"}) {
    fs::create_directories(C() / folder);
    Install(std::string("c:\\") + folder + "\\viq");
  }
  struct Case {
    const char* cwd;
    const char* opened;
    std::string why;
    std::vector<const char*> others;
  };
  const std::string in_order =
      "it is the first of 3 installations found (the current directory first, then the "
      "drives in letter order, each from its root two folders down)";
  const Case cases[] = {
      {"INSTALL",
       "VIQ",
       in_order + "; the current directory C:\\INSTALL\\ holds a distribution, not an "
                  "installation",
       {"A/VIQ", "B/VIQ"}},
      {"B/VIQ",
       "B/VIQ",
       "the current directory is an installation (the first of 3 found)",
       {"VIQ", "A/VIQ"}},
  };
  // "B/VIQ" as DOS names it, and as the host does.
  const auto dos = [](std::string below) {
    std::replace(below.begin(), below.end(), '/', '\\');
    return "C:\\" + below + "\\";
  };
  const auto host = [this](const char* below) { return Host(fs::path(below).make_preferred()); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cwd);
    std::vector<std::string> written;
    const scenario::Result run = Config(C() / c.cwd, {}, written);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::string expected = "VIQCFG: opened " + dos(c.opened) + " (" + host(c.opened) +
                           "): no directory was given, and " + c.why + "\n";
    for (const char* other : c.others) {
      expected += "VIQCFG: also an installation: " + dos(other) + " (" + host(other) +
                  ") (to open it: VIQCFG '" + dos(other) + "')\n";
    }
    EXPECT_EQ(run.err, expected);
    EXPECT_EQ(written, std::vector<std::string>{c.opened});
  }
}

}  // namespace
