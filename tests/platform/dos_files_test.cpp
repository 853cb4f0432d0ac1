// DOS file handles: text lines as DOS reads and writes them, byte runs, read-only
// files, handles that are not open, atomic rename and DOS time stamps.

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "tests/platform/dos_fixture.h"

namespace dos = platform::dos;

namespace {

// Drive C: is the scratch directory itself, and the programs start at its root.
class DosFiles : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    // The mapping has to be there before StartIn: a start directory outside every mapped drive
    // would get a drive letter of its own.
    MapDrive('C', Host(""));
    StartIn("");
  }

  // Every line ReadLine gives until EndOfFile, then one line read past the end.
  static std::vector<std::string> ReadAllLines(const std::string& name, std::string* past) {
    dos::File file = dos::Open(name, dos::Access::Read);
    // The limit of 1,000,000 lines ends the loop even if EndOfFile never turns true.
    std::vector<std::string> lines;
    while (!dos::EndOfFile(file) && lines.size() < 1000000) lines.push_back(dos::ReadLine(file));
    *past = dos::ReadLine(file);
    dos::Close(file);
    return lines;
  }
};

TEST_F(DosFiles, TextLinesEndAtCrLfLfOrCrAndAtCtrlZ) {
  // Longer than the 255 characters ReadLine gives. The other 45 are skipped up to the line end, so
  // the next call gives "NEXT" and not the rest.
  const std::string long_line(300, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // A CR takes an LF right after it into the same line end; every other CR or LF ends a line by
  // itself. In "A\r\r\nB" the first CR ends "A" and the CR LF ends an empty line. Ctrl-Z ends the
  // text wherever it stands, and a last line without an end still counts.
  const Case cases[] = {
      {"CR LF", "A\r\nB\r\n", {"A", "B"}},
      {"LF and CR alone", "A\nB\rC", {"A", "B", "C"}},
      {"CR before CR LF", "A\r\r\nB", {"A", "", "B"}},
      {"LF CR is two ends", "A\n\rB", {"A", "", "B"}},
      {"Ctrl-Z ends the text", "A\r\nB\x1A\r\nC\r\n", {"A", "B"}},
      {"Ctrl-Z first", std::string(1, '\x1A') + "A\r\n", {}},
      {"empty file", "", {}},
      {"one empty line", "\r\n", {""}},
      {"long line cut, rest skipped", long_line + "\r\nNEXT", {std::string(255, 'x'), "NEXT"}},
      {"code page 437 bytes kept", "\xD5\xD0\xFF\r\n", {"\xD5\xD0\xFF"}},
  };
  for (const Case& c : cases) {
    WriteHost("T.TXT", c.bytes);
    // Starts with a text no file here holds, so that an empty line really read differs from a
    // variable left alone.
    std::string past = "unset";
    std::vector<std::string> lines = ReadAllLines("T.TXT", &past);
    EXPECT_EQ(lines, c.lines) << c.what;
    EXPECT_EQ(past, "") << c.what << ": expected an empty line past the end, got " << past;
  }
}

TEST_F(DosFiles, LineEndAcrossTheReadBufferIsOneEnd) {
  // The CR falls on the last byte of the first 64 KiB, the LF on the first of the next.
  WriteHost("T.TXT", std::string(65535, 'y') + "\r\nZ\r\n");
  std::string past;
  std::vector<std::string> lines = ReadAllLines("T.TXT", &past);
  // If the LF in the next block were taken for a second line end, an empty line would stand
  // between these two.
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(255, 'y'), "Z"}));
}

// Lines read as views into the read-ahead are the lines ReadLine gives, wherever a line
// falls against the 64 KiB reads: inside one, across two, its CR LF split between them.
TEST_F(DosFiles, LineViewsAreTheLinesWhereverTheReadsCutThem) {
  std::string bytes;
  std::vector<std::string> written;
  for (int k = 0; bytes.size() < 200000; ++k) {
    written.push_back(std::string(size_t(k % 37), char('a' + k % 26)) + std::to_string(k));
    bytes += written.back() + (k % 5 == 0 ? "\n" : "\r\n");
  }
  WriteHost("V.TXT", bytes);
  dos::File file = dos::Open("V.TXT", dos::Access::Read);
  std::vector<std::string> viewed;
  std::vector<uint32_t> positions;
  while (!dos::EndOfFile(file)) {
    viewed.emplace_back(dos::ReadLineView(file));
    positions.push_back(dos::FilePos(file));
  }
  dos::Close(file);
  EXPECT_EQ(viewed, written);
  // After each line the position is just past its end.
  size_t at = 0;
  for (size_t k = 0; k < written.size() && k < positions.size(); ++k) {
    at += written[k].size() + (k % 5 == 0 ? 1 : 2);
    if (positions[k] != at) {
      ADD_FAILURE() << "after line " << k << ": position " << positions[k] << ", expected " << at;
      break;
    }
  }
}

// A file read again and again: between two uses it rests, and taking it up again tells
// whether it is still the version read; reading goes on where it stopped.
TEST_F(DosFiles, ARestingFileGoesOnWhereItStoppedOnlyWhileItIsTheVersionRead) {
  WriteHost("R.TXT", "ONE\r\nTWO\r\nTHREE\r\n");
  const std::optional<dos::FileVersion> seen = dos::VersionOf("R.TXT");
  dos::File file = dos::Open("R.TXT", dos::Access::Read);
  EXPECT_EQ(dos::ReadLine(file), "ONE");
  dos::Rest(file);
  ASSERT_TRUE(dos::Resume(file, seen));
  EXPECT_EQ(dos::ReadLine(file), "TWO");
  dos::Rest(file);
  // Another program's rewrite replaces the file meanwhile.
  WriteHost("R.NEW", "other\r\n");
  std::filesystem::rename(Host("R.NEW"), Host("R.TXT"));  // replaces it, on Windows too
  EXPECT_FALSE(dos::Resume(file, seen));
  EXPECT_FALSE(dos::Resume(file, std::nullopt));
  dos::Close(file);
  EXPECT_EQ(file.handle, -1);
}

TEST_F(DosFiles, ManyLinesComeBackAsWritten) {
  dos::File file = dos::Create("MANY.TXT");
  // The lines come to 1,188,890 bytes, more than 18 blocks of 64 KiB, so some of them lie across a
  // block boundary both in writing and in reading.
  for (int i = 0; i < 100000; ++i) dos::WriteLine(file, "line " + std::to_string(i));
  dos::Close(file);
  std::string past;
  std::vector<std::string> lines = ReadAllLines("MANY.TXT", &past);
  // Stops the test here if lines are missing, since the indexes below would run past the end.
  ASSERT_EQ(lines.size(), 100000u);
  EXPECT_EQ(lines[0], "line 0");
  EXPECT_EQ(lines[65432], "line 65432");
  EXPECT_EQ(lines[99999], "line 99999");
}

TEST_F(DosFiles, WriteLineEndsWithCrLf) {
  dos::File file = dos::Create("OUT.TXT");
  dos::WriteLine(file, "ONE");
  dos::WriteLine(file, "");
  // A byte run gets no line end, so the file ends with "AB" right after the empty line.
  dos::Write(file, "AB", 2);
  dos::Close(file);
  EXPECT_EQ(ReadHost("OUT.TXT"), "ONE\r\n\r\nAB");
}

// Text lines are held and written in blocks; whatever comes next on the handle finds
// them in the file, as if each had been written at once.
TEST_F(DosFiles, HeldTextLinesAreInPlaceForEveryOtherOperation) {
  struct Case {
    const char* what;
    // Takes the File by value: a Close inside sets the handle to -1 in the copy only, not in the
    // loop's file.
    std::function<std::string(dos::File)> next;  // what the operation after the lines sees
    std::string expected;
  };
  const Case cases[] = {
      {"FileSize", [this](dos::File file) { return std::to_string(dos::FileSize(file)); }, "10"},
      {"Seek and ReadLine",
       [this](dos::File file) {
         // "ONE" and CR LF take positions 0 to 4, so "TWO" starts at 5.
         dos::Seek(file, 5);
         return dos::ReadLine(file);
       },
       "TWO"},
      {"a byte run after the lines",
       [this](dos::File file) {
         dos::Write(file, "!", 1);
         dos::Close(file);
         return ReadHost("HELD.TXT");
       },
       "ONE\r\nTWO\r\n!"},
      {"Close",
       [this](dos::File file) {
         dos::Close(file);
         return ReadHost("HELD.TXT");
       },
       "ONE\r\nTWO\r\n"},
  };
  for (const Case& c : cases) {
    dos::File file = dos::Create("HELD.TXT");
    dos::WriteLine(file, "ONE");
    dos::WriteLine(file, "TWO");
    EXPECT_EQ(c.next(file), c.expected) << c.what;
    // The handle here stays 0 or more even in rows that closed their copy. For those the second
    // Close fails with 103, which Try catches; for the others it frees the handle before the name
    // is created again.
    if (file.handle >= 0) dos::Try([&] { dos::Close(file); });
  }
}

TEST_F(DosFiles, ByteRunsFollowTextReadsAndSeeks) {
  // Ten bytes: "AB" at 0, CR LF at 2, "CDEFGH" from 4 to 9. The line read leaves the position at 4
  // and the two bytes after it leave it at 6, although more of the file has been read ahead.
  WriteHost("MIX.BIN", "AB\r\nCDEFGH");
  dos::File file = dos::Open("MIX.BIN", dos::Access::ReadWrite);
  EXPECT_EQ(dos::ReadLine(file), "AB");
  char bytes[8] = {};
  ASSERT_EQ(dos::Read(file, bytes, 2), 2u);
  EXPECT_EQ(std::string(bytes, 2), "CD") << "expected the bytes right after the line";
  dos::Write(file, "xy", 2);  // at position 6, over "EF"
  dos::Seek(file, 1);
  ASSERT_EQ(dos::Read(file, bytes, 3), 3u);
  EXPECT_EQ(std::string(bytes, 3), "B\r\n");
  dos::Seek(file, 8);
  EXPECT_EQ(dos::Read(file, bytes, 8), 2u) << "expected 2 bytes before the end";
  // The write at 6 replaced two bytes and added none, so the size is still 10.
  EXPECT_EQ(dos::FileSize(file), 10u);
  dos::Close(file);
  EXPECT_EQ(ReadHost("MIX.BIN"), "AB\r\nCDxyGH");
}

// A seek into the text already read ahead is served from it; the position it leaves is
// the one asked for, for lines, byte runs and writes alike.
TEST_F(DosFiles, SeeksInsideTheReadAheadLandWhereAsked) {
  // The lines start at 0, 5 and 10, and the file has 17 bytes, so the first ReadLine can read all
  // of it ahead.
  WriteHost("S.TXT", "ONE\r\nTWO\r\nTHREE\r\n");
  dos::File file = dos::Open("S.TXT", dos::Access::ReadWrite);
  EXPECT_EQ(dos::ReadLine(file), "ONE");
  EXPECT_EQ(dos::ReadLine(file), "TWO");
  dos::Seek(file, 5);
  EXPECT_EQ(dos::FilePos(file), 5u);
  EXPECT_EQ(dos::ReadLine(file), "TWO") << "expected the line at 5 again";
  dos::Seek(file, 0);
  EXPECT_EQ(dos::ReadLine(file), "ONE");
  // One past the start of "THREE", so a byte run gets "HRE".
  dos::Seek(file, 11);
  char bytes[3] = {};
  ASSERT_EQ(dos::Read(file, bytes, 3), 3u);
  EXPECT_EQ(std::string(bytes, 3), "HRE");
  dos::Seek(file, 0);
  EXPECT_EQ(dos::ReadLine(file), "ONE");
  dos::Seek(file, 5);
  // The write has to go to position 5, not to where reading ahead has left the host file; there it
  // would land after "THREE".
  dos::Write(file, "tw", 2);
  dos::Close(file);
  EXPECT_EQ(ReadHost("S.TXT"), "ONE\r\ntwO\r\nTHREE\r\n");
}

TEST_F(DosFiles, ReadOnlyFilesCannotBeWrittenEmptiedOrDeleted) {
  WriteHost("RO.TXT", "keep");
  std::filesystem::permissions(Host("RO.TXT"), test_support::kReadOnly);
  EXPECT_EQ(dos::Try([] { dos::Open("RO.TXT", dos::Access::Write); }), 5);
  EXPECT_EQ(dos::Try([] { dos::Open("RO.TXT", dos::Access::ReadWrite); }), 5);
  EXPECT_EQ(dos::Try([] { dos::Append("RO.TXT"); }), 5);
  EXPECT_EQ(dos::Try([] { dos::Create("RO.TXT"); }), 5);
  EXPECT_EQ(dos::Try([] { dos::Delete("RO.TXT"); }), 5);
  // Create must refuse before it empties anything, so the contents are checked after all five
  // attempts.
  EXPECT_EQ(ReadHost("RO.TXT"), "keep");
  dos::File file = dos::Open("RO.TXT", dos::Access::Read);
  EXPECT_EQ(dos::ReadLine(file), "keep");
  // The number comes from how this handle was opened, not from a new look at the file.
  EXPECT_EQ(dos::Try([&] { dos::WriteLine(file, "x"); }), 5) << "opened for reading only";
  dos::Close(file);
}

TEST_F(DosFiles, HandlesThatAreNotOpenGive103) {
  WriteHost("A.TXT", "a");
  dos::File file = dos::Open("A.TXT", dos::Access::Read);
  // Close sets only the variable it is given to -1. The copy keeps the old number, so it can be
  // refused only by a check that the handle itself is still open.
  dos::File copy = file;
  dos::Close(file);
  EXPECT_EQ(file.handle, -1);
  EXPECT_EQ(dos::Try([&] { dos::Close(file); }), 103);
  EXPECT_EQ(dos::Try([&] { dos::Close(copy); }), 103);
  EXPECT_EQ(dos::Try([&] { dos::ReadLine(copy); }), 103);
  EXPECT_EQ(dos::Try([&] { dos::EndOfFile(copy); }), 103);
  char byte;
  EXPECT_EQ(dos::Try([&] { dos::Read(dos::File{}, &byte, 1); }), 103);
  // A handle number that no opening in this test has given.
  EXPECT_EQ(dos::Try([&] { dos::Seek(dos::File{7}, 0); }), 103);
}

TEST_F(DosFiles, CreateEmptiesAndAppendWritesAtTheEnd) {
  WriteHost("L.TXT", "OLD CONTENT");
  // The small letters find the existing L.TXT, which is emptied in place.
  dos::File file = dos::Create("l.txt");
  dos::Close(file);
  EXPECT_EQ(ReadHost("L.TXT"), "");

  // An end mark left by an editor is written over, so that readers see the new line.
  WriteHost("V.TXT", "A\r\n\x1A");
  // The mark stands at position 3, after "A" and CR LF. "B" is written from there; behind the mark
  // it would be hidden, since reading stops at Ctrl-Z.
  file = dos::Append("v.txt");
  dos::WriteLine(file, "B");
  dos::Close(file);
  EXPECT_EQ(ReadHost("V.TXT"), "A\r\nB\r\n");

  EXPECT_EQ(dos::Try([] { dos::Append("NONE.TXT"); }), 2);
  EXPECT_FALSE(HostExists("NONE.TXT"));
}

TEST_F(DosFiles, RenameReplacesTheTargetInOneStep) {
  WriteHost("VIQ.TMP", "new");
  WriteHost("VIQ_VIEW.DAT", "old");
  struct stat source {};
  ASSERT_EQ(stat(Host("VIQ.TMP").c_str(), &source), 0);
  dos::Rename("viq.tmp", "viq_view.dat");
  struct stat target {};
  ASSERT_EQ(stat(Host("VIQ_VIEW.DAT").c_str(), &target), 0);
  // The same inode shows that the file was renamed. A copy would have its own, and could be left
  // half written.
  EXPECT_EQ(target.st_ino, source.st_ino) << "expected the source itself to take the name";
  EXPECT_EQ(ReadHost("VIQ_VIEW.DAT"), "new");
  EXPECT_FALSE(HostExists("VIQ.TMP"));

  // The source is gone by now, so this fails with 2, and the target must survive the attempt.
  EXPECT_EQ(dos::Try([] { dos::Rename("VIQ.TMP", "VIQ_VIEW.DAT"); }), 2);
  EXPECT_EQ(ReadHost("VIQ_VIEW.DAT"), "new");
  dos::Rename("VIQ_VIEW.DAT", "fresh.dat");
  EXPECT_TRUE(HostExists("FRESH.DAT")) << "expected the new name in capitals";

  // A read-only list is not replaced behind the user's back.
  WriteHost("VIQ.TMP", "newer");
  std::filesystem::permissions(Host("FRESH.DAT"), test_support::kReadOnly);
  // A host rename needs write permission on the directory, not on the target, so POSIX would allow
  // this one; the refusal has to come from a check of the target itself.
  EXPECT_EQ(dos::Try([] { dos::Rename("VIQ.TMP", "FRESH.DAT"); }), 5);
  EXPECT_EQ(ReadHost("FRESH.DAT"), "new");
  EXPECT_EQ(ReadHost("VIQ.TMP"), "newer");
}

TEST_F(DosFiles, DeleteRemovesFilesOnly) {
  WriteHost("GONE.TXT", "x");
  MakeHostDir("SUB");
  dos::Delete("gone.txt");
  EXPECT_FALSE(HostExists("GONE.TXT"));
  EXPECT_EQ(dos::Try([] { dos::Delete("GONE.TXT"); }), 2);
  // A directory gives 5, a missing file 2, and a missing directory on the way 3.
  EXPECT_EQ(dos::Try([] { dos::Delete("SUB"); }), 5);
  EXPECT_EQ(dos::Try([] { dos::Delete("NOPE\\X.TXT"); }), 3);
}

int64_t LocalSeconds(int year, int month, int day, int hour, int minute, int second) {
  struct tm local {};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // With -1 mktime works out itself whether summer time applies, so the June case holds in
  // whichever time zone the tests run.
  local.tm_isdst = -1;
  return mktime(&local);
}

TEST_F(DosFiles, DosTimePacksLocalTimeInTwoSecondSteps) {
  struct Case {
    int64_t seconds;
    uint32_t packed;
  };
  // The upper 16 bits hold the years since 1980 shifted by 9, the month by 5, and the day; the
  // lower 16 hold the hour shifted by 11, the minute by 5, and half the seconds. 2023 becomes 43,
  // and 58 seconds become 29.
  const Case cases[] = {
      {LocalSeconds(1980, 1, 1, 0, 0, 0), (1u << 5 | 1u) << 16},
      {LocalSeconds(2023, 6, 15, 13, 45, 58),
       (43u << 9 | 6u << 5 | 15u) << 16 | (13u << 11 | 45u << 5 | 29u)},
      {LocalSeconds(1994, 12, 31, 23, 59, 30),
       (14u << 9 | 12u << 5 | 31u) << 16 | (23u << 11 | 59u << 5 | 15u)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos::PackTime(c.seconds), c.packed) << "at " << c.seconds;
    // The way back is exact only because every case has even seconds; an odd one would come back a
    // second early.
    EXPECT_EQ(dos::UnpackTime(c.packed), c.seconds) << "packed " << c.packed;
  }
  EXPECT_EQ(dos::PackTime(LocalSeconds(2023, 6, 15, 13, 45, 59)), cases[1].packed)
      << "odd seconds round down";
  // The year has no room for a negative count, so 1975 gives the same value as the first case, 1
  // January 1980 at 00:00.
  EXPECT_EQ(dos::PackTime(LocalSeconds(1975, 5, 5, 5, 5, 5)), cases[0].packed)
      << "before 1980 is held at its start";
}

TEST_F(DosFiles, FileTimeGivenBeforeTheLastWriteStands) {
  // 7 March 1994, 10:20:10, the seconds being stored as 5.
  const uint32_t stamp = (14u << 9 | 3u << 5 | 7u) << 16 | (10u << 11 | 20u << 5 | 5u);
  dos::File file = dos::Create("STAMP.TXT");
  // The line written next would set the host's time to now, so the stamp has to be kept and be in
  // force again once the file is closed.
  dos::SetFileTime(file, stamp);
  dos::WriteLine(file, "written after the time was set");
  dos::Close(file);
  struct stat info {};
  ASSERT_EQ(stat(Host("STAMP.TXT").c_str(), &info), 0);
  EXPECT_EQ(static_cast<int64_t>(info.st_mtime), dos::UnpackTime(stamp));
  file = dos::Open("STAMP.TXT", dos::Access::Read);
  EXPECT_EQ(dos::GetFileTime(file), stamp);
  dos::Close(file);
}

TEST_F(DosFiles, TryGivesTheNumberAndPassesHaltsOn) {
  EXPECT_EQ(dos::Try([] {}), 0);
  EXPECT_EQ(dos::Try([] { platform::RunError(203); }), 203);
  // A Halt carries an exit code and a line, not a run-time error number, so Try must let it
  // through instead of turning it into a result.
  EXPECT_THROW(dos::Try([] { throw platform::Halt{1, "damaged"}; }), platform::Halt);
}

}  // namespace
