// DOS names over a Windows folder: a DOS name is code page 437 bytes and a Windows name
// is Unicode, so the letters above 127 cross as the letters code page 437 shows for them,
// and the names Windows keeps for its devices are no files for DOS.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/platform/dos_fixture.h"

namespace {

namespace dos = platform::dos;
namespace fs = std::filesystem;

class DosNamesOnWindows : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    MakeHostDir("c");
    MapDrive('C', Host("c"));
    StartIn("c");
  }

  // The names in the drive's folder as Windows holds them.
  std::vector<std::wstring> Listed() const {
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(HostPath("c"))) {
      names.push_back(entry.path().filename().wstring());
    }
    return names;
  }
};

TEST_F(DosNamesOnWindows, CodePage437LettersAreTheirUnicodeLettersOnTheHost) {
  // "\xA0" is a acute (a letter the DOS emulator reaches, so it is made), "\x90" capital
  // E acute, "\xE1" sharp s, "\x9C" the pound sign.
  dos::File file = dos::Create("C:\\\xA0T\xA0.TXT");
  dos::Write(file, "x", 1);
  dos::Close(file);
  EXPECT_EQ(Listed(), std::vector<std::wstring>{L"\u00e1T\u00e1.TXT"});
  EXPECT_TRUE(dos::FileExists("C:\\\xA0t\xA0.txt"));
  dos::Delete("C:\\\xA0T\xA0.TXT");

  // Made on the host (as Explorer would), found by DOS in its own bytes.
  WriteHost(
      "c/\xC3\x89"
      "COLE.TXT",
      "school");
  WriteHost(
      "c/STRA\xC3\x9F"
      "E.\xC2\xA3",
      "street");
  EXPECT_TRUE(
      dos::FileExists("C:\\\x90"
                      "COLE.TXT"));
  EXPECT_TRUE(
      dos::FileExists("C:\\STRA\xE1"
                      "E.\x9C"));
  EXPECT_EQ(dos::MapHostToDos(Host("c/STRA\xC3\x9F"
                                   "E.\xC2\xA3"))
                .value_or("nothing"),
            "C:\\STRA\xE1"
            "E.\x9C");
  // Made by DOS: "\xE5" is sigma, a letter the DOS emulator reaches.
  dos::MakeDirectory("C:\\\xE5T\xE5");
  const std::vector<std::wstring> listed = Listed();
  EXPECT_NE(std::find(listed.begin(), listed.end(), L"\u03c3T\u03c3"), listed.end());
  dos::ChangeDirectory("C:\\\xE5T\xE5");
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\\xE5T\xE5");
}

TEST_F(DosNamesOnWindows, ByteDelBesideALetterAbove127StaysItselfAndIsFoundAgain) {
  // 0x7F in a DOS name is U+007F on the host, never the house picture the screen shows
  // for it, so a host entry of that name is found under it. DOS makes no such name (the
  // DOS emulator could not reach it).
  WriteHost("c/\x7F\xC3\xA9.TXT", "host");
  EXPECT_TRUE(dos::FileExists("C:\\\x7F\x82.TXT"));
  EXPECT_EQ(dos::MapHostToDos(Host("c/\x7F\xC3\xA9.TXT")).value_or("nothing"), "C:\\\x7F\x82.TXT");
  EXPECT_EQ(dos::Try([] { dos::Create("C:\\\x7F\xA0.TXT"); }), 5);
  EXPECT_EQ(Listed(), std::vector<std::wstring>{L"\u007f\u00e9.TXT"});
}

TEST_F(DosNamesOnWindows, HostNamesWithLettersCodePage437LacksAreNotSeen) {
  WriteHost("c/\xE6\x97\xA5\xE6\x9C\xAC.TXT", "host");  // two CJK letters
  EXPECT_FALSE(dos::MapHostToDos(Host("c/\xE6\x97\xA5\xE6\x9C\xAC.TXT")).has_value());
  // Listed without that entry: no DOS name finds it, whatever the bytes.
  EXPECT_EQ(dos::Try([] { dos::Open("C:\\??.TXT", dos::Access::Read); }), 2);
  EXPECT_EQ(dos::Try([] { dos::Open("C:\\\xE6\x97.TXT", dos::Access::Read); }), 2);
}

TEST_F(DosNamesOnWindows, NamesWindowsKeepsForItsDevicesAreNoFiles) {
  for (const std::string name :
       {"COM5", "com9.txt", "LPT4", "lpt9.dat", "COM\xFD", "CONIN$", "conout$.x"}) {
    SCOPED_TRACE(name);
    const std::string path = "C:\\" + name;
    EXPECT_EQ(dos::Try([&] { dos::Open(path, dos::Access::Read); }), 2);
    EXPECT_FALSE(dos::FileExists(path));
    EXPECT_EQ(dos::Try([&] { dos::Create(path); }), 5);
    EXPECT_EQ(dos::Try([&] { dos::MakeDirectory(path); }), 5);
    EXPECT_EQ(dos::Try([&] { dos::Create(path + "\\X.TXT"); }), 3);
  }
  // Names that only look like them are files.
  for (const std::string name : {"COM10", "COMX.TXT", "LPT", "CONSOLE"}) {
    SCOPED_TRACE(name);
    dos::File file = dos::Create("C:\\" + name);
    dos::Close(file);
    EXPECT_TRUE(dos::FileExists("C:\\" + name));
  }
  EXPECT_EQ(Listed().size(), 4u);
}

}  // namespace
