#include "product/association_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/product/dos_drive.h"

namespace {

using product_test::DosText;
using product_test::kProgramDir;
using product_test::StopNumber;

// Strings rather than characters, so that + joins them to literals; a character added to a literal
// would move its pointer instead.
const std::string F(1, product::FileMarker);
const std::string W(1, product::WaitMarker);

// Shows marker bytes readably in failure messages.
std::string Shown(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == product::FileMarker)
      shown += "<F>";
    else if (c == product::WaitMarker)
      shown += "<W>";
    else
      shown += c;
  }
  return shown;
}

// One command as the user types it and the text expected in the list, markers included.
struct EncodeCase {
  std::string typed;
  std::string stored;
};

// A traced case: in "display.exe FILE /a WAIT /r" the text from WAIT on is dropped, FILE gives way
// to its marker, and the wait marker goes directly in front of that one, which leaves the two
// markers and " /a ". Without FILE the wait marker stands where WAIT stood. The words are also
// found inside longer ones, as in /PROFILES and /WAITING.
TEST(EncodeCommand, StoresTypedCommandsWithTheirMarkers) {
  // Has no blank, so no keyword search takes part and the case shows the cut alone.
  const std::string long_bare(300, 'x');
  const std::vector<EncodeCase> cases = {
      // The help text's examples.
      {"c:\\utils\\display.exe", "c:\\utils\\display.exe"},
      {"c:\\utils\\display.exe /a /r", "c:\\utils\\display.exe /a /r"},
      {"c:\\utils\\display.exe FILE /a /r", "c:\\utils\\display.exe " + F + " /a /r"},
      {"c:\\arc\\pkunzip.exe -v WAIT", "c:\\arc\\pkunzip.exe -v " + W},
      {"c:\\utils\\display.exe FILE /a WAIT /r", "c:\\utils\\display.exe " + W + F + " /a "},
      // Small letters are no keyword.
      {"c:\\utils\\display.exe /a file", "c:\\utils\\display.exe /a file"},
      {"x.exe Wait fiLE", "x.exe Wait fiLE"},
      // Without a blank nothing is looked for, not even in a path that holds the words.
      {"c:\\FILE\\WAIT.exe", "c:\\FILE\\WAIT.exe"},
      // Only the parameters are searched.
      {"c:\\WAIT\\x.exe /a", "c:\\WAIT\\x.exe /a"},
      {"c:\\FILE\\x.exe FILE", "c:\\FILE\\x.exe " + F},
      // WAIT drops itself and everything after it; the blank before it stays.
      {"x.exe /x WAIT /y", "x.exe /x " + W},
      {"x.exe /WAITING", "x.exe /" + W},
      // Only the first FILE is a marker.
      {"x.exe FILE FILE", "x.exe " + F + " FILE"},
      {"x.exe /PROFILES", "x.exe /PRO" + F + "S"},
      // WAIT before FILE stays as text ahead of the two markers.
      {"x.exe WAIT FILE", "x.exe WAIT " + W + F},
      {"x.exe WAIT FILE /z", "x.exe WAIT " + W + F},
      {"x.exe FILEWAIT", "x.exe " + W + F},
      {"x.exe FILE WAIT", "x.exe " + W + F + " "},
      // Blanks are kept as typed.
      {"x.exe ", "x.exe "},
      {"x.exe  FILE", "x.exe  " + F},
      {" FILE", " " + F},
      {"", ""},
      // The typed text holds at most 255 characters.
      {long_bare, long_bare.substr(0, 255)},
  };
  for (const EncodeCase& c : cases) {
    const std::string stored = product::EncodeCommand(c.typed);
    EXPECT_EQ(stored, c.stored) << "typed \"" << Shown(c.typed) << "\": expected \""
                                << Shown(c.stored) << "\", got \"" << Shown(stored) << "\"";
  }
}

// The characters ` and { stand directly before 'a' and after 'z' in ASCII, so they catch a range
// that is one too wide at either end. The byte 0x84 shows that letters outside ASCII stay as they
// are. Longer input is cut to three characters and shorter input filled with blanks, down to three
// blanks for none.
TEST(ExtensionField, CapitalsForSmallLettersOnlyAndBlankFill) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"c", "C  "},  {"lh", "LH "},  {"pcx", "PCX"},      {"PcX", "PCX"},  {"az", "AZ "},
      {"`{", "`{ "}, {"1$_", "1$_"}, {"\x84x", "\x84X "}, {"abcd", "ABC"}, {"", "   "},
  };
  for (const auto& [typed, field] : cases) {
    EXPECT_EQ(product::ExtensionField(typed), field)
        << "extension \"" << typed << "\": expected \"" << field << "\", got \""
        << product::ExtensionField(typed) << "\"";
  }
}

TEST(AssociationLine, ExtensionFieldThenStoredCommandCutTo255) {
  EXPECT_EQ(product::AssociationLine("c", "c:\\cc.exe"), "C  c:\\cc.exe");
  // The field takes 3 of the 255 characters, which leaves 252 of the 300 typed.
  const std::string line = product::AssociationLine("pcx", std::string(300, 'y'));
  EXPECT_EQ(line, "PCX" + std::string(252, 'y')) << "expected 255 characters, got " << line.size();
}

TEST(FourDosViewer, ListCommandWithOrWithoutTheWait) {
  EXPECT_EQ(product::FourDosViewer("C:\\4DOS\\4DOS.COM", false), "C:\\4DOS\\4DOS.COM /C LIST");
  EXPECT_EQ(product::FourDosViewer("C:\\4DOS\\4DOS.COM", true), "C:\\4DOS\\4DOS.COM /C LIST " + W);
  // 250 characters, 8 for " /C LIST", a blank and the marker make 260, so the text has to be cut
  // by 5.
  EXPECT_EQ(product::FourDosViewer(std::string(250, 'c'), true).size(), 255u);
}

// The first three characters are the extension with its blanks, and the program starts at the
// fourth. "LH  x" therefore has a program of one blank, since the first blank ends it and is
// included. "AB" is shorter than the field and must give an empty program instead of reading past
// the end.
TEST(ListRow, ShowsExtensionAndProgramUpToAndIncludingFirstBlank) {
  struct Row {
    std::string line, extension, program;
  };
  const std::vector<Row> rows = {
      {"PCXc:\\utils\\display.exe " + F + " /a /r", "PCX", "c:\\utils\\display.exe "},
      {"ZIPc:\\arc\\pkunzip.exe -v " + W, "ZIP", "c:\\arc\\pkunzip.exe "},
      {"C  c:\\cc.exe", "C  ", "c:\\cc.exe"},
      {"LH  x", "LH ", " "},
      {"AB", "AB", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(product::DisplayedExtension(row.line), row.extension)
        << "line \"" << Shown(row.line) << "\": expected extension \"" << row.extension
        << "\", got \"" << product::DisplayedExtension(row.line) << "\"";
    EXPECT_EQ(product::DisplayedProgram(row.line), row.program)
        << "line \"" << Shown(row.line) << "\": expected program \"" << row.program << "\", got \""
        << product::DisplayedProgram(row.line) << "\"";
  }
}

// Takes a bare command without an extension field and, unlike DisplayedProgram, leaves the blank
// out.
TEST(ProgramPart, TextBeforeTheFirstBlank) {
  EXPECT_EQ(product::ProgramPart("c:\\utils\\display.exe FILE /a"), "c:\\utils\\display.exe");
  // A directory with a full stop in its name stays whole.
  EXPECT_EQ(product::ProgramPart("c:\\arc.dir\\arj.exe x ARCH DEST"), "c:\\arc.dir\\arj.exe");
  EXPECT_EQ(product::ProgramPart("c:\\a.exe"), "c:\\a.exe");
  EXPECT_EQ(product::ProgramPart(" x"), "");
}

// Gives the file tests a suite of their own; the drive starts without a list, so each test puts
// the one it needs.
class AssociationListFile : public product_test::DosDrive {};

TEST_F(AssociationListFile, AppendLeavesEarlierLinesAndCutsTo255) {
  const std::string before = DosText({"NOTHING", "ZIPc:\\arc\\pkunzip.exe -v " + W});
  Put("VIQ_VIEW.DAT", before);
  product::AppendLine(kProgramDir, "PCXc:\\utils\\display.exe " + F + " /a /r");
  // 303 characters with the extension; the cut to 255 leaves 252 of the 'e'.
  product::AppendLine(kProgramDir, "TXT" + std::string(300, 'e'));
  const std::string expected = before + DosText({"PCXc:\\utils\\display.exe " + F + " /a /r",
                                                 "TXT" + std::string(252, 'e')});
  EXPECT_EQ(Get("VIQ_VIEW.DAT"), expected)
      << "expected \"" << Shown(expected) << "\", got \"" << Shown(Get("VIQ_VIEW.DAT")) << "\"";
}

// A typed Ctrl-J or Ctrl-Z would split the line or end the file for every reader.
TEST_F(AssociationListFile, LineEndsAndCtrlZCannotStandInsideALine) {
  Put("VIQ_VIEW.DAT", DosText({"NOTHING", "ZIPz.exe"}));
  // The Ctrl-Z, the line feed and the carriage return drop out and the text closes up around them,
  // giving "TXTa.exe /x".
  product::AppendLine(kProgramDir, "TXTa\x1A.exe \n/x\r");
  product::ReplaceLineOne(kProgramDir, "v\x1A.exe");
  const std::string expected = DosText({"v.exe", "ZIPz.exe", "TXTa.exe /x"});
  EXPECT_EQ(Get("VIQ_VIEW.DAT"), expected)
      << "expected \"" << Shown(expected) << "\", got \"" << Shown(Get("VIQ_VIEW.DAT")) << "\"";
}

TEST_F(AssociationListFile, AppendToAMissingListIsARunTimeError) {
  // 2 is the DOS number for a file that was not found.
  EXPECT_EQ(StopNumber([] { product::AppendLine(kProgramDir, "PCXx.exe"); }), 2);
  EXPECT_FALSE(Exists("VIQ_VIEW.DAT")) << "expected no list made by an append";
}

struct RewriteCase {
  const char* what;
  std::string before;
  std::string after;
};

// The other lines keep their text and order but not their exact bytes: LF or CR alone comes out as
// CR LF, a last line without an end gets one, a Ctrl-Z end mark is not copied, and a line of 300
// characters is cut to 255. Empty lines have to survive, because a line's number is what
// DeleteLine goes by.
TEST_F(AssociationListFile, ReplaceLineOneKeepsEveryOtherLine) {
  const std::string long_line = "TXT" + std::string(297, 'L');
  const std::vector<RewriteCase> cases = {
      {"three lines", DosText({"c:\\old.exe", "PCXa.exe", "ZIPb.exe " + W}),
       DosText({"NOTHING", "PCXa.exe", "ZIPb.exe " + W})},
      {"an empty file reads as an empty default", "", DosText({"NOTHING"})},
      {"only line 1", DosText({"c:\\old.exe"}), DosText({"NOTHING"})},
      {"no line end at the end", "c:\\old.exe\r\nPCXa.exe", DosText({"NOTHING", "PCXa.exe"})},
      {"LF and CR line ends", "old\nPCXa.exe\rZIPb.exe\n",
       DosText({"NOTHING", "PCXa.exe", "ZIPb.exe"})},
      {"empty lines in between", DosText({"old", "", "PCXa.exe", ""}),
       DosText({"NOTHING", "", "PCXa.exe", ""})},
      {"a line over 255 characters", DosText({"old", long_line}),
       DosText({"NOTHING", long_line.substr(0, 255)})},
      {"a Ctrl-Z end mark", "old\r\nPCXa.exe\r\n\x1A", DosText({"NOTHING", "PCXa.exe"})},
  };
  for (const RewriteCase& c : cases) {
    Put("VIQ_VIEW.DAT", c.before);
    product::ReplaceLineOne(kProgramDir, product::kNoViewer);
    EXPECT_EQ(Get("VIQ_VIEW.DAT"), c.after)
        << c.what << ": expected \"" << c.after << "\", got \"" << Get("VIQ_VIEW.DAT") << "\"";
    EXPECT_FALSE(Exists("VIQ.TMP")) << c.what << ": expected VIQ.TMP gone, got it left behind";
  }
}

TEST_F(AssociationListFile, ReplaceLineOneWritesMarkersAsTheyAre) {
  Put("VIQ_VIEW.DAT", DosText({"NOTHING", "PCXa.exe"}));
  product::ReplaceLineOne(kProgramDir, product::FourDosViewer("C:\\4DOS\\4DOS.COM", true));
  // The marker is spelled out as the byte 0xD0 here, so the test also fails if WaitMarker itself
  // changes; lists already on disk hold that byte.
  EXPECT_EQ(Get("VIQ_VIEW.DAT"), DosText({"C:\\4DOS\\4DOS.COM /C LIST \xD0", "PCXa.exe"}));
  // Works on the file the first replacement left, so PCXa.exe has to survive two rewrites.
  product::ReplaceLineOne(kProgramDir, std::string(300, 'v'));
  EXPECT_EQ(Get("VIQ_VIEW.DAT"), DosText({std::string(255, 'v'), "PCXa.exe"}));
}

TEST_F(AssociationListFile, DeleteLineLeavesOutOnlyThatLine) {
  const std::string list = DosText({"NOTHING", "ARJa.exe", "ZIPb.exe", "LZHc.exe"});
  const std::vector<std::pair<size_t, std::string>> cases = {
      {2, DosText({"NOTHING", "ZIPb.exe", "LZHc.exe"})},
      {3, DosText({"NOTHING", "ARJa.exe", "LZHc.exe"})},
      {4, DosText({"NOTHING", "ARJa.exe", "ZIPb.exe"})},
      {6, list},  // no such line: nothing left out, nothing added
  };
  for (const auto& [k, after] : cases) {
    Put("VIQ_VIEW.DAT", list);
    product::DeleteLine(kProgramDir, k);
    EXPECT_EQ(Get("VIQ_VIEW.DAT"), after)
        << "line " << k << ": expected \"" << after << "\", got \"" << Get("VIQ_VIEW.DAT") << "\"";
    EXPECT_FALSE(Exists("VIQ.TMP")) << "line " << k << ": expected VIQ.TMP gone";
  }
}

TEST_F(AssociationListFile, AStaleScratchFileIsReplaced) {
  // Longer than the new list on purpose: if the old bytes were overwritten without being cut off,
  // the rest of them would end up in VIQ_VIEW.DAT.
  Put("VIQ.TMP", std::string(1000, 'S'));
  Put("VIQ_VIEW.DAT", DosText({"NOTHING", "ARJa.exe", "ZIPb.exe"}));
  product::DeleteLine(kProgramDir, 2);
  EXPECT_EQ(Get("VIQ_VIEW.DAT"), DosText({"NOTHING", "ZIPb.exe"}));
  EXPECT_FALSE(Exists("VIQ.TMP"));
}

// A missing list stops the rewrite and is not made anew, unlike VIQ_ARCH.DAT, which the archiver
// operations create.
TEST_F(AssociationListFile, RewriteOfAMissingListIsARunTimeError) {
  EXPECT_EQ(StopNumber([] { product::DeleteLine(kProgramDir, 2); }), 2);
  EXPECT_FALSE(Exists("VIQ_VIEW.DAT"));
}

}  // namespace
