// VIQ_FAULT: the K-th call of an operation fails with its number, before it touches
// the host, counted as the programs make the calls.

#include <stdlib.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "platform/core/heap.h"
#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "tests/platform/dos_fixture.h"

namespace dos = platform::dos;

namespace {

// Gives each test a drive C with two small text files and a directory. SetUp does not start the
// services: each test first chooses its faults, through StartWith or by setting the variable
// itself.
class DosFault : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    MapDrive('C', Host(""));
    WriteHost("A.TXT", "A1\r\nA2\r\n");
    WriteHost("B.TXT", "B1\r\n");
    MakeHostDir("SUB");
  }

  // Sets the variable before the start, so that the start finds it. A test may call this again to
  // get new faults with counts from zero.
  void StartWith(const char* fault) {
    env_.Set("VIQ_FAULT", fault);
    StartIn("");
  }
};

TEST_F(DosFault, TheKthCallOfEachOperationFailsWithItsNaturalNumber) {
  struct Case {
    const char* op;
    int natural;
    // The call number picks fresh names for create and mkdir, and the file for delete and rename.
    // Call 2 fails and leaves B.TXT in place, so call 3 can still use it.
    std::function<void(int call)> run;  // one call of the operation; call counts from 1
  };
  const Case cases[] = {
      {"open", 2, [](int) { dos::Open("A.TXT", dos::Access::Read); }},
      {"create", 5, [](int call) { dos::Create("NEW" + std::to_string(call) + ".TXT"); }},
      {"read", 100,
       [](int) {
         // The opening is counted under "open", not "read", so the calls that prepare an operation
         // do not shift its count.
         dos::File file = dos::Open("A.TXT", dos::Access::Read);
         char byte;
         dos::Read(file, &byte, 1);
       }},
      {"write", 101,
       [](int) {
         dos::File file = dos::Open("B.TXT", dos::Access::Write);
         dos::Write(file, "X", 1);
       }},
      {"seek", 100,
       [](int) {
         dos::File file = dos::Open("A.TXT", dos::Access::Read);
         dos::Seek(file, 1);
       }},
      {"close", 103,
       [](int) {
         dos::File file = dos::Open("A.TXT", dos::Access::Read);
         dos::Close(file);
       }},
      {"delete", 2, [](int call) { dos::Delete(call == 1 ? "A.TXT" : "B.TXT"); }},
      {"rename", 5, [](int call) { dos::Rename(call == 1 ? "A.TXT" : "B.TXT", "C.TXT"); }},
      {"mkdir", 5, [](int call) { dos::MakeDirectory("D" + std::to_string(call)); }},
      {"chdir", 3, [](int) { dos::ChangeDirectory("C:\\SUB"); }},
      {"setftime", 5,
       [](int) {
         dos::File file = dos::Open("A.TXT", dos::Access::Read);
         dos::SetFileTime(file, 0x00210000);
       }},
  };
  for (const Case& c : cases) {
    // Earlier rounds change these files: write alters B.TXT, delete removes both and rename moves
    // both away. Each round therefore starts by writing them again.
    WriteHost("A.TXT", "A1\r\nA2\r\n");
    WriteHost("B.TXT", "B1\r\n");
    // With no third field, as in "read:2", the call fails with the operation's natural number,
    // here 100.
    StartWith((std::string(c.op) + ":2").c_str());
    EXPECT_EQ(dos::Try([&] { c.run(1); }), 0) << c.op << ": expected call 1 to succeed";
    int error = dos::Try([&] { c.run(2); });
    EXPECT_EQ(error, c.natural) << c.op << ": expected " << c.natural << ", got " << error;
    // A fault strikes once: the count has passed 2 and the operation works again.
    EXPECT_EQ(dos::Try([&] { c.run(3); }), 0) << c.op << ": expected call 3 to succeed";
  }
}

TEST_F(DosFault, AFaultedCallLeavesTheHostAlone) {
  // Faults in a list are counted separately, so each operation below fails on its own first call.
  StartWith("write:1,create:1,delete:1,rename:1,mkdir:1");
  dos::File file = dos::Open("B.TXT", dos::Access::Write);
  EXPECT_EQ(dos::Try([&] { dos::WriteLine(file, "LOST"); }), 101);
  // Closing writes out any held lines, so a line kept by mistake would show up in the comparison
  // that follows.
  dos::Close(file);
  EXPECT_EQ(ReadHost("B.TXT"), "B1\r\n") << "expected nothing written";
  EXPECT_EQ(dos::Try([] { dos::Create("A.TXT"); }), 5);
  // Create empties a file that exists, so the old contents show that the fault came before the
  // host file was touched.
  EXPECT_EQ(ReadHost("A.TXT"), "A1\r\nA2\r\n") << "expected the file not emptied";
  EXPECT_EQ(dos::Try([] { dos::Delete("A.TXT"); }), 2);
  EXPECT_EQ(dos::Try([] { dos::Rename("A.TXT", "B.TXT"); }), 5);
  EXPECT_EQ(ReadHost("B.TXT"), "B1\r\n");
  EXPECT_EQ(dos::Try([] { dos::MakeDirectory("NEWDIR"); }), 5);
  EXPECT_TRUE(HostExists("A.TXT"));
  EXPECT_FALSE(HostExists("NEWDIR"));
}

// A failing text line stands for a failing write of the block it is held in: the lines
// held with it are lost too, what was written before stays, and the file ends with a
// whole line. Lines written after the failure go on from there.
TEST_F(DosFault, AFailingTextLineLosesItsBlockAndTheFileEndsWithAWholeLine) {
  // 2,000 lines of 100 bytes: the first 64 KiB block holds 655 whole lines.
  StartWith("write:1000");
  dos::File file = dos::Create("LONG.TXT");
  const std::string line(98, 'L');
  int failed_at = 0;
  for (int k = 1; k <= 2000; ++k) {
    // The loop goes on after the failure. A second failing line would overwrite failed_at, so the
    // value 1000 also shows that no later line failed.
    if (dos::Try([&] { dos::WriteLine(file, line); }) == 101) failed_at = k;
  }
  dos::Close(file);
  EXPECT_EQ(failed_at, 1000);
  const std::string bytes = ReadHost("LONG.TXT");
  ASSERT_EQ(bytes.size() % 100, 0u) << "expected whole lines, got " << bytes.size() << " bytes";
  EXPECT_EQ(bytes.size() / 100, 655u + (2000u - 1000u))
      << "expected the first block and every line after the failing one";
}

// Closing writes the held lines before the close is counted: a failing close leaves the
// file as complete as unbuffered writes would have.
TEST_F(DosFault, AFailingCloseHasWrittenTheHeldLines) {
  StartWith("close:1");
  dos::File file = dos::Create("C.TXT");
  dos::WriteLine(file, "KEPT");
  EXPECT_EQ(dos::Try([&] { dos::Close(file); }), 103);
  EXPECT_EQ(ReadHost("C.TXT"), "KEPT\r\n");
}

TEST_F(DosFault, TextLinesAndByteRunsCountAlike) {
  // The third field replaces the natural number: the third read fails with 42 instead of 100, the
  // second write with 77 instead of 101.
  StartWith("read:3:42,write:2:77");
  dos::File file = dos::Open("A.TXT", dos::Access::ReadWrite);
  EXPECT_EQ(dos::ReadLine(file), "A1");
  char bytes[2];
  // The second read, whatever its kind: it goes on where ReadLine stopped and takes the two bytes
  // "A2".
  EXPECT_EQ(dos::Read(file, bytes, 2), 2u);
  EXPECT_EQ(dos::Try([&] { dos::ReadLine(file); }), 42) << "the third read, though buffered";
  dos::Write(file, "x", 1);
  EXPECT_EQ(dos::Try([&] { dos::WriteLine(file, "y"); }), 77);
  dos::Close(file);
}

// The calls that stand for many (a copy of the rest of a file, lines read or written by
// blocks) count as the one-by-one calls would: an injected fault stops at its own block or
// line, the ones before it done.
TEST_F(DosFault, CallsOfManyCountAsTheCallsTheyStandFor) {
  constexpr size_t kBlock = 65536;
  const std::string source(3 * kBlock + kBlock / 2, 'c');  // 4 blocks, then an empty read
  struct Case {
    const char* fault;
    int number;     // of the copy's stop; 0: it got through
    size_t copied;  // bytes in the target afterwards
  };
  // The copy makes five reads and four writes. read:3 stops it with two blocks, 131,072 bytes,
  // already written; read:5 hits the empty read that finds the end, when all the bytes are across;
  // read:6 and write:5 are never reached.
  const Case cases[] = {
      {"read:1", 100, 0},
      {"read:3", 100, 2 * kBlock},
      {"read:5", 100, source.size()},
      {"read:6", 0, source.size()},
      {"write:1", 101, 0},
      {"write:4", 101, 3 * kBlock},
      {"write:5", 0, source.size()},
  };
  std::vector<char> buffer(kBlock);
  for (const Case& c : cases) {
    WriteHost("SRC.BIN", source);
    StartWith(c.fault);
    dos::File from = dos::Open("SRC.BIN", dos::Access::Read);
    dos::File to = dos::Create("DST.BIN");
    EXPECT_EQ(dos::Try([&] { dos::CopyRest(from, to, buffer.data(), kBlock); }), c.number)
        << c.fault;
    // Both files are closed before the size is taken, so that it counts all that the copy wrote.
    dos::Close(from);
    dos::Close(to);
    EXPECT_EQ(ReadHost("DST.BIN").size(), c.copied) << c.fault;
  }

  std::string lines;
  for (int k = 1; k <= 10; ++k) lines += "L" + std::to_string(k) + "\r\n";
  WriteHost("L.TXT", lines);
  StartWith("read:7,write:4");
  dos::File list = dos::Open("L.TXT", dos::Access::Read);
  std::vector<std::string_view> views;
  // Up to 100 lines are asked for, and the seventh read is the one to fail. The call returns the
  // six lines it has without an error; the fault is kept for the next call, which has nothing to
  // give before it.
  EXPECT_EQ(dos::ReadLineViews(list, 100, views), 6u) << "expected the lines before the fault";
  EXPECT_EQ(views.back(), "L6");
  EXPECT_EQ(dos::Try([&] { dos::ReadLineViews(list, 100, views); }), 100);
  dos::File out = dos::Create("OUT.TXT");
  const std::vector<std::string_view> six = {"1", "2", "3", "4", "5", "6"};
  EXPECT_EQ(dos::Try([&] { dos::WriteLines(out, six); }), 101);
  dos::Close(out);
  EXPECT_EQ(ReadHost("OUT.TXT"), "") << "the failing line's block is lost with it";
  dos::Close(list);
}

TEST_F(DosFault, OpenCountsOpeningsOfExistingFilesAppendIncluded) {
  StartWith("open:2:99,close:1:7");
  EXPECT_EQ(dos::Try([] { dos::Open("NONE.TXT", dos::Access::Read); }), 2)
      << "a missing file is no opening";
  // This is opening number 1, because the missing file was not counted; otherwise it would fail
  // with 99 here. The Append below is number 2.
  dos::File file = dos::Open("A.TXT", dos::Access::Read);
  EXPECT_EQ(dos::Try([&] { dos::Close(file); }), 7);
  // A handle of -1 marks a closed file. After the faulted close the file is still open, so it
  // takes a second Close to let it go.
  EXPECT_NE(file.handle, -1) << "expected a faulted close to leave the file open";
  dos::Close(file);
  EXPECT_EQ(dos::Try([] { dos::Append("B.TXT"); }), 99);
}

TEST_F(DosFault, ResetStartsTheCountsAgain) {
  StartWith("seek:1");
  dos::File file = dos::Open("A.TXT", dos::Access::Read);
  EXPECT_EQ(dos::Try([&] { dos::Seek(file, 0); }), 100);
  EXPECT_EQ(dos::Try([&] { dos::Seek(file, 0); }), 0);
  dos::Reset();
  // The variable still holds the file from before the Reset, but that file is closed, so reading
  // it gives 103 until it is opened again.
  EXPECT_EQ(dos::Try([&] { dos::ReadLine(file); }), 103) << "Reset closes every file";
  file = dos::Open("A.TXT", dos::Access::Read);
  // The same fault strikes a second time, since this is the first seek after the Reset.
  EXPECT_EQ(dos::Try([&] { dos::Seek(file, 0); }), 100);
}

TEST_F(DosFault, GetmemIsPassedToTheHeapAndClearedWithIt) {
  StartWith("getmem:2");
  EXPECT_EQ(dos::Try([] { platform::heap::GetMem(16); }), 0);
  EXPECT_EQ(dos::Try([] { platform::heap::GetMem(16); }), 203);
  // This fault is set but not yet used when the variable goes. If Reset left it in the heap, the
  // GetMem below would fail with 203.
  StartWith("getmem:1");
  env_.Unset("VIQ_FAULT");
  dos::Reset();
  EXPECT_EQ(dos::Try([] { platform::heap::GetMem(16); }), 0)
      << "expected the heap fault gone with VIQ_FAULT";
}

TEST_F(DosFault, MalformedValuesAreUsageErrors) {
  // In order: an unknown operation, no count, a count of zero, a count that is no number, an error
  // number of zero, one too large, a field too many, and an error number for getmem, which takes
  // none.
  const char* values[] = {"frobnicate:1", "open",         "open:0",     "open:x",
                          "open:1:0",     "open:1:70000", "open:1:2:3", "getmem:1:5"};
  for (const char* value : values) {
    env_.Set("VIQ_FAULT", value);
    try {
      dos::Reset();
      ADD_FAILURE() << value << ": expected a halt, got none";
    } catch (const platform::Halt& halt) {
      EXPECT_EQ(halt.exit_code, 2) << value;
      // rfind with position 0 can match only at the very start, so the line has to begin with the
      // variable's name.
      EXPECT_EQ(halt.line.rfind("VIQ_FAULT: ", 0), 0u) << value << ": got " << halt.line;
    }
  }
  // The loop has already shown that this value halts; here the full wording is checked, so an
  // operation added to the list has to be added to this text as well.
  env_.Set("VIQ_FAULT", "frobnicate:1");
  try {
    dos::Reset();
  } catch (const platform::Halt& halt) {
    EXPECT_EQ(halt.line,
              "VIQ_FAULT: unknown operation frobnicate; OP is one of open, create, read, write, "
              "seek, close, delete, rename, mkdir, chdir, setftime, commit, lock, getmem or kill");
  }
  // A Reset with the malformed value still set would halt again, so it is removed before the test
  // ends.
  env_.Unset("VIQ_FAULT");
}

}  // namespace
