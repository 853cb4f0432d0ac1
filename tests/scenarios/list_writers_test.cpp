// Two programs on one installation, as users meet them: a second program that holds the
// installation's lock, one killed while holding it, two VIQCFG runs racing to change the
// association list, and a VIQ.TMP that is a link to the file manager's program file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "scenario.h"
#include "tests/support/links.h"
#include "timed_run.h"

namespace {

namespace fs = std::filesystem;
using scenario::Result;

const std::string kLockHeld =
    "VIQCFG: another program is changing C:\\VIQ\\VIQ_VIEW.DAT; nothing was changed\n";

// The association list before every run: line 2 is the one the deleting program removes.
const std::vector<std::string> kList = {"C:\\VIEW.EXE", "PCXc:\\p.exe", "ZIPc:\\z.exe"};

std::string Dos(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The changes the racing programs make, each one association editor visit that ends with a
// neutral click (it dismisses the message box of a list changed meanwhile, and is a stray
// click in the editor otherwise), back to the menu and out.
struct Change {
  const char* name;
  std::string actions;
  std::string added;  // the line it appends, "" for the deletion of line 2
};
const Change kChanges[] = {
    {"delete line 2", "click 300 40\nclick 40 98\n", ""},
    {"add AAA", "click 100 40\ntype aaa\nkey enter\ntype c:\\a.exe\nkey enter\n", "AAAc:\\a.exe"},
    {"add BBB", "click 100 40\ntype bbb\nkey enter\ntype c:\\b.exe\nkey enter\n", "BBBc:\\b.exe"},
};

std::string Visit(const Change& change) {
  return "click 65 95\nclick 320 300\n" + change.actions + "click 10 470\nclick 540 40\n" +
         "click 375 435\n";
}

class ListWriters : public ::testing::Test {
 protected:
  void SetUp() override {
    scenario::MakeDistribution(Dir());
    scenario::WriteText(Dir() / "VIQ_VIEW.DAT", Dos(kList));
    scenario::WriteText(C() / "a.exe", "program");
    scenario::WriteText(C() / "b.exe", "program");
  }

  fs::path C() const { return temp_.path(); }
  fs::path Dir() const { return temp_.path() / "VIQ"; }

  std::map<std::string, std::string> Env(const std::string& tag, const std::string& script) {
    const fs::path script_file = C() / ("script-" + tag + ".txt");
    scenario::WriteText(script_file, script);
    return {{"VIQ_DRIVE_C", scenario::Utf8(C())},
            {"VIQ_VIDEO", "headless"},
            {"VIQ_SCRIPT", scenario::Utf8(script_file)},
            {"VIQ_TRACE", scenario::Utf8(C() / ("trace-" + tag + ".txt"))}};
  }

  Result Config(const std::string& tag, const std::string& script) {
    return scenario::Run("VIQCFG", {"C:\\VIQ\\"}, Env(tag, script), C());
  }

  // The beeps a run made (its trace's "sound" lines): the editor's notice gives one, a
  // message box that the list was changed by another program a second.
  int Beeps(const std::string& tag) const {
    const std::string trace = scenario::ReadText(C() / ("trace-" + tag + ".txt"));
    int count = 0;
    for (size_t at = trace.find("sound "); at != std::string::npos;
         at = trace.find("sound ", at + 1)) {
      ++count;
    }
    return count;
  }

  // A helper program holding the installation's lock until it is killed.
  platform::child_process::Child HoldLock() {
    platform::child_process::Command command;
    command.program = VIQ_TEST_CHILD;
    command.arguments = {"lock",  scenario::Utf8(Dir() / "VIQ.LCK"),
                         "touch", scenario::Utf8(C() / "held"),
                         "sleep", "120000"};
    command.capture = true;
    platform::child_process::Child holder(command);
    for (int i = 0; i < 1000 && !fs::exists(C() / "held"); ++i) {
      if (holder.Ended()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(fs::exists(C() / "held")) << "expected the helper to hold the lock";
    return holder;
  }

  scenario::TempDir temp_;
};

// While another program holds the lock, VIQCFG waits its short while and then stops before
// it changes anything, saying so, and so does install before it copies anything; once the
// holder is killed, the lock is free at once (the host ends it with the program).
TEST_F(ListWriters, AHeldLockStopsBeforeAnyChangeAndAKilledHolderFreesIt) {
  const std::vector<uint8_t> prg = scenario::ReadBytes(Dir() / "VIQ.PRG");
  platform::child_process::Child holder = HoldLock();

  const Result held = Config("held", Visit(kChanges[0]));
  EXPECT_EQ(held.exit_code, 33) << scenario::Describe(held);
  EXPECT_TRUE(held.err.starts_with("Runtime error 33 at ")) << held.err;
  EXPECT_TRUE(held.err.ends_with(kLockHeld)) << held.err;
  EXPECT_EQ(scenario::ReadText(Dir() / "VIQ_VIEW.DAT"), Dos(kList));

  scenario::MakeDistribution(C() / "DIST");
  const Result install = scenario::Run("install", {}, {{"VIQ_DRIVE_C", scenario::Utf8(C())}},
                                       C() / "DIST", "c:\\viq\n\n\n");
  EXPECT_EQ(install.exit_code, 33) << scenario::Describe(install);
  EXPECT_NE(install.err.find("another program is changing C:\\VIQ"), std::string::npos)
      << install.err;
  EXPECT_EQ(scenario::ReadBytes(Dir() / "VIQ.PRG"), prg) << "expected nothing copied";
  EXPECT_EQ(scenario::ReadText(Dir() / "VIQ_VIEW.DAT"), Dos(kList));

  holder.Kill();
  holder.Finish();
  const Result free = Config("free", Visit(kChanges[0]));
  EXPECT_EQ(free.exit_code, 0) << scenario::Describe(free);
  EXPECT_EQ(scenario::ReadText(Dir() / "VIQ_VIEW.DAT"), Dos({kList[0], kList[2]}));
  EXPECT_EQ(scenario::ReadText(Dir() / "VIQ.LCK"), "") << "expected the lock file left empty";
}

// Two VIQCFG runs change the list at overlapping times, started a seeded random moment
// apart. Each run ends in one of three ways, and its ending tells the truth: it made its
// change (exit 0), it was shown that the list had changed and made none (exit 0 after the
// message box), or it found the lock held past its wait and made none (exit 33). The list
// afterwards is the first list with exactly the changes reported made, never a mix, a
// fragment or a lost update.
TEST_F(ListWriters, RacingRewritesEndInWholeListsThatMatchWhatEachRunReported) {
  constexpr int kRounds = 40;
  std::mt19937 random(20270102);
  std::map<std::string, int> endings;
  for (int round = 0; round < kRounds; ++round) {
    const int first = static_cast<int>(random() % 3);
    const int second = (first + 1 + static_cast<int>(random() % 2)) % 3;
    const auto apart = std::chrono::milliseconds(random() % 8);
    const Change* changes[2] = {&kChanges[first], &kChanges[second]};
    SCOPED_TRACE("round " + std::to_string(round) + ": " + changes[0]->name + ", then after " +
                 std::to_string(apart.count()) + " ms " + changes[1]->name);
    scenario::WriteText(Dir() / "VIQ_VIEW.DAT", Dos(kList));

    std::vector<platform::child_process::Child> runs;
    for (int i = 0; i < 2; ++i) {
      const std::string tag = std::to_string(i);
      fs::remove(C() / ("trace-" + tag + ".txt"));
      runs.emplace_back(
          scenario::CommandOf("VIQCFG", {"C:\\VIQ\\"}, Env(tag, Visit(*changes[i])), C()));
      if (i == 0) std::this_thread::sleep_for(apart);
    }
    bool made[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
      const Result run = scenario::ResultOf(runs[i].Finish());
      const int beeps = Beeps(std::to_string(i));
      std::string ending;
      if (run.exit_code == 0 && beeps == 1) {
        made[i] = true;
        ending = "made its change";
      } else if (run.exit_code == 0 && beeps == 2) {
        ending = "shown the changed list";
      } else if (run.exit_code == 33 && run.err.ends_with(kLockHeld)) {
        ending = "stopped at the held lock";
      } else {
        ADD_FAILURE() << changes[i]->name << ": " << scenario::Describe(run) << ", " << beeps
                      << " beeps";
        continue;
      }
      ++endings[ending];
    }
    // The list the reported changes make: line 2 gone where the deletion was made, the
    // lines added in either order.
    std::vector<std::string> kept = kList;
    if ((made[0] && changes[0]->added.empty()) || (made[1] && changes[1]->added.empty())) {
      kept.erase(kept.begin() + 1);
    }
    std::set<std::string> allowed;
    for (int order = 0; order < 2; ++order) {
      std::vector<std::string> lines = kept;
      for (int j = 0; j < 2; ++j) {
        const int i = order == 0 ? j : 1 - j;
        if (made[i] && !changes[i]->added.empty()) lines.push_back(changes[i]->added);
      }
      allowed.insert(Dos(lines));
    }
    const std::string list = scenario::ReadText(Dir() / "VIQ_VIEW.DAT");
    EXPECT_EQ(allowed.count(list), 1u) << "got the list:\n" << list;
    EXPECT_FALSE(fs::exists(Dir() / "VIQ.TMP"));
    if (::testing::Test::HasFailure()) break;
  }
  std::cout << "[ races    ] " << kRounds << " rounds of two runs:";
  for (const auto& [ending, count] : endings) std::cout << " " << ending << " " << count << ";";
  std::cout << "\n";
}

using scenario::ArchiverPairing;

// Deletions of an archiver killed at seeded moments across the run: whatever moment the
// kill meets, the file manager reads the old pairing or the new one, or the redo record
// stands, and the next start of VIQCFG completes it (saying so) to the new pairing, or
// removes it when the kill cut it short (nothing else had begun).
TEST_F(ListWriters, KilledArchiverDeletionsAreOldOrNewAfterTheNextStart) {
  const std::vector<std::string> groups = {
      "c:\\arc\\arj.exe x ARCH DEST", "c:\\arc\\arj.exe a ARCH FILE", "",
      "c:\\arc\\zip.exe x ARCH DEST", "c:\\arc\\zip.exe a ARCH FILE", "",
      "c:\\arc\\lzh.exe x ARCH DEST", "c:\\arc\\lzh.exe a ARCH FILE", ""};
  const std::string deletion =
      "click 65 255\nclick 440 287\nclick 110 92\nclick 440 357\n"
      "click 375 435\n";
  auto prepare = [&] {
    fs::remove_all(Dir());
    scenario::MakeDistribution(Dir(), {"--table", "ARJZIPLZH"});
    scenario::WriteText(Dir() / "VIQ_ARCH.DAT", Dos(groups));
  };
  prepare();
  const std::string before = ArchiverPairing(Dir());
  const auto started = std::chrono::steady_clock::now();
  const Result whole = Config("whole", deletion);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - started);
  ASSERT_EQ(whole.exit_code, 0) << scenario::Describe(whole);
  const std::string after = ArchiverPairing(Dir());
  ASSERT_NE(before, after);

  constexpr int kKills = 60;
  std::mt19937 random(24);
  std::map<std::string, int> found;
  for (int kill = 0; kill < kKills; ++kill) {
    prepare();
    const auto wait = std::chrono::microseconds(random() % (span.count() + 1));
    SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(wait.count()) + " us");
    platform::child_process::Child run(
        scenario::CommandOf("VIQCFG", {"C:\\VIQ\\"}, Env("killed", deletion), C()));
    std::this_thread::sleep_for(wait);
    run.Kill();
    run.Finish();
    const std::string left = ArchiverPairing(Dir());
    const bool record = fs::exists(Dir() / "VIQ_ARCH.RDO");
    EXPECT_TRUE(left == before || left == after || record) << "a mix: " << left;
    const Result next = Config("next", "click 375 435\n");
    EXPECT_EQ(next.exit_code, 0) << scenario::Describe(next);
    const bool completed = next.err.find("completed the change") != std::string::npos;
    // A record cut short by the kill was written before either file changed.
    const bool removed = next.err.find("removed C:\\VIQ\\VIQ_ARCH.RDO") != std::string::npos;
    EXPECT_EQ(completed || removed, record) << next.err;
    const std::string redone = ArchiverPairing(Dir());
    EXPECT_FALSE(fs::exists(Dir() / "VIQ_ARCH.RDO"));
    if (completed) {
      EXPECT_EQ(redone, after) << "expected the record completed";
      ++found[left == before || left == after ? "a record, completed" : "a mix, completed"];
    } else if (removed) {
      EXPECT_EQ(left, before) << "expected nothing begun beside a record cut short";
      EXPECT_EQ(redone, before);
      ++found["a record cut short, removed"];
    } else {
      EXPECT_EQ(redone, left);
      ++found[left == before ? "old pairing" : "new pairing"];
    }
  }
  std::cout << "[ kills    ] " << kKills << " kills over " << span.count() << " us:";
  for (const auto& [what, count] : found) std::cout << " " << what << " " << count << ";";
  std::cout << "\n";
}

// A redo record left by an earlier run, written here in its documented form: install
// completes it before it copies anything (VIQ_ARCH.DAT, which this installation without an
// archive directory leaves alone, shows it), says so, and removes the record; a record for
// another VIQ.PRG (its marker position elsewhere) is removed without being applied.
TEST_F(ListWriters, InstallCompletesAPendingRecordBeforeAnythingElse) {
  const std::string prg = scenario::ReadText(Dir() / "VIQ.PRG");
  const size_t marker = prg.find("~~", 124000) + 2;
  const std::string list = Dos({"c:\\arc\\arj.exe x ARCH DEST", "a", "", "zip x", "zip a", ""});
  const std::string table = "ZIP" + std::string(57, '~');
  std::string hex;
  for (unsigned char c : table) {
    const char digits[] = "0123456789ABCDEF";
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  scenario::MakeDistribution(C() / "DIST");
  for (const size_t position : {marker, marker + 1}) {
    SCOPED_TRACE("record for position " + std::to_string(position));
    scenario::WriteText(Dir() / "VIQ_ARCH.DAT", list);
    scenario::WriteText(Dir() / "VIQ_ARCH.RDO",
                        Dos({"VIQ_ARCH.RDO 1", "TABLE " + std::to_string(position) + " " + hex,
                             "LINES 3", "zip x", "zip a", "", "END"}));
    const Result install = scenario::Run("install", {}, {{"VIQ_DRIVE_C", scenario::Utf8(C())}},
                                         C() / "DIST", "c:\\viq\n\n\n");
    EXPECT_EQ(install.exit_code, 0) << scenario::Describe(install);
    EXPECT_FALSE(fs::exists(Dir() / "VIQ_ARCH.RDO"));
    if (position == marker) {
      EXPECT_NE(install.err.find("install: completed the change of the archivers"),
                std::string::npos)
          << install.err;
      EXPECT_EQ(scenario::ReadText(Dir() / "VIQ_ARCH.DAT"), Dos({"zip x", "zip a", ""}));
    } else {
      EXPECT_NE(install.err.find("install: removed C:\\VIQ\\VIQ_ARCH.RDO"), std::string::npos)
          << install.err;
      EXPECT_EQ(scenario::ReadText(Dir() / "VIQ_ARCH.DAT"), list);
    }
  }
}

// A link named VIQ.TMP that points at VIQ.PRG (left by anyone) is removed and the scratch
// file made new: adding an association writes the list, and VIQ.PRG keeps every byte.
TEST_F(ListWriters, AScratchLinkToTheProgramFileIsNeverWrittenThrough) {
  const std::vector<uint8_t> prg = scenario::ReadBytes(Dir() / "VIQ.PRG");
  VIQ_LINK_OR_SKIP(Dir() / "VIQ.PRG", Dir() / "VIQ.TMP");
  const Result run = Config("link", Visit(kChanges[1]));
  EXPECT_EQ(run.exit_code, 0) << scenario::Describe(run);
  EXPECT_EQ(scenario::ReadBytes(Dir() / "VIQ.PRG"), prg) << "expected VIQ.PRG untouched";
  EXPECT_EQ(scenario::ReadText(Dir() / "VIQ_VIEW.DAT"),
            Dos({kList[0], kList[1], kList[2], "AAAc:\\a.exe"}));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Dir() / "VIQ.TMP")));
}

}  // namespace
