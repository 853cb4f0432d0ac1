// The defaults dialogue end to end: the archive directory answers and the default viewer
// answers, and the exact VIQ_VIEW.DAT, VIQ_ARCH.DAT and extension table they leave.
#include <algorithm>
#include <optional>

#include "tests/scenarios/install_scenario.h"

namespace install_test {
namespace {

// Plays whole installations by feeding scripted answers to the installer's prompts, then compares
// the files it wrote byte for byte with literal expectations. The answers are consumed in order:
// target directory, archive directory, viewer. Both tests loop over a table of cases and clear the
// target first, so that no file from one case can satisfy the next.
const std::string W = "\xD0";  // WaitMarker
const std::string kViqDir = "C:\\VIQ\\";
const std::string kField = kViqDir + std::string(35, '%');

// Each line gets its CR LF, the last one included. An empty list yields an empty string, which
// stands for a file that exists with zero bytes.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class InstallDefaultsTest : public InstallScenario {};

TEST_F(InstallDefaultsTest, ArchiveDirectoryAnswers) {
  struct Case {
    const char* typed;
    std::vector<std::string> programs;  // host files below C:
    std::vector<std::string> view;
    // No value means the file must not exist, while an empty vector means it must exist and be
    // empty. The third and fourth cases differ in just this.
    std::optional<std::vector<std::string>> arch;
    std::string table;
  };
  // The order of the output is the installer's own: the second case creates ZOO before PAK but
  // expects PAK first. The tables stay 60 bytes long, as in 6 letters of PAKZOO plus 54 tildes.
  const Case cases[] = {
      {"C:\\ARC",
       {"ARC/arj.exe", "ARC/pkunzip.exe", "ARC/lha.exe", "ARC/pak.exe", "ARC/pkunpak.exe",
        "ARC/zoo.exe"},
       {"NOTHING", "ARJC:\\ARC\\arj.exe l " + W, "ZIPC:\\ARC\\pkunzip.exe -v " + W,
        "LZHC:\\ARC\\LHA.EXE l " + W, "PAKC:\\ARC\\PAK.EXE v " + W, "ARCC:\\ARC\\pkpak.exe v " + W,
        "ZOOC:\\ARC\\zoo.exe l " + W},
       std::vector<std::string>{
           "C:\\ARC\\arj.exe x -v ARCH DEST", "C:\\ARC\\arj.exe a /r /e1 /jf ARCH !C:\\VIQ.DAT", "",
           "C:\\ARC\\pkunzip.exe -d ARCH DEST", "C:\\ARC\\pkzip.exe -r -P ARCH @C:\\VIQ.DAT", "",
           "C:\\ARC\\lha.exe x ARCH DEST", "C:\\ARC\\lha.exe a /r1 ARCH @C:\\VIQ.DAT", "",
           "C:\\ARC\\pak.exe e ARCH DEST", "C:\\ARC\\pak.exe a ARCH FILE", "",
           "C:\\ARC\\pkunpak.exe ARCH DEST", "C:\\ARC\\pkpak.exe a ARCH @C:\\VIQ.DAT", "",
           "C:\\ARC\\zoo.exe x ARCH", "C:\\ARC\\zoo.exe ahP ARCH FILE", ""},
       "ARJZIPLZHPAKARCZOO" + std::string(42, '~')},
      {"c:\\some\\",
       {"SOME/ZOO.EXE", "SOME/PAK.EXE"},
       {"NOTHING", "PAKC:\\SOME\\PAK.EXE v " + W, "ZOOc:\\some\\zoo.exe l " + W},
       std::vector<std::string>{"c:\\some\\pak.exe e ARCH DEST", "c:\\some\\pak.exe a ARCH FILE",
                                "", "c:\\some\\zoo.exe x ARCH", "c:\\some\\zoo.exe ahP ARCH FILE",
                                ""},
       "PAKZOO" + std::string(54, '~')},
      {"C:\\NONE", {"NONE/pkzip.exe"}, {"NOTHING"}, std::vector<std::string>{}, kDistributedTable},
      {"", {"ARC/arj.exe"}, {"NOTHING"}, std::nullopt, kDistributedTable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    fs::remove_all(C());
    WriteDistribution(C() / "DIST");
    for (const std::string& program : c.programs) WriteBytes(C() / program, "program");
    // The last empty line answers the viewer question, which is why NOTHING heads every expected
    // view file.
    InstallRun run = Install("c:\\viq\n" + std::string(c.typed) + "\n\n");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const fs::path viq = C() / "VIQ";
    EXPECT_EQ(ReadBytes(viq / "VIQ_VIEW.DAT"), Lines(c.view))
        << "got " << Shown(ReadBytes(viq / "VIQ_VIEW.DAT"));
    EXPECT_EQ(fs::exists(viq / "VIQ_ARCH.DAT"), c.arch.has_value());
    if (c.arch) {
      EXPECT_EQ(ReadBytes(viq / "VIQ_ARCH.DAT"), Lines(*c.arch))
          << "got " << Shown(ReadBytes(viq / "VIQ_ARCH.DAT"));
      EXPECT_EQ(Modified(viq / "VIQ_ARCH.DAT"), DistributionTime());
    }
    EXPECT_EQ(Modified(viq / "VIQ_VIEW.DAT"), DistributionTime());
    EXPECT_EQ(Modified(viq / "VIQ.PRG"), DistributionTime());
    const std::string prg = ReadBytes(viq / "VIQ.PRG");
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole files. The size check
    // keeps substr from throwing on a short file.
    EXPECT_TRUE(prg == PrgBytes(c.table, kField))
        << "expected the table " << c.table << ", got "
        << (prg.size() > kMarker + 60 ? Shown(prg.substr(kMarker, 60)) : "a short file");
  }
}

TEST_F(InstallDefaultsTest, ViewerAnswers) {
  struct Case {
    const char* name;
    std::string answers;  // after the path and the archive directory
    const char* comspec;
    std::string first_line;
    long bells;
  };
  // A refused answer rings twice and swallows one more line: after q.exe the blank line
  // acknowledges the notice, and only then is c:\ed\q.exe read as the new answer.
  const Case cases[] = {
      {"nothing", "\n", nullptr, "NOTHING", 0},
      {"4DOSLIST", "4DOSLIST\n", "C:\\4DOS\\4DOS.COM", "C:\\4DOS\\4DOS.COM /C LIST", 0},
      {"4DOSLIST refused", "4DOSLIST\n\n\n", "C:\\COMMAND.COM", "NOTHING", 2},
      {"a program by its path", "c:\\ed\\q.exe\n", nullptr, "C:\\ED\\Q.EXE", 0},
      {"a program in the target", "viq.hlp\n", nullptr, "C:\\VIQ\\VIQ.HLP", 0},
      {"not found, then a program", "q.exe\n\nc:\\ed\\q.exe\n", nullptr, "C:\\ED\\Q.EXE", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(C() / "VIQ");
    WriteBytes(C() / "ED" / "q.exe", "editor");
    std::vector<std::string> environment;
    if (c.comspec) environment.push_back(std::string("COMSPEC=") + c.comspec);
    // The blank line after the path declines the archive directory, so the view file holds the
    // viewer line alone.
    InstallRun run = Install("c:\\viq\n\n" + c.answers, environment);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(ReadBytes(C() / "VIQ" / "VIQ_VIEW.DAT"), c.first_line + "\r\n");
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\a'), c.bells);
  }
}

}  // namespace
}  // namespace install_test
