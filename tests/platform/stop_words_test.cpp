// The line for people after a run-time error report: the DOS name of the failing call and
// what failed in words, for every DOS number the programs can stop with, and the
// program's advice in parentheses after them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>

#include "platform/core/heap.h"
#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "tests/platform/dos_fixture.h"

namespace dos = platform::dos;

namespace {

// Both tests run from C:\VIQ, so a bare name such as VIQ.HLP must come out in the explanation as
// C:\VIQ\VIQ.HLP.
class StopWords : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    MapDrive('C', Host(""));
    WriteHost("VIQ/VIQ.COM", "com");
    WriteHost("VIQ/VIQ.PRG", "prg");
    // VIQ.PRG is the read-only file that the refused opens need; VIQ.COM keeps its permissions.
    std::filesystem::permissions(Host("VIQ/VIQ.PRG"), test_support::kReadOnly);
    StartIn("VIQ");
  }

  void TearDown() override {
    // The advisor is set through a free function and so outlives the fixture object. Left in
    // place, it could add advice to the exact texts another test compares.
    platform::SetAdvisor(nullptr);
    DosFixture::TearDown();
  }

  // The stop that `operation` ends with (a default one when it returns).
  static platform::Stop StopOf(const std::function<void()>& operation) {
    try {
      operation();
    } catch (const platform::Stop& stop) {
      // Returned by value, because the caught object ends with the handler.
      return stop;
    }
    return {};
  }
};

TEST_F(StopWords, EachNumberNamesTheFailingCallAndSaysWhatFailed) {
  struct Case {
    const char* name;
    const char* fault;  // VIQ_FAULT for the case, or ""
    int number;
    std::function<void()> run;
    std::string explanation;
  };
  const Case cases[] = {
      {"a missing file", "", 2, [] { dos::Open("VIQ.HLP", dos::Access::Read); },
       "C:\\VIQ\\VIQ.HLP: file not found"},
      {"a directory on the way missing", "", 3,
       [] { dos::Open("C:\\NONE\\VIQ.COM", dos::Access::Read); },
       "C:\\NONE\\VIQ.COM: path not found, a directory on the way is missing"},
      {"a missing directory to change into", "", 3, [] { dos::ChangeDirectory("C:\\NONE"); },
       "C:\\NONE: directory not found"},
      {"a read-only file opened for writing", "", 5,
       [] { dos::Open("VIQ.PRG", dos::Access::ReadWrite); },
       "C:\\VIQ\\VIQ.PRG: the file is read-only"},
      {"a directory where a file is made", "", 5, [] { dos::Create("C:\\VIQ"); },
       "C:\\VIQ: it is a directory, not a file"},
      {"a read failing", "read:1", 100,
       [] {
         char byte;
         dos::Read(dos::Open("VIQ.COM", dos::Access::Read), &byte, 1);
       },
       "C:\\VIQ\\VIQ.COM: read error, the file is shorter than expected or the disk failed"},
      {"a text line failing to be written", "write:1", 101,
       [] { dos::WriteLine(dos::Create("VIQ.TMP"), "line"); },
       "C:\\VIQ\\VIQ.TMP: write error, or the disk is full"},
      {"a commit failing", "commit:1", 101, [] { dos::Commit(dos::Create("VIQ.TMP")); },
       "C:\\VIQ\\VIQ.TMP: write error, or the disk is full"},
      {"a close failing, the handle gone", "close:1", 103,
       [] {
         // The file is opened without trouble, so the stop comes from the close and its
         // explanation can still name the path.
         dos::File file = dos::Open("VIQ.COM", dos::Access::Read);
         dos::Close(file);
       },
       "C:\\VIQ\\VIQ.COM: file not open"},
      {"a handle that was never open", "", 103,
       [] {
         // This handle never came from Open or Create, so there is no path to name and the words
         // stand alone.
         dos::File none;
         char byte;
         dos::Read(none, &byte, 1);
       },
       "file not open"},
      {"the heap used up", "getmem:1", 203, [] { platform::heap::GetMem(16); }, "out of memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fault is set before Reset and taken away before the next Reset, so that no case hands
    // its fault to the one after it.
    if (*c.fault != '\0') env_.Set("VIQ_FAULT", c.fault);
    dos::Reset();
    // This call runs outside StopOf and with the fault already set. No case may therefore use
    // "open:1", which would strike here instead of in the case's own operation. It also shows that
    // a stop without a file, such as "out of memory", does not pick up the path of an earlier
    // call.
    dos::Open("VIQ.COM", dos::Access::Read);  // an earlier call that went well
    const platform::Stop stop = StopOf(c.run);
    env_.Unset("VIQ_FAULT");
    dos::Reset();
    EXPECT_EQ(stop.error_number, c.number);
    EXPECT_EQ(stop.explanation, c.explanation);
    // Only the start of the line is compared, since the place after "at" changes with the source
    // line that stopped.
    EXPECT_TRUE(stop.line.starts_with("Runtime error " + std::to_string(c.number) + " at "))
        << "expected the report line as it was, got \"" << stop.line << "\"";
  }
}

// The program's advice stands in parentheses after the words, and sees the failing call.
TEST_F(StopWords, TheAdviceFollowsInParentheses) {
  // The advisor decides from the recorded call: it advises only when an open failed on a read-only
  // file.
  platform::SetAdvisor([](const platform::Stop& stop) -> std::string {
    return stop.call.operation == "open" && stop.call.read_only ? "make it writable" : "";
  });
  EXPECT_EQ(StopOf([] { dos::Open("VIQ.PRG", dos::Access::Write); }).explanation,
            "C:\\VIQ\\VIQ.PRG: the file is read-only (make it writable)");
  // The failing call is a deletion, so the advisor has nothing to add and no parentheses appear.
  EXPECT_EQ(StopOf([] { dos::Delete("VIQ.HLP"); }).explanation, "C:\\VIQ\\VIQ.HLP: file not found");
}

}  // namespace
