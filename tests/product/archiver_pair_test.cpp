// What proves the extension table and VIQ_ARCH.DAT out of step: a well-known extension run by
// another well-known archiver (a shifted or mixed pair), and commands past the table's last
// entry; and what proves nothing (the user's own programs, a shorter list, none at all).
#include "product/archiver_pair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/product/dos_drive.h"

namespace product_test {
namespace {

// The groups install writes for these programs, from C:\ARC\.
std::vector<std::string> Groups(const std::vector<std::pair<std::string, std::string>>& commands) {
  std::vector<std::string> lines;
  for (const auto& [extract, create] : commands) {
    lines.insert(lines.end(), {"C:\\ARC\\" + extract, "C:\\ARC\\" + create, ""});
  }
  return lines;
}

const std::pair<std::string, std::string> kArj = {"arj.exe x -v ARCH DEST",
                                                  "arj.exe a /r /e1 /jf ARCH !C:\\VIQ.DAT"};
const std::pair<std::string, std::string> kZip = {"pkunzip.exe -d ARCH DEST",
                                                  "pkzip.exe -r -P ARCH @C:\\VIQ.DAT"};
const std::pair<std::string, std::string> kLha = {"lha.exe x ARCH DEST",
                                                  "lha.exe a /r1 ARCH @C:\\VIQ.DAT"};
const std::pair<std::string, std::string> kPak = {"pak.exe e ARCH DEST", "pak.exe a ARCH FILE"};
const std::pair<std::string, std::string> kMine = {"unjar.exe ARCH DEST", "jar.exe ARCH FILE"};

TEST(ArchiverPair, WhatProvesThePairOutOfStepAndWhatDoesNot) {
  struct Case {
    const char* name;
    std::vector<std::string> extensions;
    std::vector<std::string> lines;
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {"as installed", {"ARJ", "ZIP", "LZH"}, Groups({kArj, kZip, kLha}), {}},
      // The distribution's table beside the list kept after ARJ was deleted.
      {"shifted by a deletion",
       {"ARJ", "ZIP"},
       Groups({kZip, kLha}),
       {"ARJ (entry 1) runs C:\\ARC\\pkunzip.exe, the archiver of ZIP (line 1)",
        "ZIP (entry 2) runs C:\\ARC\\lha.exe, the archiver of LZH (line 4)"}},
      {"the create command alone of another archiver",
       {"ZIP"},
       {"C:\\ARC\\pkunzip.exe -d ARCH DEST", "C:\\ARC\\arj.exe a ARCH !C:\\VIQ.DAT", ""},
       {"ZIP (entry 1) runs C:\\ARC\\arj.exe, the archiver of ARJ (line 2)"}},
      {"a program without a directory, in small or capital letters",
       {"LZH"},
       {"PKUNZIP -d ARCH DEST", "pkzip.exe ARCH @C:\\VIQ.DAT", ""},
       {"LZH (entry 1) runs PKUNZIP, the archiver of ZIP (line 1)"}},
      {"commands past the table",
       {"ARJ"},
       Groups({kArj, kZip}),
       {"line 4 on holds commands that no extension reaches (the table has 1 entries, the list "
        "has lines for 2)"}},
      {"the user's own archivers are never judged", {"ARJ", "JAR"}, Groups({kArj, kMine}), {}},
      {"a well-known program for the user's own extension", {"SFX"}, Groups({kZip}), {}},
      {"PAK's program reads ARC archives", {"ARC"}, Groups({kPak}), {}},
      {"a list shorter than its table (install found no archivers)", {"ARJ", "ZIP"}, {}, {}},
      {"empty groups padded past the table",
       {"ARJ"},
       {"C:\\ARC\\" + kArj.first, "C:\\ARC\\" + kArj.second, "", "", "", ""},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(product::ArchiverPairFindings(c.extensions, c.lines), c.findings);
  }
}

// Both start-ups read the pair for reading only, so that a read-only installation is still
// judged; no list, or a VIQ.PRG without its pair, is no finding.
class ArchiverPairFiles : public DosDrive {};

TEST_F(ArchiverPairFiles, TheFilesAreReadForReadingOnly) {
  std::string prg(124000 + 10, 'p');
  prg += "~~ARJZIP" + std::string(54, '~') + std::string(200, 'z');
  Put("VIQ.PRG", prg);
  EXPECT_TRUE(product::FindArchiverPairFindings(kProgramDir).empty()) << "no list: no finding";
  std::string list;
  for (const std::string& line : Groups({kZip})) list += line + "\r\n";
  Put("VIQ_ARCH.DAT", list);
  std::filesystem::permissions(HostPath("VIQ.PRG"), std::filesystem::perms::owner_read);
  const std::vector<std::string> expected = {
      "ARJ (entry 1) runs C:\\ARC\\pkunzip.exe, the archiver of ZIP (line 1)"};
  EXPECT_EQ(product::FindArchiverPairFindings(kProgramDir), expected);
  EXPECT_EQ(product::FindArchiverPairFindings(kProgramDir, 124000 + 12), expected);
  const std::string words = product::ArchiverPairWords(kProgramDir, expected);
  EXPECT_TRUE(
      words.starts_with("the extension table of C:\\VIQ\\VIQ.PRG and C:\\VIQ\\VIQ_ARCH.DAT "
                        "are out of step: ARJ (entry 1) runs"))
      << "got " << words;
  Put("VIQ.PRG", std::string(130000, 'p'));
  EXPECT_TRUE(product::FindArchiverPairFindings(kProgramDir).empty()) << "no pair: no finding";
}

}  // namespace
}  // namespace product_test
