// A reinstall over an installation whose archivers the user changed, killed before each of
// its DOS calls in turn: a kill at any call leaves the old pairing, the new one, or a redo
// record that the next start completes. (A thousand runs of two programs each: on POSIX
// hosts only, where a program starts in a few milliseconds.)
#include <iostream>

#include "tests/scenarios/reinstall_pair.h"

namespace {

using namespace reinstall_test;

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
