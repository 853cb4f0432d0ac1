// The redo record at a start of VIQCFG or install: what stands at its name (a whole
// record, one cut short, one whose table and lines disagree, a link, a FIFO, a gigabyte)
// and what the start does with it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "product/redo_record.h"
#include "tests/product/dos_drive.h"

namespace {

using product_test::DosText;
using product_test::kProgramDir;

constexpr uint32_t kMarker = 502;

std::string Tildes(size_t n) {
  return std::string(n, '~');
}

std::string TableLine(const std::string& table) {
  std::string hex;
  for (unsigned char c : table) {
    hex += "0123456789ABCDEF"[c >> 4];
    hex += "0123456789ABCDEF"[c & 15];
  }
  return "TABLE " + std::to_string(kMarker) + " " + hex;
}

// A record of one archiver, ZIP, as a deletion writes it.
const std::string kWhole = DosText(
    {"VIQ_ARCH.RDO 1", TableLine("ZIP" + Tildes(57)), "LINES 3", "zip x", "zip a", "", "END"});

class RedoRecordStart : public product_test::DosDrive {
 protected:
  void SetUp() override {
    DosDrive::SetUp();
    Put("VIQ.PRG", prg_);
    Put("VIQ_ARCH.DAT", list_);
  }
  const std::string prg_ =
      std::string(500, 'P') + "~~" + "ARJZIP" + Tildes(54) + std::string(146, 'Q');
  const std::string list_ = DosText({"arj x", "arj a", "", "zip x", "zip a", ""});
};

// What a start does with what stands at the record's name; a refusal and a link change
// neither VIQ_ARCH.DAT nor VIQ.PRG, and the file a link points to stays as it is.
TEST_F(RedoRecordStart, ARecordIsAppliedOnlyWhenWholeAndARefusalSaysWhatToDo) {
  enum class Put { Text, Link, Fifo, Huge };
  struct Case {
    const char* name;
    Put put;
    std::string text;
    product::RedoOutcome outcome;
    bool record_stays;
    std::string words;
  };
  const std::string disagreeing = DosText(
      {"VIQ_ARCH.RDO 1", TableLine("ZIPARJ" + Tildes(54)), "LINES 3", "zip x", "zip a", "", "END"});
  const Case cases[] = {
      {"whole", Put::Text, kWhole, product::RedoOutcome::Completed, false, "match again"},
      {"cut short", Put::Text, kWhole.substr(0, 30), product::RedoOutcome::Discarded, false,
       "had not begun"},
      {"table and lines disagree", Put::Text, disagreeing, product::RedoOutcome::Refused, true,
       "nothing was changed from it"},
      {"a link to VIQ.PRG", Put::Link, "", product::RedoOutcome::LinkRemoved, false,
       "the file it pointed to is untouched"},
      {"a FIFO", Put::Fifo, "", product::RedoOutcome::Refused, true, "a FIFO (named pipe)"},
      {"a gigabyte", Put::Huge, "", product::RedoOutcome::Refused, true, "larger than any record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(HostPath("VIQ_ARCH.RDO"));
    DosDrive::Put("VIQ.PRG", prg_);
    DosDrive::Put("VIQ_ARCH.DAT", list_);
    switch (c.put) {
      case Put::Text:
        DosDrive::Put("VIQ_ARCH.RDO", c.text);
        break;
      case Put::Link:
        std::filesystem::create_symlink("VIQ.PRG", HostPath("VIQ_ARCH.RDO"));
        break;
      case Put::Fifo:
        ASSERT_EQ(::mkfifo(HostPath("VIQ_ARCH.RDO").c_str(), 0600), 0);
        break;
      case Put::Huge:
        DosDrive::Put("VIQ_ARCH.RDO", kWhole);
        std::filesystem::resize_file(HostPath("VIQ_ARCH.RDO"), 1ull << 30);  // sparse
        break;
    }
    std::string why;
    const product::RedoOutcome outcome = product::CompletePendingChange(kProgramDir, kMarker, &why);
    EXPECT_EQ(outcome, c.outcome);
    const std::string words = product::RedoWords(outcome, kProgramDir, why);
    EXPECT_NE(words.find(c.words), std::string::npos) << "got " << words;
    const bool stays =
        std::filesystem::exists(std::filesystem::symlink_status(HostPath("VIQ_ARCH.RDO")));
    EXPECT_EQ(stays, c.record_stays);
    if (c.outcome == product::RedoOutcome::Completed) {
      EXPECT_EQ(Get("VIQ_ARCH.DAT"), DosText({"zip x", "zip a", ""}));
      EXPECT_EQ(Get("VIQ.PRG").substr(kMarker, 60), "ZIP" + Tildes(57));
    } else {
      EXPECT_EQ(Get("VIQ_ARCH.DAT"), list_) << "expected VIQ_ARCH.DAT unchanged";
      EXPECT_EQ(Get("VIQ.PRG"), prg_) << "expected VIQ.PRG unchanged";
    }
  }
}

}  // namespace
