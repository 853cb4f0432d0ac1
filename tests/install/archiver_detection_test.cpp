// The first VIQ_VIEW.DAT, VIQ_ARCH.DAT and extension table: which archivers are found
// where, how each line is spelled, and what is left alone when none is found.
#include "install/archiver_detection.h"

#include <optional>
#include <vector>

#include "platform/core/stop.h"
#include "tests/install/installer_test_fixture.h"

namespace install_test {
namespace {

const std::string W = "\xD0";  // WaitMarker

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> ArchLines(const std::string& dir, const std::vector<int>& archivers) {
  static const char* const kLines[6][2] = {
      {"arj.exe x -v ARCH DEST", "arj.exe a /r /e1 /jf ARCH !C:\\VIQ.DAT"},
      {"pkunzip.exe -d ARCH DEST", "pkzip.exe -r -P ARCH @C:\\VIQ.DAT"},
      {"lha.exe x ARCH DEST", "lha.exe a /r1 ARCH @C:\\VIQ.DAT"},
      {"pak.exe e ARCH DEST", "pak.exe a ARCH FILE"},
      {"pkunpak.exe ARCH DEST", "pkpak.exe a ARCH @C:\\VIQ.DAT"},
      {"zoo.exe x ARCH", "zoo.exe ahP ARCH FILE"},
  };
  std::vector<std::string> lines;
  for (int a : archivers) {
    lines.push_back(dir + kLines[a][0]);
    lines.push_back(dir + kLines[a][1]);
    lines.push_back("");
  }
  return lines;
}

struct Case {
  const char* name;
  std::string archive_dir;                       // as typed
  std::vector<std::string> host_files;           // below drive C:'s host directory
  std::vector<std::string> view;                 // expected VIQ_VIEW.DAT lines
  std::optional<std::vector<std::string>> arch;  // expected VIQ_ARCH.DAT lines; none: absent
  std::string table;                             // expected extension table
};

class ArchiverDetectionTest : public InstallerTest {};

TEST_F(ArchiverDetectionTest, ListFilesAndTableForEachArchiveDirectory) {
  const std::vector<std::string> all_six = {"ARC/arj.exe", "ARC/pkunzip.exe", "ARC/lha.exe",
                                            "ARC/pak.exe", "ARC/pkunpak.exe", "ARC/zoo.exe"};
  const Case cases[] = {
      {"all six",
       "C:\\ARC",
       all_six,
       {"NOTHING", "ARJC:\\ARC\\arj.exe l " + W, "ZIPC:\\ARC\\pkunzip.exe -v " + W,
        "LZHC:\\ARC\\LHA.EXE l " + W, "PAKC:\\ARC\\PAK.EXE v " + W, "ARCC:\\ARC\\pkpak.exe v " + W,
        "ZOOC:\\ARC\\zoo.exe l " + W},
       ArchLines("C:\\ARC\\", {0, 1, 2, 3, 4, 5}),
       "ARJZIPLZHPAKARCZOO" + std::string(42, '~')},
      {"PAK and ARJ, small letters typed, capitals on disk",
       "c:\\tools\\",
       {"TOOLS/PAK.EXE", "TOOLS/ARJ.EXE", "TOOLS/readme.txt"},
       {"NOTHING", "ARJc:\\tools\\arj.exe l " + W, "PAKC:\\TOOLS\\PAK.EXE v " + W},
       ArchLines("c:\\tools\\", {0, 3}),
       "ARJPAK" + std::string(54, '~')},
      {"a directory with none of them",
       "C:\\EMPTY",
       {"EMPTY/pkzip.exe", "EMPTY/arj.com"},
       {"NOTHING"},
       std::vector<std::string>{},
       kDistributedTable},
      {"a directory that does not exist",
       "C:\\NOPE",
       {},
       {"NOTHING"},
       std::vector<std::string>{},
       kDistributedTable},
      {"no archive directory", "", all_six, {"NOTHING"}, std::nullopt, kDistributedTable},
      {"archivers in the target itself are found there first",
       "C:\\ARC",
       {"VIQ/zoo.exe", "VIQ/lha.exe", "ARC/zoo.exe", "ARC/pkunpak.exe"},
       {"NOTHING", "LZHC:\\VIQ\\LHA.EXE l " + W, "ARCC:\\ARC\\pkpak.exe v " + W,
        "ZOOzoo.exe l " + W},
       ArchLines("C:\\ARC\\", {2, 4, 5}),
       "LZHARCZOO" + std::string(51, '~')},
      {"a directory that is not a file",
       "C:\\ARC",
       {"ARC/arj.exe/x"},
       {"NOTHING"},
       std::vector<std::string>{},
       kDistributedTable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartIn("c");  // out of C:\VIQ before it goes (Windows removes no current directory)
    fs::remove_all(C() / "ARC");
    fs::remove_all(C() / "TOOLS");
    fs::remove_all(C() / "EMPTY");
    fs::remove_all(C() / "VIQ");
    InstalledTarget();
    for (const std::string& file : c.host_files) WriteBytes(C() / file, "program");
    install::State.ArchiveDir = c.archive_dir;
    install::State.DefaultViewer = "NOTHING";
    install::State.Failures.clear();
    const std::string output = Console("", [] { install::WriteDefaults(); });

    EXPECT_EQ(output, "") << "expected no console output, got " << Shown(output);
    const std::string view = ReadBytes(C() / "VIQ" / "VIQ_VIEW.DAT");
    EXPECT_EQ(view, Lines(c.view))
        << "expected " << Shown(Lines(c.view)) << ", got " << Shown(view);
    EXPECT_EQ(Modified(C() / "VIQ" / "VIQ_VIEW.DAT"), DistributionTime());
    EXPECT_EQ(fs::exists(C() / "VIQ" / "VIQ_ARCH.DAT"), c.arch.has_value());
    if (c.arch) {
      const std::string arch = ReadBytes(C() / "VIQ" / "VIQ_ARCH.DAT");
      EXPECT_EQ(arch, Lines(*c.arch))
          << "expected " << Shown(Lines(*c.arch)) << ", got " << Shown(arch);
      EXPECT_EQ(Modified(C() / "VIQ" / "VIQ_ARCH.DAT"), DistributionTime());
    }
    const std::string prg = ReadBytes(C() / "VIQ" / "VIQ.PRG");
    EXPECT_TRUE(prg == PrgBytes(c.table))
        << "expected the table " << c.table << ", got " << Shown(prg.substr(kMarker, 60))
        << " (or other bytes changed)";
    const bool table_written = c.table != kDistributedTable;
    EXPECT_EQ(Modified(C() / "VIQ" / "VIQ.PRG") == DistributionTime(), table_written)
        << "VIQ.PRG gets the distribution's date exactly when its table is written";
  }
}

TEST_F(ArchiverDetectionTest, TheViewerStandsFirstAsGiven) {
  InstalledTarget();
  install::State.DefaultViewer = "C:\\4DOS\\4DOS.COM /C LIST";
  Console("", [] { install::WriteDefaults(); });
  EXPECT_EQ(ReadBytes(C() / "VIQ" / "VIQ_VIEW.DAT"), "C:\\4DOS\\4DOS.COM /C LIST\r\n");
}

// The table is the one write of this step that can fail without ending the run: it is
// reported. A VIQ.PRG that cannot be opened ends it with "error" and run-time error 103.
TEST_F(ArchiverDetectionTest, ExtensionTableFailures) {
  InstalledTarget();
  WriteBytes(C() / "ARC" / "arj.exe", "program");
  install::State.ArchiveDir = "C:\\ARC\\";
  install::State.DefaultViewer = "NOTHING";
  // 1 viewer line, 1 association line, 7 lines of the redo record, 3 archiver lines, then
  // the table.
  Fault("write:13");
  std::string output = Console("", [] { install::WriteDefaults(); });
  EXPECT_EQ(output, "   Error writing VIQ.PRG\a\n") << "got " << Shown(output);
  EXPECT_EQ(install::State.Failures.size(), 1u);
  EXPECT_TRUE(ReadBytes(C() / "VIQ" / "VIQ.PRG") == PrgBytes()) << "the table was written";
  EXPECT_TRUE(fs::exists(C() / "VIQ" / "VIQ_ARCH.RDO"))
      << "expected the redo record kept for the next start";
  fs::remove(C() / "VIQ" / "VIQ_ARCH.RDO");

  // The lists of the first run are not there: no backup is made before the table.
  fs::remove(C() / "VIQ" / "VIQ_VIEW.DAT");
  fs::remove(C() / "VIQ" / "VIQ_ARCH.DAT");
  Fault("open:1");
  try {
    output = Console("", [] { install::WriteDefaults(); });
    ADD_FAILURE() << "expected run-time error 103, got none";
  } catch (const platform::Stop& stop) {
    EXPECT_EQ(stop.error_number, 103) << "expected 103, got " << stop.error_number;
  }
  EXPECT_EQ(ReadBytes(Root() / "console-out.txt"), "error\n");
}

// A second installation keeps the first one's lists as VIQ_VIEW.BAK and VIQ_ARCH.BAK
// before it writes its own. Whichever file operation fails on the way, each list is the
// old one or the new one whole, a backup that is there is the old list whole, and a list
// is replaced only once its backup is made: a failed backup is reported and keeps the old
// list, a failed list write ends the run with its run-time error. A list that cannot be
// closed ends the run, but both lists were dated before either was closed: the one that
// is complete on disk carries the distribution's date.
TEST_F(ArchiverDetectionTest, AListIsKeptAndReplacedWholeOrNotAtAll) {
  const std::string old_view = "OLD\r\n";
  const std::string old_arch = "old\r\nlist\r\n\r\n";
  std::vector<std::string> faults = {""};
  for (const char* op : {"open", "create", "read", "write", "close", "rename"}) {
    for (int k = 1; k <= 6; ++k) faults.push_back(std::string(op) + ":" + std::to_string(k));
  }
  for (const std::string& fault : faults) {
    SCOPED_TRACE(fault.empty() ? "no fault" : fault);
    StartIn("c");  // out of C:\VIQ, every file of the last case closed, before it goes
    fs::remove_all(C() / "VIQ");
    InstalledTarget();
    WriteBytes(C() / "VIQ" / "VIQ_VIEW.DAT", old_view);
    WriteBytes(C() / "VIQ" / "VIQ_ARCH.DAT", old_arch);
    WriteBytes(C() / "ARC" / "zoo.exe", "program");
    install::State.ArchiveDir = "C:\\ARC";
    install::State.DefaultViewer = "NOTHING";
    if (!fault.empty()) Fault(fault);
    bool stopped = false;
    try {
      Console("", [] { install::WriteDefaults(); });
    } catch (const platform::Stop&) {
      stopped = true;
    }
    const std::string view = ReadBytes(C() / "VIQ" / "VIQ_VIEW.DAT");
    const std::string arch = ReadBytes(C() / "VIQ" / "VIQ_ARCH.DAT");
    EXPECT_TRUE(view == old_view || view.starts_with("NOTHING\r\nZOO")) << "got " << view;
    EXPECT_TRUE(arch == old_arch || arch.starts_with("C:\\ARC\\zoo.exe")) << "got " << arch;
    if (view != old_view) {
      EXPECT_EQ(Modified(C() / "VIQ" / "VIQ_VIEW.DAT"), DistributionTime());
      EXPECT_EQ(ReadBytes(C() / "VIQ" / "VIQ_VIEW.BAK"), old_view)
          << "expected the old list kept before the new one replaced it";
    }
    if (arch != old_arch) EXPECT_EQ(ReadBytes(C() / "VIQ" / "VIQ_ARCH.BAK"), old_arch);
    for (const char* backup : {"VIQ_VIEW.BAK", "VIQ_ARCH.BAK"}) {
      if (!fs::exists(C() / "VIQ" / backup)) continue;
      const std::string kept = ReadBytes(C() / "VIQ" / backup);
      EXPECT_TRUE(kept == old_view || kept == old_arch || !install::State.Failures.empty())
          << backup << ": expected the old list whole, or its failure reported, got " << kept;
    }
    const bool complete = view != old_view && arch != old_arch;
    EXPECT_TRUE(complete || stopped || !install::State.Failures.empty())
        << "expected a list left old to be told, as a failure or a stop";
    if (arch == old_arch) {
      EXPECT_TRUE(ReadBytes(C() / "VIQ" / "VIQ.PRG") == PrgBytes())
          << "expected no table written beside the old archiver list";
    }
    if (fault.empty()) {
      EXPECT_TRUE(complete && !stopped && install::State.Failures.empty());
      EXPECT_EQ(install::State.KeptLists,
                (std::vector<std::string>{"C:\\VIQ\\VIQ_VIEW.BAK", "C:\\VIQ\\VIQ_ARCH.BAK"}));
    }
  }
}

}  // namespace
}  // namespace install_test
