#include "product/archiver_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "product/association_list.h"
#include "product/slot_images.h"
#include "tests/product/dos_drive.h"

namespace {

using product_test::DosText;
using product_test::kProgramDir;
using product_test::StopNumber;

// The unused rest of a table: two entries of three bytes leave 60 - 2 * 3 = 54 tildes.
std::string Tildes(size_t count) {
  return std::string(count, '~');
}

// The entry's name is part of both commands, so a group that ends up beside the wrong entry shows
// in the comparison.
std::string ExtractOf(const std::string& entry) {
  return "c:\\arc\\" + entry + ".exe x ARCH DEST";
}
std::string CreateOf(const std::string& entry) {
  return "c:\\arc\\" + entry + ".exe a ARCH @C:\\VIQ.DAT";
}

// VIQ_ARCH.DAT as it must stand for the entries, in table order.
std::string GroupsOf(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) {
    text += DosText({ExtractOf(entry), CreateOf(entry), ""});
  }
  return text;
}

// Used for failure messages; the comma after each entry keeps blanks at the end of a short one
// visible.
std::string Joined(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) text += entry + ",";
  return text;
}

// VIQ.PRG stand-in with the table right after the "~~" pair.
class ArchiverList : public product_test::DosDrive {
 protected:
  // Offset of the table's first byte in Image: 500 bytes of 'P' and the two tildes before it.
  static constexpr uint32_t kMarker = 502;

  // The bytes on both sides of the table are there so that comparing the whole file finds a write
  // that strays out of the 60 bytes.
  std::string Image(const std::string& table) const {
    return std::string(500, 'P') + "~~" + table + "GAP!" + std::string(42, '%') +
           std::string(100, 'Q');
  }
  void PutTable(const std::string& table) { Put("VIQ.PRG", Image(table)); }
  product::ExtensionTable Table() const {
    return product::ReadExtensionTable(std::string(kProgramDir) + "VIQ.PRG", kMarker);
  }
  // Reads VIQ.PRG again instead of looking at the table object an operation worked on, so it shows
  // what reached the file.
  std::string TableBytes() const {
    const product::ExtensionTable table = Table();
    return std::string(table.bytes.begin(), table.bytes.end());
  }

  // The editor reads the table afresh before each operation, and so do these.
  void Add(const std::string& extension) {
    product::ExtensionTable table = Table();
    product::AddArchiver(kProgramDir, kMarker, table, extension, ExtractOf(extension),
                         CreateOf(extension));
  }
  void Delete(size_t r) {
    product::ExtensionTable table = Table();
    product::DeleteArchiver(kProgramDir, kMarker, table, r);
  }
};

// Entry i and lines 3i-2 to 3i describe one archiver before and after every operation,
// from tables of 0, 1, 3 and 20 entries; with 20 the add is refused without a write.
TEST_F(ArchiverList, PairingOfEntriesAndLineGroupsIsKept) {
  enum class Step { Add, DeleteFirst, DeleteMiddle, DeleteLast };
  // From 0 entries the sizes run 1, 0, 0, 1, 2, 1, 0, 1, so the third step deletes from an empty
  // table. From 20 they run 20, 19, 18, 19, 20, 19, 18, 19: the first add is refused, and the
  // later ones find room again.
  const std::vector<Step> steps = {Step::Add, Step::DeleteLast,   Step::DeleteFirst, Step::Add,
                                   Step::Add, Step::DeleteMiddle, Step::DeleteFirst, Step::Add};
  for (size_t start : {0u, 1u, 3u, 20u}) {
    std::vector<std::string> model;  // the entries as typed, in table order
    std::string table;
    for (size_t i = 0; i < start; ++i) {
      // X00 to X19: three characters and already capitals, so the stored field equals the name in
      // the model.
      model.push_back("X" + std::string(i < 10 ? "0" : "") + std::to_string(i));
      table += model.back();
    }
    PutTable(product::ExtensionTableImage(table));
    if (start == 0) {
      // The rounds share one directory, so the list left by the round before has to go.
      std::filesystem::remove(HostPath("VIQ_ARCH.DAT"));  // an install without archivers
    } else {
      Put("VIQ_ARCH.DAT", GroupsOf(model));
    }
    int added = 0;
    for (Step step : steps) {
      const size_t n = model.size();
      std::string did;
      if (step == Step::Add) {
        const std::string typed = "n" + std::to_string(++added);  // stored as capitals
        Add(typed);
        did = "add " + typed;
        // Mirrors the refusal: with the slots used up the model stays as it is, and both files are
        // then expected unchanged.
        if (n < product::kExtensionSlots) model.push_back(typed);
      } else {
        // n is unsigned, so n - 1 would wrap round to a huge index when the table is empty.
        const size_t last = n == 0 ? 0 : n - 1;
        // The middle is n / 2 counted from 0: of 3 entries it is the second, of 2 entries the
        // last.
        const size_t r = step == Step::DeleteFirst ? 0 : step == Step::DeleteLast ? last : n / 2;
        Delete(r);
        did = "delete " + std::to_string(r);
        // Delete has been called for an empty table as well; the model has nothing to erase then,
        // and the files must show no change.
        if (n > 0) model.erase(model.begin() + static_cast<long>(r));
      }
      std::vector<std::string> listed_expected;
      // The model keeps names as typed because the commands contain them that way, while the table
      // holds the field: "n1" is listed as "N1 ".
      for (const std::string& entry : model)
        listed_expected.push_back(product::ExtensionField(entry));
      const std::vector<std::string> listed = product::ListExtensions(Table());
      const std::string where = "start " + std::to_string(start) + ", " + did;
      EXPECT_EQ(listed, listed_expected)
          << where << ": expected table " << Joined(listed_expected) << ", got " << Joined(listed);
      // With no entries left, a missing list and an empty one are both accepted.
      if (model.empty() && !Exists("VIQ_ARCH.DAT")) continue;
      EXPECT_EQ(Get("VIQ_ARCH.DAT"), GroupsOf(model))
          << where << ": expected the line groups of " << Joined(model) << ", got \""
          << Get("VIQ_ARCH.DAT") << "\"";
      EXPECT_FALSE(Exists("VIQ.TMP")) << where << ": expected VIQ.TMP gone";
    }
  }
}

TEST_F(ArchiverList, FirstAddersMakeTheListWhenItIsMissing) {
  PutTable(Tildes(60));
  // Nothing has put VIQ_ARCH.DAT on the fresh drive, so this add has to make it and the next one
  // has to extend it.
  Add("arj");
  Add("zip");
  EXPECT_EQ(TableBytes(), "ARJZIP" + Tildes(54));
  EXPECT_EQ(Get("VIQ_ARCH.DAT"), DosText({ExtractOf("arj"), CreateOf("arj"), "", ExtractOf("zip"),
                                          CreateOf("zip"), ""}));
}

// A table whose lines are missing (an installation without an archive directory keeps
// the distribution's table but writes no VIQ_ARCH.DAT) keeps its pairing when changed.
TEST_F(ArchiverList, MissingOrShortListStaysPairedWithTheTable) {
  PutTable("ARJZIP" + Tildes(54));
  // One of two entries goes and there are no lines to copy, so the remaining entry gets three
  // empty ones.
  Delete(0);
  EXPECT_EQ(TableBytes(), "ZIP" + Tildes(57));
  EXPECT_EQ(Get("VIQ_ARCH.DAT"), DosText({"", "", ""})) << "expected ZIP's group, empty";

  PutTable("ARJZIP" + Tildes(54));
  // Two entries call for 6 lines and the file has 1, so 5 empty ones have to be filled in before
  // the new group. Without them LZH's commands would stand beside ZIP.
  Put("VIQ_ARCH.DAT", DosText({ExtractOf("arj")}));  // shorter than its two groups
  Add("lzh");
  EXPECT_EQ(Get("VIQ_ARCH.DAT"),
            DosText({ExtractOf("arj"), "", "", "", "", ""}) + GroupsOf({"lzh"}))
      << "expected the new group at lines 7 to 9, beside entry 3";
}

TEST_F(ArchiverList, AddStoresShortExtensionsBlankFilledAndCommandsAsTyped) {
  PutTable("ARJ" + Tildes(57));
  Put("VIQ_ARCH.DAT", GroupsOf({"arj"}));
  product::ExtensionTable table = Table();
  // Called directly because the fixture's Add makes its own commands; here the words FILE and WAIT
  // must reach the list unchanged.
  product::AddArchiver(kProgramDir, kMarker, table, "lh", "c:\\a\\lha.exe x ARCH DEST",
                       "c:\\a\\lha.exe a ARCH FILE WAIT");
  EXPECT_EQ(TableBytes(), "ARJLH " + Tildes(54));
  EXPECT_EQ(Get("VIQ_ARCH.DAT"),
            GroupsOf({"arj"}) +
                DosText({"c:\\a\\lha.exe x ARCH DEST", "c:\\a\\lha.exe a ARCH FILE WAIT", ""}))
      << "expected no marker made in an archiver command";
}

TEST_F(ArchiverList, DeleteKeepsTheOtherGroupsInOrder) {
  struct Case {
    const char* what;
    std::string file;
    size_t r;
    std::string table_after, file_after;
  };
  const std::vector<Case> cases = {
      {"first entry", DosText({"1", "2", "", "4", "5", "", "7", "8", ""}), 0, "ZIPLZH" + Tildes(54),
       DosText({"4", "5", "", "7", "8", ""})},
      {"last entry", DosText({"1", "2", "", "4", "5", "", "7", "8", ""}), 2, "ARJZIP" + Tildes(54),
       DosText({"1", "2", "", "4", "5", ""})},
      {"fewer than 3n lines: the missing ones come out empty", DosText({"1", "2", "", "4", "5"}), 0,
       "ZIPLZH" + Tildes(54), DosText({"4", "5", "", "", "", ""})},
      {"more than 3n lines: the extra ones are dropped",
       DosText({"1", "2", "", "4", "5", "", "7", "8", "", "extra", "more"}), 1,
       "ARJLZH" + Tildes(54), DosText({"1", "2", "", "7", "8", ""})},
      {"lines over 255 come out cut",
       DosText({std::string(300, 'a'), "2", "", "4", "5", "", "7", "8", ""}), 2,
       "ARJZIP" + Tildes(54), DosText({std::string(255, 'a'), "2", "", "4", "5", ""})},
  };
  for (const Case& c : cases) {
    // Both files are put back for each case, since the delete before changed them.
    PutTable("ARJZIPLZH" + Tildes(51));
    Put("VIQ_ARCH.DAT", c.file);
    Delete(c.r);
    EXPECT_EQ(TableBytes(), c.table_after)
        << c.what << ": expected table \"" << c.table_after << "\", got \"" << TableBytes() << "\"";
    EXPECT_EQ(Get("VIQ_ARCH.DAT"), c.file_after)
        << c.what << ": expected \"" << c.file_after << "\", got \"" << Get("VIQ_ARCH.DAT") << "\"";
    EXPECT_FALSE(Exists("VIQ.TMP")) << c.what << ": expected VIQ.TMP gone";
  }
  // The last case deleted entry 2, so ARJ and ZIP are what the table still holds.
  EXPECT_EQ(Get("VIQ.PRG"), Image("ARJZIP" + Tildes(54))) << "expected only the table changed";
}

// Deleting from an empty table and adding to a full one touch no file at all: any file
// operation would meet the injected fault.
TEST_F(ArchiverList, NothingToDeleteAndNoRoomToAddWriteNothing) {
  struct Case {
    const char* what;
    std::string table;
    std::function<void(product::ExtensionTable&)> operation;
  };
  std::string twenty;
  // E10 to E29 fill the 60 bytes, so the table has no tilde to end it.
  for (int i = 10; i < 30; ++i) twenty += "E" + std::to_string(i);
  const std::vector<Case> cases = {
      {"delete from an empty table", Tildes(60),
       [](product::ExtensionTable& t) { product::DeleteArchiver(kProgramDir, kMarker, t, 0); }},
      {"delete past the last entry", "ARJ" + Tildes(57),
       [](product::ExtensionTable& t) { product::DeleteArchiver(kProgramDir, kMarker, t, 1); }},
      {"add to a full table", twenty,
       [](product::ExtensionTable& t) {
         product::AddArchiver(kProgramDir, kMarker, t, "new", "c:\\n.exe x ARCH",
                              "c:\\n.exe a ARCH FILE");
       }},
  };
  for (const Case& c : cases) {
    PutTable(c.table);
    Put("VIQ_ARCH.DAT", DosText({"1", "2", ""}));
    // Read before the fault is armed: this read opens VIQ.PRG too and would meet it.
    product::ExtensionTable table = Table();
    InjectFault("open:1,create:1,write:1,read:1,seek:1,rename:1");
    EXPECT_EQ(StopNumber([&] { c.operation(table); }), 0)
        << c.what << ": expected no file operation";
    ClearFault();
    EXPECT_EQ(Get("VIQ.PRG"), Image(c.table)) << c.what;
    EXPECT_EQ(Get("VIQ_ARCH.DAT"), DosText({"1", "2", ""})) << c.what;
    EXPECT_FALSE(Exists("VIQ.TMP")) << c.what;
  }
}

// The table is written first: a failure in the list step leaves the table already changed
// and the list whole as it was; a failed rename leaves the new list in VIQ.TMP.
TEST_F(ArchiverList, TableFirstThenListWhateverFails) {
  const std::string groups = GroupsOf({"arj", "zip"});

  PutTable("ARJZIP" + Tildes(54));
  Put("VIQ_ARCH.DAT", groups);
  {
    // Reading the table opens VIQ.PRG as well. Arming the fault afterwards restarts the counting,
    // so open 1 is the first open made by AddArchiver itself.
    product::ExtensionTable table = Table();
    InjectFault("open:1");  // opening VIQ.PRG for the table
    EXPECT_EQ(
        StopNumber([&] { product::AddArchiver(kProgramDir, kMarker, table, "lzh", "x", "y"); }), 2);
    // The checks below read VIQ.PRG through the DOS layer, so the fault has to be gone by then.
    ClearFault();
    EXPECT_EQ(TableBytes(), "ARJZIP" + Tildes(54)) << "expected nothing written";
    EXPECT_EQ(Get("VIQ_ARCH.DAT"), groups);
  }
  {
    // The failed add above wrote nothing, so this block starts from the same two entries without a
    // new table.
    product::ExtensionTable table = Table();
    InjectFault("open:2");  // opening VIQ_ARCH.DAT to copy its groups
    EXPECT_EQ(
        StopNumber([&] { product::AddArchiver(kProgramDir, kMarker, table, "lzh", "x", "y"); }), 2);
    ClearFault();
    EXPECT_EQ(TableBytes(), "ARJZIPLZH" + Tildes(51)) << "expected the table written first";
    EXPECT_EQ(Get("VIQ_ARCH.DAT"), groups);
  }
  // The add above left LZH in the table but not in the list; putting the table back makes the two
  // agree again.
  PutTable("ARJZIP" + Tildes(54));
  {
    // The second of the three new lines fails: no group of one line is left behind.
    product::ExtensionTable table = Table();
    InjectFault("write:9");  // the table, six copied lines, the extract command, then this
    EXPECT_EQ(
        StopNumber([&] { product::AddArchiver(kProgramDir, kMarker, table, "lzh", "x", "y"); }),
        101);
    ClearFault();
    EXPECT_EQ(Get("VIQ_ARCH.DAT"), groups) << "expected the list whole as it was";
  }
  PutTable("ARJZIP" + Tildes(54));
  {
    product::ExtensionTable table = Table();
    // The rename is the last step, so the shortened table and the finished VIQ.TMP are both on the
    // drive when it fails, and the old list still has its name.
    InjectFault("rename:1");
    EXPECT_EQ(StopNumber([&] { product::DeleteArchiver(kProgramDir, kMarker, table, 0); }), 5);
    ClearFault();
    EXPECT_EQ(TableBytes(), "ZIP" + Tildes(57)) << "expected the table written first";
    EXPECT_EQ(Get("VIQ_ARCH.DAT"), groups) << "expected the list whole as it was";
    EXPECT_EQ(Get("VIQ.TMP"), GroupsOf({"zip"})) << "expected the new list in VIQ.TMP";
  }
}

}  // namespace
