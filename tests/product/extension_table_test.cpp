#include "product/extension_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/product/dos_drive.h"

namespace {

using product_test::kProgramDir;
using product_test::StopNumber;

// As a string the table can be compared and printed whole, tildes and blanks included.
std::string Bytes(const product::ExtensionTable& table) {
  return std::string(table.bytes.begin(), table.bytes.end());
}

product::ExtensionTable TableOf(const std::string& bytes) {
  product::ExtensionTable table;
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
  // that has to return a table. The test goes on after a wrong length, so the copy below is
  // limited to the bytes there are.
  EXPECT_EQ(bytes.size(), 60u) << "test table: expected 60 bytes, got " << bytes.size();
  std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), 60), table.bytes.begin());
  return table;
}

std::string Tildes(size_t count) {
  return std::string(count, '~');
}

// Twenty entries E01 .. E20.
std::string TwentyEntries() {
  std::string bytes;
  // The zero before a single digit keeps each entry at three characters, so twenty of them fill
  // the 60 bytes exactly.
  for (int i = 1; i <= 20; ++i) bytes += (i < 10 ? "E0" : "E") + std::to_string(i);
  return bytes;
}

// Slots start at bytes 0, 3, 6 and so on, and a slot's first byte alone decides. In "ARJ~QQLZH"
// the second slot begins with '~', so LZH in the third is not reached, while the '~' in "A~B" is
// an ordinary character.
TEST(ExtensionTableListing, EndsAtTheFirstSlotBeginningWithTildeOrAfterSlot20) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> listed;
  };
  std::vector<std::string> twenty;
  for (int i = 1; i <= 20; ++i) twenty.push_back((i < 10 ? "E0" : "E") + std::to_string(i));
  const std::vector<Case> cases = {
      {"ARJZIP", "ARJZIP" + Tildes(54), {"ARJ", "ZIP"}},
      {"first byte '~'", Tildes(60), {}},
      {"first byte '~', letters after it", "~RJZIP" + Tildes(54), {}},
      {"'~' inside an entry does not end it", "A~BZIP" + Tildes(54), {"A~B", "ZIP"}},
      {"bytes after the end are not entries", "ARJ~QQLZH" + Tildes(51), {"ARJ"}},
      {"short entries keep their blanks", "C  LH " + Tildes(54), {"C  ", "LH "}},
      {"twenty entries", TwentyEntries(), twenty},
  };
  for (const Case& c : cases) {
    const product::ExtensionTable table = TableOf(c.bytes);
    EXPECT_EQ(product::ListExtensions(table), c.listed) << c.what;
    // The count has to agree with the listing, since adding and moving up take their slot from the
    // number of entries.
    EXPECT_EQ(product::EntryCount(table), c.listed.size())
        << c.what << ": expected " << c.listed.size() << " entries, got "
        << product::EntryCount(table);
  }
}

TEST(ExtensionTableAdd, GoesIntoSlotNPlus1AsThreeCapitals) {
  struct Case {
    std::string before, extension, after;
  };
  // With n entries the new one starts at byte 3n. The case with 57 bytes has 19 entries, so "end"
  // goes into bytes 57 to 59, the last free slot.
  const std::vector<Case> cases = {
      {Tildes(60), "lh", "LH " + Tildes(57)},
      {Tildes(60), "c", "C  " + Tildes(57)},
      {"ARJ" + Tildes(57), "zip", "ARJZIP" + Tildes(54)},
      {"ARJZIPLZH" + Tildes(51), "Zo", "ARJZIPLZHZO " + Tildes(48)},
      {TwentyEntries().substr(0, 57) + Tildes(3), "end", TwentyEntries().substr(0, 57) + "END"},
      // A full table has no free slot and stays as it is.
      {TwentyEntries(), "new", TwentyEntries()},
  };
  for (const Case& c : cases) {
    product::ExtensionTable table = TableOf(c.before);
    product::AddEntry(table, c.extension);
    EXPECT_EQ(Bytes(table), c.after)
        << "adding \"" << c.extension << "\" to \"" << c.before << "\": expected \"" << c.after
        << "\", got \"" << Bytes(table) << "\"";
  }
}

// r counts from 0. In "ARJZIP~XYQQQ" with r = 0 there are n = 2 entries: ZIP moves to slot 1,
// slots 2 and 3 become tildes, which also clears the leftover XY, and QQQ in slot 4 stays. When r
// is not below n the table keeps its bytes, even the XY behind the first tilde of an empty one.
TEST(ExtensionTableMoveUp, LaterEntriesMoveUpAndSlotsNAndNPlus1BecomeTildes) {
  struct Case {
    const char* what;
    std::string before;
    size_t r;
    std::string after;
  };
  const std::string twenty = TwentyEntries();
  const std::vector<Case> cases = {
      {"first of three", "ARJZIPLZH" + Tildes(51), 0, "ZIPLZH" + Tildes(54)},
      {"middle of three", "ARJZIPLZH" + Tildes(51), 1, "ARJLZH" + Tildes(54)},
      {"last of three", "ARJZIPLZH" + Tildes(51), 2, "ARJZIP" + Tildes(54)},
      {"the only one", "ARJ" + Tildes(57), 0, Tildes(60)},
      // Slot n + 1 is set whole; slot n + 2 and later keep their bytes.
      {"bytes beyond slot n + 1 stay", "ARJZIP~XYQQQ" + Tildes(48), 0, "ZIP~~~~~~QQQ" + Tildes(48)},
      // With 20 entries there is no slot 21: only slot 20 is set.
      {"first of twenty", twenty, 0, twenty.substr(3) + Tildes(3)},
      {"last of twenty", twenty, 19, twenty.substr(0, 57) + Tildes(3)},
      // No entry r: nothing changes.
      {"empty table", "~XY" + Tildes(57), 0, "~XY" + Tildes(57)},
      {"r past the end", "ARJ" + Tildes(57), 1, "ARJ" + Tildes(57)},
  };
  for (const Case& c : cases) {
    product::ExtensionTable table = TableOf(c.before);
    product::MoveUp(table, c.r);
    EXPECT_EQ(Bytes(table), c.after)
        << c.what << ": expected \"" << c.after << "\", got \"" << Bytes(table) << "\"";
  }
}

// A leading '~' would end the list at that entry. The check is stricter than that: the cases
// refuse '~' and '&' at later places in the text too.
TEST(ExtensionAcceptable, RefusesTildeAndAmpersand) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"ARJ", true}, {"C  ", true}, {"A-1", true},  {"~AB", false},
      {"A~", false}, {"&", false},  {"A&&", false}, {"&B~", false},
  };
  for (const auto& [extension, acceptable] : cases) {
    EXPECT_EQ(product::ExtensionAcceptable(extension), acceptable)
        << "\"" << extension << "\": expected " << (acceptable ? "accepted" : "refused");
  }
}

TEST(MakeExtensionTable, EntriesThenTildes) {
  // Six entries of three letters take 18 bytes, and 60 - 18 leaves 42 tildes.
  EXPECT_EQ(Bytes(product::MakeExtensionTable("ARJZIPLZHPAKARCZOO")),
            "ARJZIPLZHPAKARCZOO" + Tildes(42));
  EXPECT_EQ(Bytes(product::MakeExtensionTable("")), Tildes(60));
}

// VIQ.PRG stand-in: program bytes, the "~~" pair, the table, the gap and the
// install-directory slot, and more program bytes after them.
class ExtensionTableFile : public product_test::DosDrive {
 protected:
  // Offset of the table's first byte: 1000 bytes of 'P' and the two tildes.
  static constexpr uint32_t kMarker = 1002;
  std::string Image(const std::string& table) const {
    return std::string(1000, 'P') + "~~" + table + "GAP!" + std::string(42, '%') +
           std::string(500, 'Q');
  }
  std::string prg() const { return std::string(kProgramDir) + "VIQ.PRG"; }
};

TEST_F(ExtensionTableFile, ReadsTheSixtyBytesAtTheMarkerPosition) {
  // A full table has no tilde at its end, and the 'G' of the gap would pass for the start of
  // another entry. The limit of 20 slots is what has to stop the listing.
  Put("VIQ.PRG", Image(TwentyEntries()));
  const product::ExtensionTable table = product::ReadExtensionTable(prg(), kMarker);
  EXPECT_EQ(Bytes(table), TwentyEntries());
  EXPECT_EQ(product::EntryCount(table), 20u) << "the gap after a full table must not be listed";
}

TEST_F(ExtensionTableFile, WriteChangesOnlyTheSixtyBytes) {
  Put("VIQ.PRG", Image("ARJZIP" + Tildes(54)));
  product::WriteExtensionTable(prg(), kMarker, TableOf(TwentyEntries()));
  // Comparing the whole file shows that its length and the bytes on both sides of the table are
  // unchanged.
  EXPECT_EQ(Get("VIQ.PRG"), Image(TwentyEntries()));
  EXPECT_EQ(Bytes(product::ReadExtensionTable(prg(), kMarker)), TwentyEntries());
}

TEST_F(ExtensionTableFile, TableCutShortByTheFileEndIsAReadError) {
  // 6 of the 60 bytes are there; a partly filled table must not be returned as if it were whole.
  Put("VIQ.PRG", std::string(1000, 'P') + "~~ARJZIP");
  EXPECT_EQ(StopNumber([&] { product::ReadExtensionTable(prg(), kMarker); }), 100);
}

TEST_F(ExtensionTableFile, FailingFileOperationsAreRunTimeErrors) {
  Put("VIQ.PRG", Image(Tildes(60)));
  struct Case {
    std::string fault;
    int number;
  };
  // The temporary vector lives until the loop ends, so c stays valid in each round.
  for (const Case& c :
       std::vector<Case>{{"open:1", 2}, {"seek:1", 100}, {"read:1", 100}, {"close:1", 103}}) {
    // Arming a fault replaces the one before and restarts the counting, so ":1" means the first
    // such call of this round.
    InjectFault(c.fault);
    const int number = StopNumber([&] { product::ReadExtensionTable(prg(), kMarker); });
    EXPECT_EQ(number, c.number) << "read with " << c.fault << ": expected " << c.number << ", got "
                                << number;
  }
  for (const Case& c :
       std::vector<Case>{{"open:1", 2}, {"seek:1", 100}, {"write:1", 101}, {"close:1", 103}}) {
    // The image still holds an empty table when the close case is reached, unless an earlier round
    // wrote to it; the open, seek and write faults come before the bytes are stored.
    InjectFault(c.fault);
    const int number = StopNumber(
        [&] { product::WriteExtensionTable(prg(), kMarker, TableOf("ARJ" + Tildes(57))); });
    EXPECT_EQ(number, c.number) << "write with " << c.fault << ": expected " << c.number << ", got "
                                << number;
  }
  ClearFault();
  // The faulted close came after a whole write: the new table stands, nothing else changed.
  EXPECT_EQ(Get("VIQ.PRG"), Image("ARJ" + Tildes(57)));
}

}  // namespace
