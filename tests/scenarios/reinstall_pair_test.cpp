// A reinstall over an installation whose archivers the user changed (one deleted in
// VIQCFG): the new VIQ.PRG must carry the extension table of the archiver list it keeps,
// whatever the answers, and a kill at any call of the run must leave the old pairing, the
// new one, or a redo record that the next start completes.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "scenario.h"
#include "timed_run.h"

namespace {

namespace fs = std::filesystem;
using scenario::Result;

std::string Dos(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// What the file manager reads of the archiver pair in `dir`: each entry of the table in
// VIQ.PRG with the two commands of its own group of VIQ_ARCH.DAT.
std::string ArchiverPairing(const fs::path& dir) {
  const std::string prg = scenario::ReadText(dir / "VIQ.PRG");
  const size_t at = prg.find("~~", 124000);
  if (at == std::string::npos || at + 62 > prg.size()) return "(no table)";
  const std::string table = prg.substr(at + 2, 60);
  const std::string list =
      fs::exists(dir / "VIQ_ARCH.DAT") ? scenario::ReadText(dir / "VIQ_ARCH.DAT") : "";
  std::vector<std::string> lines;
  for (size_t from = 0; from < list.size();) {
    const size_t end = list.find("\r\n", from);
    lines.push_back(list.substr(from, end - from));
    from = end == std::string::npos ? list.size() : end + 2;
  }
  std::string pairing;
  for (size_t i = 0; i < 20 && table[3 * i] != '~'; ++i) {
    auto line = [&](size_t n) { return n < lines.size() ? lines[n] : std::string(); };
    pairing += table.substr(3 * i, 3) + "=" + line(3 * i) + "|" + line(3 * i + 1) + ";";
  }
  return pairing;
}

const std::string kKeepList = "c:\\viq\n\n\n";
const std::string kNewList = "c:\\viq\nc:\\arc\n\n";

class ReinstallPair : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(C() / "ARC");
    for (const char* program : {"arj.exe", "pkunzip.exe", "lha.exe"}) {
      scenario::WriteText(C() / "ARC" / program, "program");
    }
    scenario::MakeDistribution(C() / "DIST", {"--table", "ARJZIPLZH"});
    // The newer distribution comes with a table of its own, unlike any installation's, and
    // a delay of its own, so that its VIQ.PRG is told from the old one.
    scenario::MakeDistribution(C() / "NEW", {"--table", "RARZIPARJ", "--delay", "20"});
    const Result first = Install("DIST", kNewList);
    ASSERT_EQ(first.exit_code, 0) << scenario::Describe(first);
    fresh_ = ArchiverPairing(Dir());
    // The user deleted ARJ in VIQCFG: ZIP and LZH moved up, in both files.
    std::string prg = scenario::ReadText(Dir() / "VIQ.PRG");
    const size_t marker = prg.find("~~", 124000) + 2;
    prg.replace(marker, 60, "ZIPLZH" + std::string(54, '~'));
    scenario::WriteText(Dir() / "VIQ.PRG", prg);
    const std::string arch = scenario::ReadText(Dir() / "VIQ_ARCH.DAT");
    const size_t zip = arch.find("c:\\arc\\pkunzip");
    scenario::WriteText(Dir() / "VIQ_ARCH.DAT", arch.substr(zip));
    kept_ = ArchiverPairing(Dir());
    ASSERT_EQ(kept_.substr(0, 4), "ZIP=") << kept_;
    fs::create_directories(C() / "SAVED");
    for (const auto& entry : fs::directory_iterator(Dir())) {
      fs::copy_file(entry.path(), C() / "SAVED" / entry.path().filename());
    }
  }

  fs::path C() const { return temp_.path(); }
  fs::path Dir() const { return temp_.path() / "VIQ"; }

  // The installation as the user left it, before the reinstall.
  void PutBack() const {
    fs::remove_all(Dir());
    fs::create_directories(Dir());
    for (const auto& entry : fs::directory_iterator(C() / "SAVED")) {
      fs::copy_file(entry.path(), Dir() / entry.path().filename());
    }
  }

  Result Install(const std::string& from, const std::string& answers,
                 const std::string& fault = "") const {
    std::map<std::string, std::string> env = {{"VIQ_DRIVE_C", scenario::Utf8(C())},
                                              {"VIQ_DOS_CONF", ""}};
    if (!fault.empty()) env["VIQ_FAULT"] = fault;
    return scenario::Run("install", {}, env, C() / from, answers);
  }

  // The next start of VIQCFG on the installation, left at once.
  Result NextStart() const {
    scenario::WriteText(C() / "quit.txt", "click 375 435\n");
    return scenario::Run("VIQCFG", {"C:\\VIQ\\"},
                         {{"VIQ_DRIVE_C", scenario::Utf8(C())},
                          {"VIQ_DOS_CONF", ""},
                          {"VIQ_VIDEO", "headless"},
                          {"VIQ_SCRIPT", scenario::Utf8(C() / "quit.txt")}},
                         C());
  }

  std::string Extracts(const std::string& archive) const {
    return scenario::Run("viq-loader", {scenario::Utf8(Dir()), "extract", archive, "C:\\OUT"},
                         {{"VIQ_DRIVE_C", scenario::Utf8(C())}, {"VIQ_DOS_CONF", ""}}, C())
        .out;
  }

  scenario::TempDir temp_;
  std::string fresh_;  // the pairing of a new list (ARJ, ZIP, LZH)
  std::string kept_;   // the user's pairing (ZIP, LZH)
};

// Each way a reinstall over the user's pairing ends leaves a pairing the file manager
// reads right: the kept list with its own table, or the new list with the new table.
TEST_F(ReinstallPair, TheKeptListKeepsItsTableHoweverTheReinstallEnds) {
  struct Case {
    const char* name;
    std::string answers;
    bool new_list;
  };
  const Case cases[] = {
      {"an empty archive answer keeps the list", kKeepList, false},
      {"the input ends at the archive question", "c:\\viq\n", false},
      {"a new archive directory gives a new list", kNewList, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutBack();
    const Result run = Install("NEW", c.answers);
    EXPECT_NE(run.exit_code, 137) << scenario::Describe(run);
    const std::string prg = scenario::ReadText(Dir() / "VIQ.PRG");
    EXPECT_NE(prg, scenario::ReadText(C() / "SAVED" / "VIQ.PRG"))
        << "expected the new VIQ.PRG in place";
    EXPECT_EQ(ArchiverPairing(Dir()), c.new_list ? fresh_ : kept_);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Dir() / "VIQ_ARCH.RDO")));
  }
  // What the file manager then runs for a ZIP archive: the kept list's own command, never
  // the one the distribution's table would pair with that line.
  PutBack();
  ASSERT_EQ(Install("NEW", kKeepList).exit_code, 0);
  const std::string extract = Extracts("C:\\X.ZIP");
  EXPECT_NE(extract.find("pkunzip"), std::string::npos) << "got " << extract;
  EXPECT_EQ(Extracts("C:\\X.ARJ").find("pkunzip"), std::string::npos);
}

// The reinstall killed before each of its DOS calls in turn (VIQ_FAULT=kill:K), keeping
// the list and giving a new one: every kill leaves the old pairing, the new one, or a redo
// record, and after the next start of VIQCFG the pairing is old or new, no record is left,
// and the start said what it did with every record it found (completed it, or removed one
// cut short before either file changed).
TEST_F(ReinstallPair, AKillAtAnyCallLeavesOldNewOrARecordTheNextStartCompletes) {
  for (const auto& [answers, expected] :
       std::vector<std::pair<std::string, std::string>>{{kKeepList, kept_}, {kNewList, fresh_}}) {
    SCOPED_TRACE(answers == kKeepList ? "the list kept" : "a new list");
    std::map<std::string, int> found;
    int points = 0;
    for (unsigned k = 1;; ++k) {
      SCOPED_TRACE("kill:" + std::to_string(k));
      PutBack();
      const Result run = Install("NEW", answers, "kill:" + std::to_string(k));
      if (run.exit_code != 137) {
        EXPECT_EQ(run.exit_code, 0) << scenario::Describe(run);
        EXPECT_EQ(ArchiverPairing(Dir()), expected);
        break;
      }
      ++points;
      const std::string left = ArchiverPairing(Dir());
      const bool record = fs::exists(Dir() / "VIQ_ARCH.RDO");
      EXPECT_TRUE(left == kept_ || left == expected || record) << "a mix: " << left;
      const Result next = NextStart();
      EXPECT_EQ(next.exit_code, 0) << scenario::Describe(next);
      const std::string after = ArchiverPairing(Dir());
      EXPECT_FALSE(fs::exists(Dir() / "VIQ_ARCH.RDO"));
      const bool completed = next.err.find("completed the change") != std::string::npos;
      // A record cut short by the kill was written before either file changed.
      const bool removed = next.err.find("removed C:\\VIQ\\VIQ_ARCH.RDO") != std::string::npos;
      EXPECT_EQ(completed || removed, record) << next.err;
      // Old: the pairing as the user left it, in the old VIQ.PRG where the list is kept.
      const bool old_prg =
          scenario::ReadText(Dir() / "VIQ.PRG") == scenario::ReadText(C() / "SAVED" / "VIQ.PRG");
      if (completed) {
        EXPECT_EQ(after, expected) << "expected the record completed";
        ++found["completed by the record"];
      } else if (removed) {
        EXPECT_EQ(after, kept_) << "expected nothing begun beside a record cut short";
        ++found["a record cut short, removed"];
      } else {
        EXPECT_TRUE(after == kept_ || after == expected) << "a mix: " << after;
        const bool old = answers == kKeepList ? old_prg : after == kept_;
        ++found[old ? "old" : "new"];
      }
      if (::testing::Test::HasFailure()) break;
    }
    std::cout << "[ kills    ] " << (answers == kKeepList ? "list kept" : "new list") << ": "
              << points << " kill points:";
    for (const auto& [what, count] : found) std::cout << " " << what << " " << count << ";";
    std::cout << "\n";
  }
}

}  // namespace
