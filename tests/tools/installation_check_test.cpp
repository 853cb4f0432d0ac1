// What check finds in an installation, one kind a row: the slots of a distribution and of
// a mixed pair, an unfinished redo record, and programs DOS cannot find (on no drive, or not
// on theirs), while bare program names, NOTHING and the third line of a group are not judged.
#include "tools/installation_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/reader_fixture.h"

namespace reader_test {
namespace {

using product_test::kProgramDir;

std::vector<std::string> Kinds(const file_manager::InstallationCheck& check) {
  std::vector<std::string> kinds;
  for (const file_manager::Finding& finding : check.findings) kinds.push_back(finding.kind);
  return kinds;
}

TEST_F(ReaderTest, CheckFindsEachKindAndJudgesNoBareName) {
  std::filesystem::create_directories(Root() / "ARC");
  std::ofstream(Root() / "ARC" / "ARJ.EXE") << "program";
  const std::vector<std::string> view = {"C:\\ARC\\ARJ.EXE", "TXTedit.com", "ZIPC:\\ARC\\GONE.EXE"};
  const std::vector<std::string> arch = {"C:\\ARC\\ARJ.EXE x ARCH DEST", "arj a ARCH FILE",
                                         "Q:\\NOT\\HERE.EXE"};
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> put;  // files put over the installation
    std::vector<std::string> kinds;
    std::string words;  // a part of the first finding's line
  };
  const Case cases[] = {
      {"a distribution's slots",
       {{"VIQ.COM", Com(0x21, 0)}, {"VIQ.PRG", Prg("ARJ", "", 10)}},
       {"not installed", "program not found"},
       "VIQ.COM and VIQ.PRG name no directory"},
      {"a VIQ.PRG of a distribution beside an installed VIQ.COM",
       {{"VIQ.PRG", Prg("ARJ", "", 10)}},
       {"mixed", "program not found"},
       "VIQ.COM's loader path names C:\\VIQ\\VIQ.PRG, VIQ.PRG's install directory nothing"},
      {"an unfinished change of the archivers",
       {{"VIQ_ARCH.RDO", "VIQ_ARCH.RDO 1\r\n"}},
       {"unfinished change", "program not found"},
       "C:\\VIQ\\VIQ_ARCH.RDO holds a change"},
      {"a program gone from its drive, on a mapped drive",
       {},
       {"program not found"},
       "C:\\ARC\\GONE.EXE (VIQ_VIEW.DAT line 3) is not on drive C:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Install("ARJ", view, arch);
    std::filesystem::remove(HostPath("VIQ_ARCH.RDO"));
    for (const auto& [name, bytes] : c.put) Put(name, bytes);
    const file_manager::InstallationCheck check =
        file_manager::CheckInstallation(kProgramDir, (Root() / "VIQ").string(), false, "cd x");
    EXPECT_EQ(Kinds(check), c.kinds) << file_manager::CheckText(check);
    ASSERT_FALSE(check.findings.empty());
    EXPECT_NE(check.findings[0].words.find(c.words), std::string::npos)
        << "expected \"" << c.words << "\" in " << check.findings[0].words;
  }
  // The line of a group's archiver on a drive that is not mapped, once the view is in order.
  Install("ARJ", {"NOTHING"}, arch);
  const file_manager::InstallationCheck check =
      file_manager::CheckInstallation(kProgramDir, (Root() / "VIQ").string(), false, "cd x");
  ASSERT_EQ(Kinds(check), std::vector<std::string>{})
      << "the third line of a group is unread: " << file_manager::CheckText(check);
  Install("ARJ", {"NOTHING"}, {"Q:\\NOT\\HERE.EXE x ARCH", "", ""});
  EXPECT_EQ(
      file_manager::CheckText(file_manager::CheckInstallation(kProgramDir, "/host", false, "cd x")),
      "program not found: Q:\\NOT\\HERE.EXE (VIQ_ARCH.DAT line 1) is on Q:, which is no "
      "drive of yours\n");
}

}  // namespace
}  // namespace reader_test
