// What the DOS file services give for two programs on one installation: a scratch file
// made new whatever stands under its name, the host's lock between programs, and the
// version of a file that tells a rewrite apart.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/dos/dos.h"
#include "tests/platform/dos_fixture.h"
#include "tests/support/links.h"

namespace dos = platform::dos;
namespace fs = std::filesystem;

namespace {

class DosBetweenPrograms : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    MapDrive('C', Host(""));
    StartIn("");
    WriteHost("VIQ.PRG", "the program file");
  }

  // CreateNew("VIQ.TMP") and one line written: the number of its run-time error, or 0.
  int WriteScratch() {
    return dos::Try([] {
      dos::File file = dos::CreateNew("viq.tmp");
      dos::WriteLine(file, "new list");
      dos::Close(file);
    });
  }
};

// Whatever stands under the scratch name is removed and never written through: the file it
// is a link to, or another name of, keeps its bytes; a directory or a read-only file under
// the name is refused with 5 and stays.
TEST_F(DosBetweenPrograms, CreateNewNeverWritesThroughWhatStandsUnderTheName) {
  struct Case {
    const char* name;
    std::function<std::string()> plant;  // "" when planted, else why this host cannot
    int number;                          // CreateNew's outcome
  };
  const Case cases[] = {
      {"nothing", [] { return std::string(); }, 0},
      {"an old scratch file",
       [&] {
         WriteHost("VIQ.TMP", "left over, longer than new");
         return std::string();
       },
       0},
      {"a link to VIQ.PRG",
       [&] { return test_support::MakeLink(HostPath("VIQ.PRG"), HostPath("VIQ.TMP")); }, 0},
      {"a link to nothing",
       [&] { return test_support::MakeLink(HostPath("GONE.DAT"), HostPath("VIQ.TMP")); }, 0},
      {"a link out of the drive",
       [&] { return test_support::MakeLink(Root().parent_path(), HostPath("VIQ.TMP")); }, 0},
      {"a hard link of VIQ.PRG",
       [&] {
         std::error_code error;
         fs::create_hard_link(HostPath("VIQ.PRG"), HostPath("VIQ.TMP"), error);
         return error ? "no hard links here: " + error.message() : std::string();
       },
       0},
      {"a directory",
       [&] {
         MakeHostDir("VIQ.TMP");
         return std::string();
       },
       5},
      {"a read-only file",
       [&] {
         WriteHost("VIQ.TMP", "kept");
         fs::permissions(HostPath("VIQ.TMP"), test_support::kReadOnly);
         return std::string();
       },
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string cannot = c.plant();
    if (!cannot.empty()) {
      std::cout << "[ skipped  ] " << c.name << ": " << cannot << "\n";
      continue;
    }
    EXPECT_EQ(WriteScratch(), c.number);
    EXPECT_EQ(ReadHost("VIQ.PRG"), "the program file") << "expected VIQ.PRG untouched";
    if (c.number == 0) {
      EXPECT_FALSE(fs::is_symlink(HostPath("VIQ.TMP")));
      EXPECT_EQ(ReadHost("VIQ.TMP"), "new list\r\n");
    }
    std::error_code ignored;
    fs::permissions(HostPath("VIQ.TMP"), fs::perms::owner_all, ignored);
    fs::remove_all(HostPath("VIQ.TMP"));
  }
  EXPECT_TRUE(fs::exists(Root().parent_path())) << "expected the folder outside kept";
}

// The lock is one program's at a time: a second taking (another open of the lock file)
// waits, tries again and gives up while it is held, and has it once it is released, or once
// the holder's files are closed as at a program's end. The lock file is made empty, in
// capitals; a lock fault stops with 33.
TEST_F(DosBetweenPrograms, TheLockIsOneHoldersAtATime) {
  dos::Lock first, second;
  ASSERT_TRUE(dos::TakeLock("c:\\viq.lck", 0, first));
  EXPECT_TRUE(HostExists("VIQ.LCK"));
  EXPECT_EQ(ReadHost("VIQ.LCK"), "");
  EXPECT_FALSE(dos::TakeLock("C:\\VIQ.LCK", 0, second));
  EXPECT_FALSE(dos::TakeLock("C:\\VIQ.LCK", 150, second)) << "expected it still held after a wait";
  dos::ReleaseLock(first);
  ASSERT_TRUE(dos::TakeLock("C:\\VIQ.LCK", 0, second));
  dos::CloseLeftOpen();  // as when the program ends, however it ends
  EXPECT_TRUE(dos::TakeLock("C:\\VIQ.LCK", 0, first));
  dos::ReleaseLock(first);

  MakeHostDir("DIR.LCK");
  EXPECT_EQ(dos::Try([&] { dos::TakeLock("DIR.LCK", 0, first); }), 5);
  EXPECT_EQ(dos::Try([&] { dos::TakeLock("NOPE\\VIQ.LCK", 0, first); }), 3);
  Fault("lock:1");
  EXPECT_EQ(dos::Try([&] { dos::TakeLock("VIQ.LCK", 0, first); }), 33);
  EXPECT_EQ(dos::Try([&] { dos::TakeLock("VIQ.LCK", 0, first); }), 0) << "expected lock:1 only";
  dos::ReleaseLock(first);
}

// A file's version stays while it is only read, and changes with a rewrite through a
// scratch file, even one of the same size in the same second.
TEST_F(DosBetweenPrograms, VersionChangesWithEveryRewrite) {
  EXPECT_FALSE(dos::VersionOf("LIST.DAT"));
  WriteHost("LIST.DAT", "AAA\r\n");
  const std::optional<dos::FileVersion> first = dos::VersionOf("list.dat");
  ASSERT_TRUE(first);
  dos::File read = dos::Open("LIST.DAT", dos::Access::Read);
  dos::ReadLine(read);
  dos::Close(read);
  EXPECT_EQ(dos::VersionOf("LIST.DAT"), first);
  dos::File scratch = dos::CreateNew("VIQ.TMP");
  dos::WriteLine(scratch, "BBB");
  dos::Close(scratch);
  dos::Rename("VIQ.TMP", "LIST.DAT");
  EXPECT_NE(dos::VersionOf("LIST.DAT"), first);
}

}  // namespace
