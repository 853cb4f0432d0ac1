/*
 * Runs RewriteList, ReplaceLineOne and WriteListLine against real files on a scratch drive C: and
 * compares the resulting bytes. A RewritePlan says how many lines to read and supplies a callback
 * that gives the text to write for each one. The first tests vary the plan and the line lengths.
 * The fault test makes a rewrite fail at successive file operations and checks both the list and
 * VIQ.TMP after each stop.
 */
#include "product/list_rewrite.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "product/association_list.h"
#include "tests/product/dos_drive.h"

namespace {

using product_test::DosText;
using product_test::kProgramDir;
using product_test::StopNumber;

class ListRewrite : public product_test::DosDrive {};

// Keeps every line, numbered, so that the test sees which lines were read.
product::RewritePlan Numbering(size_t lines_read, bool to_end) {
  product::RewritePlan plan;
  plan.lines_read = lines_read;
  plan.to_end = to_end;
  // The callback returns a view, so the text must outlive the call: `made` lives in the closure,
  // and mutable lets each call refill it. A view of a local string would dangle.
  plan.output = [made = std::string()](
                    size_t number,
                    std::string_view line) mutable -> std::optional<std::string_view> {
    made = std::to_string(number) + ":" + std::string(line);
    return made;
  };
  return plan;
}

TEST_F(ListRewrite, ReadsTheFixedLinesPastTheEndAsEmptyAndThenToTheEnd) {
  struct Case {
    const char* what;
    size_t lines_read;
    bool to_end;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"to the end only", 0, true, DosText({"1:a", "2:b"})},
      {"fewer fixed lines, then to the end", 1, true, DosText({"1:a", "2:b"})},
      {"more fixed lines than the file holds", 4, true, DosText({"1:a", "2:b", "3:", "4:"})},
      {"exactly the fixed lines", 1, false, DosText({"1:a"})},
      {"fixed lines past the end, no more", 3, false, DosText({"1:a", "2:b", "3:"})},
      {"nothing read", 0, false, ""},
  };
  for (const Case& c : cases) {
    Put("LIST.DAT", DosText({"a", "b"}));
    product::RewriteList(kProgramDir, "LIST.DAT", Numbering(c.lines_read, c.to_end));
    EXPECT_EQ(Get("LIST.DAT"), c.after)
        << c.what << ": expected \"" << c.after << "\", got \"" << Get("LIST.DAT") << "\"";
    EXPECT_FALSE(Exists("VIQ.TMP")) << c.what << ": expected VIQ.TMP gone";
  }
}

TEST_F(ListRewrite, LinesOver255AreCutOnTheWayThrough) {
  const std::string long_line(400, 'z');
  // The last line has no CR LF here, yet comes out with one.
  Put("LIST.DAT", DosText({long_line, "b"}) + long_line);
  product::RewritePlan plan;
  plan.output = [made = std::string()](
                    size_t, std::string_view line) mutable -> std::optional<std::string_view> {
    made = std::string(line) + "+tail";  // a replacement that grows a line is cut too
    return made;
  };
  product::RewriteList(kProgramDir, "LIST.DAT", plan);
  // The 400-character lines lose "+tail" to the cut, while "b+tail" fits and keeps it.
  const std::string cut = long_line.substr(0, 255);
  EXPECT_EQ(Get("LIST.DAT"), DosText({cut, "b+tail", cut}));
}

// One fault at every call of every file operation that a rewrite makes: the list is never
// missing nor changed by a failed rewrite, and a failed rename leaves the whole new content
// in VIQ.TMP. Each operation is faulted at call 1, 2, ... until a run gets through.
TEST_F(ListRewrite, NoFaultAnywhereLosesOrTruncatesTheList) {
  const std::string before = DosText({"c:\\old\\viewer.exe", "ARJa.exe", "ZIPb.exe", "LZHc.exe"});
  const std::string after = DosText({"NOTHING", "ARJa.exe", "ZIPb.exe", "LZHc.exe"});
  struct OpFault {
    std::string op;
    int number;
  };
  // Each operation is paired with the run-time error number its failure must stop with.
  const std::vector<OpFault> ops = {{"open", 2},     {"create", 5},  {"read", 100}, {"write", 101},
                                    {"commit", 101}, {"close", 103}, {"rename", 5}};
  for (const OpFault& op : ops) {
    unsigned failed_calls = 0;
    for (unsigned call = 1; call <= 50; ++call) {
      Put("VIQ_VIEW.DAT", before);
      // A failed rename leaves VIQ.TMP behind, so it is removed to let the checks below speak of
      // this run alone.
      std::filesystem::remove(HostPath("VIQ.TMP"));
      InjectFault(op.op + ":" + std::to_string(call));
      const int number = StopNumber([] { product::ReplaceLineOne(kProgramDir, "NOTHING"); });
      ClearFault();
      const std::string where = op.op + " call " + std::to_string(call);
      // Zero means the fault was never reached: if a rewrite renames once, call 1 stops with 5 and
      // call 2 gets through, ending the loop.
      if (number == 0) {
        EXPECT_EQ(Get("VIQ_VIEW.DAT"), after) << where << ": expected the new list";
        EXPECT_FALSE(Exists("VIQ.TMP")) << where << ": expected VIQ.TMP gone";
        break;
      }
      ++failed_calls;
      EXPECT_EQ(number, op.number)
          << where << ": expected run-time error " << op.number << ", got " << number;
      ASSERT_TRUE(Exists("VIQ_VIEW.DAT")) << where << ": expected the list kept, got it missing";
      EXPECT_EQ(Get("VIQ_VIEW.DAT"), before)
          << where << ": expected the old list whole, got \"" << Get("VIQ_VIEW.DAT") << "\"";
      if (op.op == "rename") {
        EXPECT_EQ(Get("VIQ.TMP"), after)
            << where << ": expected the new list in VIQ.TMP, got \"" << Get("VIQ.TMP") << "\"";
      } else {
        EXPECT_FALSE(Exists("VIQ.TMP"))
            << where << ": expected no partial VIQ.TMP, got \"" << Get("VIQ.TMP") << "\"";
      }
    }
    // Without this, an operation the rewrite never makes would pass at call 1 with nothing tested.
    EXPECT_GT(failed_calls, 0u) << op.op << ": expected the rewrite to make such a call";
  }
}

TEST_F(ListRewrite, WriteListLineKeeps255AndCutsLonger) {
  namespace dos = platform::dos;
  dos::File file = dos::Create(std::string(kProgramDir) + "LINES.DAT");
  // 255 is the last length kept whole; 256 loses one character, and an empty line is written as a
  // bare CR LF.
  product::WriteListLine(file, std::string(255, 'a'));
  product::WriteListLine(file, std::string(256, 'b'));
  product::WriteListLine(file, "");
  dos::Close(file);
  EXPECT_EQ(Get("LINES.DAT"), DosText({std::string(255, 'a'), std::string(255, 'b'), ""}));
}

}  // namespace
