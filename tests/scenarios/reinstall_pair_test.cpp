// A reinstall over an installation whose archivers the user changed (one deleted in
// VIQCFG): the new VIQ.PRG must carry the extension table of the archiver list it keeps,
// whatever the answers.
#include "tests/scenarios/reinstall_pair.h"

namespace {

using namespace reinstall_test;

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

}  // namespace
