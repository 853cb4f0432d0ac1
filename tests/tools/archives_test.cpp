// What extracting and creating an archive run, read from the extension table and
// VIQ_ARCH.DAT as the file manager pairs them: entry i of the table owns lines 3i-2 to 3i.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/reader_fixture.h"
#include "tools/file_manager_reader.h"

namespace reader_test {
namespace {

using file_manager::CreateForm;
using product_test::kProgramDir;

// The installer's groups for an archive directory C:\ARCHIVE\, whose name holds ARCH.
const std::string kDir = "C:\\ARCHIVE\\";
// Six groups of three lines: the extract command, the create command and an empty line. ARCH, DEST
// and FILE are the words replaced by names. The groups differ in which words they hold and in what
// order, and the last holds none of them.
const std::vector<std::string> kInstalled = {kDir + "arj.exe x -v ARCH DEST",
                                             kDir + "arj.exe a /r /e1 /jf ARCH !C:\\VIQ.DAT",
                                             "",
                                             kDir + "pkunzip.exe -d ARCH DEST",
                                             kDir + "pkzip.exe -r -P ARCH @C:\\VIQ.DAT",
                                             "",
                                             kDir + "pak.exe e ARCH DEST",
                                             kDir + "pak.exe a ARCH FILE",
                                             "",
                                             kDir + "zoo.exe x ARCH",
                                             kDir + "zoo.exe ahP ARCH FILE",
                                             "",
                                             "x.exe DEST ARCH",
                                             "y.exe a ARCH @c:\\viq.dat",
                                             "",
                                             "z.exe",
                                             "z.exe add",
                                             ""};
const std::string kTable = "ARJZIPPAKZOOC  LH ";

// Checks one extraction for each of the six entries, from the archive's extension through the line
// chosen to the finished command line.
TEST_F(ReaderTest, ExtractPutsInTheArchiveAndTheDestination) {
  Install(kTable, {"NOTHING"}, kInstalled);
  struct Case {
    std::string archive, destination;
    // Both count from 1, as the refusal messages do.
    size_t entry, line;
    std::string command_line;
    bool names_archive, names_destination;
  };
  const std::vector<Case> cases = {
      {"SRC.ARJ", "C:\\OUT", 1, 1, kDir + "arj.exe x -v SRC.ARJ C:\\OUT", true, true},
      {"back.zip", "c:\\out", 2, 4, kDir + "pkunzip.exe -d BACK.ZIP C:\\OUT", true, true},
      // A name put in is never searched again.
      {"DESTROY.PAK", "C:\\ARCH", 3, 7, kDir + "pak.exe e DESTROY.PAK C:\\ARCH", true, true},
      {"OLD.ZOO", "C:\\OUT", 4, 10, kDir + "zoo.exe x OLD.ZOO", true, false},
      // A one-letter extension, and the words in the other order.
      {"SRC.C", "D:\\", 5, 13, "x.exe D:\\ SRC.C", true, true},
      {"A.LH", "D:\\", 6, 16, "z.exe", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    const file_manager::Extraction extraction =
        file_manager::Extract(kProgramDir, c.archive, c.destination);
    // A refusal ends the whole test here, the remaining cases included.
    ASSERT_EQ(extraction.refusal, "");
    EXPECT_EQ(extraction.entry, c.entry);
    EXPECT_EQ(extraction.line, c.line);
    EXPECT_EQ(extraction.stored_command, kInstalled[c.line - 1]);
    EXPECT_EQ(extraction.command_line, c.command_line);
    // These two tell whether the stored command had a place for each name: zoo's takes the archive
    // but no destination, and z.exe takes neither.
    EXPECT_EQ(extraction.names_archive, c.names_archive);
    EXPECT_EQ(extraction.names_destination, c.names_destination);
  }
}

// The stored create command decides the form. One that names the list file behind ! or @ runs
// once, one with FILE runs once for each name, and one with neither runs once without the names.
TEST_F(ReaderTest, CreateWritesTheListFileOrRunsOncePerFile) {
  Install(kTable, {"NOTHING"}, kInstalled);
  // One name in small letters and one in a folder: the first must come back in capitals, the
  // second with its folder kept.
  const std::vector<std::string> names = {"a.txt", "SUB\\B.DOC"};
  const std::vector<std::string> capitals = {"A.TXT", "SUB\\B.DOC"};
  struct Case {
    std::string archive;
    size_t line;
    CreateForm form;
    std::vector<std::string> list_file_lines;
    std::vector<std::string> command_lines;
  };
  const std::vector<Case> cases = {
      {"NEW.ARJ",
       2,
       CreateForm::kListFile,
       capitals,
       {kDir + "arj.exe a /r /e1 /jf NEW.ARJ !C:\\VIQ.DAT"}},
      {"NEW.ZIP",
       5,
       CreateForm::kListFile,
       capitals,
       {kDir + "pkzip.exe -r -P NEW.ZIP @C:\\VIQ.DAT"}},
      {"NEW.PAK",
       8,
       CreateForm::kEachFile,
       {},
       {kDir + "pak.exe a NEW.PAK A.TXT", kDir + "pak.exe a NEW.PAK SUB\\B.DOC"}},
      {"FILE.ZOO",
       11,
       CreateForm::kEachFile,
       {},
       {kDir + "zoo.exe ahP FILE.ZOO A.TXT", kDir + "zoo.exe ahP FILE.ZOO SUB\\B.DOC"}},
      // DOS names are the same in any case, so is the list file's.
      {"NEW.C", 14, CreateForm::kListFile, capitals, {"y.exe a NEW.C @c:\\viq.dat"}},
      {"NEW.LH", 17, CreateForm::kArchiveOnly, {}, {"z.exe add"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    const file_manager::Creation creation = file_manager::Create(kProgramDir, c.archive, names);
    ASSERT_EQ(creation.refusal, "");
    EXPECT_EQ(creation.line, c.line);
    // The names come back in every form, even for NEW.LH, whose command has no place for them.
    EXPECT_EQ(creation.names, capitals);
    EXPECT_EQ(creation.form, c.form);
    EXPECT_EQ(creation.list_file_lines, c.list_file_lines);
    EXPECT_EQ(creation.command_lines, c.command_lines);
  }
}

// A table of twenty entries is read to its end, and its last entry still finds its own group.
TEST_F(ReaderTest, TwentyArchiversPairWithTheirGroups) {
  std::string table;
  std::vector<std::string> list;
  // The extensions run from A10 to A29, three characters each, so the table needs no filling. Each
  // archiver's commands carry its extension, which shows in the result whose group was taken.
  for (int i = 0; i < 20; ++i) {
    const std::string extension = "A" + std::to_string(10 + i);
    table += extension;
    list.insert(list.end(),
                {"x" + extension + ".exe ARCH DEST", "c" + extension + ".exe ARCH FILE", ""});
  }
  // Lines after the 20 groups belong to no archiver.
  list.insert(list.end(), {"stray.exe ARCH DEST", "stray.exe ARCH FILE", ""});
  Install(table, {"NOTHING"}, list);
  const file_manager::Extraction last = file_manager::Extract(kProgramDir, "Z.A29", "D:\\");
  ASSERT_EQ(last.refusal, "");
  EXPECT_EQ(last.entry, 20u);
  EXPECT_EQ(last.command_line, "xA29.exe Z.A29 D:\\");
  const file_manager::Creation first = file_manager::Create(kProgramDir, "Z.A10", {"F"});
  ASSERT_EQ(first.refusal, "");
  EXPECT_EQ(first.command_lines, std::vector<std::string>{"cA10.exe Z.A10 F"});
}

// Two kinds of refusal: the extension is not found in the table, or it is found but its command is
// empty or past the end of the list.
TEST_F(ReaderTest, NamesThatAreNoArchiveOrHaveNoCommandsAreRefused) {
  struct Case {
    const char* name;
    std::string table;
    std::vector<std::string> list;
    std::string archive;
    std::string extract_refusal;
  };
  const std::vector<std::string> two = {"a.exe ARCH", "a.exe ARCH FILE", "", "b.exe ARCH"};
  const std::vector<Case> cases = {
      {"extension not in the table", "ARJZIP", two, "A.TXT",
       "A.TXT: not an archive (extension TXT is not in the extension table)"},
      {"no extension", "ARJZIP", two, "README",
       "README: not an archive (a name without extension is not in the extension table)"},
      // Entries after the first slot that begins with '~' are not in the table.
      {"an entry past the end of the table", "ARJ~~~ZIP", two, "A.ZIP",
       "A.ZIP: not an archive (extension ZIP is not in the extension table)"},
      {"an empty table", "", two, "A.ARJ",
       "A.ARJ: not an archive (extension ARJ is not in the extension table)"},
      // The table names an archiver whose group the list lacks.
      {"group missing", "ARJZIPLZH", two, "A.LZH",
       "C:\\VIQ\\VIQ_ARCH.DAT holds no extract command for LZH (entry 3 of the extension "
       "table, line 7)"},
      {"empty extract line",
       "ARJZIPLZH",
       {"a", "b", "", "", "d", ""},
       "A.ZIP",
       "C:\\VIQ\\VIQ_ARCH.DAT holds no extract command for ZIP (entry 2 of the extension "
       "table, line 4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case puts in its own table and list before it asks.
    Install(c.table, {"NOTHING"}, c.list);
    EXPECT_EQ(file_manager::Extract(kProgramDir, c.archive, "D:\\").refusal, c.extract_refusal);
  }
  // The create command of the second group is missing: line 5 is past the end.
  Install("ARJZIP", {"NOTHING"}, two);
  // ZIP has an extract command in this list, so the refusal concerns the create command alone.
  EXPECT_EQ(file_manager::Create(kProgramDir, "A.ZIP", {"F"}).refusal,
            "C:\\VIQ\\VIQ_ARCH.DAT holds no create command for ZIP (entry 2 of the extension "
            "table, line 5)");
  // No list at all.
  std::filesystem::remove(HostPath("VIQ_ARCH.DAT"));
  // The table still holds ARJ, so the archive is recognised and the refusal names the list that is
  // gone.
  EXPECT_EQ(file_manager::Extract(kProgramDir, "A.ARJ", "D:\\").refusal,
            "C:\\VIQ\\VIQ_ARCH.DAT: file not found");
}

}  // namespace
}  // namespace reader_test
