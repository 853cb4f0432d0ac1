// What opening a file runs, read from VIQ_VIEW.DAT as the file manager reads it: the help
// texts' examples, the installer's and the editor's stored forms, and lists that other
// tools may have left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dos_text_reader.h"
#include "tests/tools/reader_fixture.h"
#include "tools/file_manager_reader.h"

namespace reader_test {
namespace {

using product_test::kProgramDir;

struct OpenCase {
  const char* name;
  std::vector<std::string> list;  // VIQ_VIEW.DAT, line 1 the default viewer
  std::string file;               // what the user opens
  size_t line;                    // the line whose command is taken
  std::string command_line;       // "" : runs nothing
  bool waits;
  std::string four_dos = "";
};

const std::string kDisplay = "c:\\utils\\display.exe";
const std::string kViewer = "C:\\EDITOR\\Q.EXE";

TEST_F(ReaderTest, OpeningRunsWhatTheListMeans) {
  const std::vector<OpenCase> cases = {
      // The help text's examples: the name last, after a blank ...
      {"bare program", {kViewer, "PCX" + kDisplay}, "FISH.PCX", 2, kDisplay + " FISH.PCX", false},
      {"parameters before the name",
       {kViewer, "PCX" + kDisplay + " /a /r"},
       "FISH.PCX",
       2,
       kDisplay + " /a /r FISH.PCX",
       false},
      // ... or where FILE stood.
      {"FILE",
       {kViewer, "PCX" + kDisplay + " " + F + " /a /r"},
       "FISH.PCX",
       2,
       kDisplay + " FISH.PCX /a /r",
       false},
      {"WAIT",
       {kViewer, "ZIPc:\\arc\\pkunzip.exe -v " + W},
       "DEMO.ZIP",
       2,
       "c:\\arc\\pkunzip.exe -v DEMO.ZIP",
       true},
      {"FILE before WAIT",
       {kViewer, "PCX" + kDisplay + " " + W + F + " /a "},
       "FISH.PCX",
       2,
       kDisplay + " FISH.PCX /a ",
       true},
      {"small letters are no keyword",
       {kViewer, "PCX" + kDisplay + " /a file"},
       "FISH.PCX",
       2,
       kDisplay + " /a file FISH.PCX",
       false},
      {"the file's name in capitals",
       {kViewer, "PCX" + kDisplay},
       "fish.pcx",
       2,
       kDisplay + " FISH.PCX",
       false},
      // Short extensions are filled with blanks.
      {"one-letter extension",
       {kViewer, "C  " + kDisplay},
       "MAIN.C",
       2,
       kDisplay + " MAIN.C",
       false},
      {"two-letter extension",
       {kViewer, "LH 4dos.exe " + W + F + " "},
       "OLD.LH",
       2,
       "4dos.exe OLD.LH ",
       true},
      {"the extension of the last component",
       {kViewer, "PCX" + kDisplay},
       "C:\\PIC.S\\FISH.PCX",
       2,
       kDisplay + " C:\\PIC.S\\FISH.PCX",
       false},
      // The default viewer for every other extension.
      {"no line for the extension",
       {kViewer, "PCX" + kDisplay},
       "NOTES.TXT",
       1,
       kViewer + " NOTES.TXT",
       false},
      {"a file without extension",
       {kViewer, "PCX" + kDisplay},
       "README",
       1,
       kViewer + " README",
       false},
      {"a default viewer with FILE",
       {kDisplay + " " + F + " /a", "PCXx.exe"},
       "NOTES.TXT",
       1,
       kDisplay + " NOTES.TXT /a",
       false},
      {"NOTHING", {"NOTHING", "PCX" + kDisplay}, "NOTES.TXT", 1, "", false},
      {"NOTHING as an association", {kViewer, "TXTNOTHING"}, "NOTES.TXT", 2, "", false},
      {"an empty list", {}, "NOTES.TXT", 1, "", false},
      // 4DOS's LIST as the default viewer, as install and the editor write it.
      {"4DOS LIST",
       {"C:\\4DOS\\4DOS.COM /C LIST"},
       "NOTES.TXT",
       1,
       "C:\\4DOS\\4DOS.COM /C LIST NOTES.TXT",
       false,
       "C:\\4DOS\\4DOS.COM"},
      {"4DOS LIST with WAIT",
       {"C:\\4DOS\\4DOS.COM /C LIST " + W},
       "NOTES.TXT",
       1,
       "C:\\4DOS\\4DOS.COM /C LIST NOTES.TXT",
       true,
       "C:\\4DOS\\4DOS.COM"},
      // The installer's association of an archiver.
      {"install's archiver line",
       {"NOTHING", "ARJC:\\ARC\\arj.exe l " + W},
       "SRC.ARJ",
       2,
       "C:\\ARC\\arj.exe l SRC.ARJ",
       true},
      // Several lines for one extension: the first one counts.
      {"the first of two lines",
       {kViewer, "PCX" + kDisplay, "PCXother.exe"},
       "FISH.PCX",
       2,
       kDisplay + " FISH.PCX",
       false},
      // Marker bytes in the program part are part of the program's name.
      {"marker in the program part",
       {kViewer, "PCXc:\\" + F + W + ".exe"},
       "FISH.PCX",
       2,
       "c:\\" + F + W + ".exe FISH.PCX",
       false},
      {"an association of blanks for names without extension",
       {kViewer, "   x.exe"},
       "README",
       2,
       "x.exe README",
       false},
      {"a line too short to hold an extension",
       {kViewer, "PC", "PCXy.exe"},
       "FISH.PCX",
       3,
       "y.exe FISH.PCX",
       false},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Put("VIQ_VIEW.DAT", Dos(c.list));
    const file_manager::Opening opening = file_manager::Open(kProgramDir, c.file);
    ASSERT_EQ(opening.refusal, "");
    EXPECT_EQ(opening.line, c.line) << "expected line " << c.line << ", got " << opening.line;
    EXPECT_EQ(opening.runs, !c.command_line.empty());
    EXPECT_EQ(Shown(opening.command_line), Shown(c.command_line));
    EXPECT_EQ(opening.waits, c.waits);
    EXPECT_EQ(opening.four_dos, c.four_dos);
  }
}

TEST_F(ReaderTest, StoredCommandShowsItsMarkersAsTheTypedWords) {
  EXPECT_EQ(file_manager::CommandInWords(kDisplay + " " + W + F + " /a "),
            kDisplay + " WAITFILE /a ");
  EXPECT_EQ(file_manager::CommandInWords("c:\\" + F + ".exe " + F), "c:\\" + F + ".exe FILE")
      << "a marker byte in the program part is no marker";
}

// Lists another tool may have written: the reader sees exactly the lines a DOS reader
// sees, so a line past a Ctrl-Z or the characters past 255 never reach a command.
TEST_F(ReaderTest, BadListsAreReadByTheDosLineRules) {
  struct LinesCase {
    const char* name;
    std::string bytes;
    std::string file;
    std::string command_line;
  };
  const std::string long_tail(300, 'a');
  const std::vector<LinesCase> cases = {
      {"LF and CR alone end lines", "v.exe\nPCXp.exe\rZIPz.exe", "A.ZIP", "z.exe A.ZIP"},
      {"Ctrl-Z ends the file", "v.exe\r\nPC\x1AXp.exe\r\nPCXq.exe\r\n", "A.PCX", "v.exe A.PCX"},
      {"Ctrl-Z ends a line and the file", "v.exe\r\nPCXp.exe /x\x1A/y\r\n", "A.PCX",
       "p.exe /x A.PCX"},
      {"NUL bytes stay characters", std::string("v.exe\r\nPCXp.exe /\0x\r\n", 20), "A.PCX",
       std::string("p.exe /\0x A.PCX", 15)},
      {"a line over 255 characters is cut", "v.exe\r\nPCXp.exe " + long_tail + "\r\n", "A.PCX",
       "p.exe " + long_tail.substr(0, 255 - 9) + " A.PCX"},
      {"no line end at the end", "v.exe", "A.PCX", "v.exe A.PCX"},
      {"an empty first line", "\r\nPCXp.exe\r\n", "A.TXT", ""},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    Put("VIQ_VIEW.DAT", c.bytes);
    EXPECT_EQ(file_manager::ReadListLines(std::string(kProgramDir) + "VIQ_VIEW.DAT"),
              test_model::DosLines(c.bytes));
    const file_manager::Opening opening = file_manager::Open(kProgramDir, c.file);
    ASSERT_EQ(opening.refusal, "");
    EXPECT_EQ(Shown(opening.command_line), Shown(c.command_line));
  }
}

TEST_F(ReaderTest, OpeningWithoutAListIsRefusedInOneLine) {
  EXPECT_EQ(file_manager::Open(kProgramDir, "A.PCX").refusal,
            "C:\\VIQ\\VIQ_VIEW.DAT: file not found");
  Put("VIQ_VIEW.DAT", Dos({"v.exe"}));
  InjectFault("read:1");
  EXPECT_EQ(file_manager::Open(kProgramDir, "A.PCX").refusal, "C:\\VIQ\\VIQ_VIEW.DAT: read error");
}

}  // namespace
}  // namespace reader_test
