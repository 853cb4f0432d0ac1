// The short names the DOS emulator shows for long host names and second spellings, read
// as DOS shows them: a typed PROGRA~1 finds "Program Files", in every service and below
// it; the numbers follow the host's listing order; nothing of that form is ever made.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "tests/platform/dos_fixture.h"

namespace dos = platform::dos;

namespace {

class DosShortNames : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    MakeHostDir("c");
    MapDrive('C', Host("c"));
  }

  void Start() { StartIn("c"); }

  // The host entries of `relative` in the order the host lists them.
  std::vector<std::string> Listed(const std::string& relative) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(HostPath(relative))) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // The host path a DOS name reaches, relative to the scratch folder, or "none".
  std::string Reached(const std::string& name) const {
    const std::optional<std::string> host = dos::MapDosToHost(name);
    if (!host) return "none";
    return std::filesystem::path(*host).lexically_relative(Root()).generic_string();
  }
};

// How the six letters and the extension form, one long name per stem, so that the
// host's order does not matter.
TEST_F(DosShortNames, EachLongNameIsFoundByTheNameDosShows) {
  const struct {
    const char* host;  // below C:
    const char* dos;
  } cases[] = {
      {"Program Files/EDITOR/EDIT.EXE", "C:\\PROGRA~1\\EDITOR\\EDIT.EXE"},
      {"My Games/x.txt", "C:\\mygame~1\\X.TXT"},
      {"name.with.dots.ext", "C:\\NAME~1.EXT"},
      {".hidden", "C:\\HIDDEN~1"},
      {"Abc Def Ghi.jpeg", "C:\\ABCDEF~1.JPE"},
      {"ab.c d", "C:\\AB~1.CD"},
      {"q.TOOLONG", "C:\\Q~1.TOO"},
      {"12345678901", "C:\\123456~1"},
  };
  for (const auto& c : cases) WriteHost(std::string("c/") + c.host, c.host);
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dos);
    EXPECT_EQ(Reached(c.dos), std::string("c/") + c.host);
    ASSERT_TRUE(dos::FileExists(c.dos));
    dos::File file = dos::Open(c.dos, dos::Access::Read);
    EXPECT_EQ(dos::ReadLine(file), c.host);
    dos::Close(file);
  }
  // Listed as DIR lists them, and each listed name found.
  const std::vector<std::string> listed = dos::SubDirectories("C:\\");
  EXPECT_NE(std::find(listed.begin(), listed.end(), "PROGRA~1"), listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), "MYGAME~1"), listed.end());
  for (const std::string& dir : listed) {
    EXPECT_EQ(dos::Try([&dir] { dos::ChangeDirectory("C:\\" + dir); }), 0) << dir;
  }
  // Relative to a current directory entered by its short name.
  dos::ChangeDirectory("C:\\PROGRA~1");
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\PROGRA~1");
  EXPECT_TRUE(dos::FileExists("EDITOR\\EDIT.EXE"));
  EXPECT_FALSE(dos::FileExists("C:\\PROGRA~2\\EDITOR\\EDIT.EXE"));
}

// The numbers: in the host's listing order, counted per six letters whatever the
// extension, the stem cut to five from the tenth; an entry whose 8.3 name an entry before
// it has is numbered too (viq after VIQ).
TEST_F(DosShortNames, NumbersFollowTheHostsListingOrder) {
  for (int i = 1; i <= 11; ++i) {
    WriteHost("c/long/longfilename" + std::string(i < 10 ? "0" : "") + std::to_string(i), "");
  }
  WriteHost("c/zeta/Zeta Long Name.txt", "");
  WriteHost("c/zeta/zeta long name2", "");
  WriteHost("c/zeta/zeta long name", "");
  const bool apart = HostNamesKeepCase();
  if (apart) {
    MakeHostDir("c/two/VIQ");
    MakeHostDir("c/two/viq");
  }
  Start();
  const std::vector<std::string> longs = Listed("c/long");
  for (size_t i = 0; i < longs.size(); ++i) {
    const std::string shown =
        i < 9 ? "LONGFI~" + std::to_string(i + 1) : "LONGF~" + std::to_string(i + 1);
    EXPECT_EQ(Reached("C:\\LONG\\" + shown), "c/long/" + longs[i]) << shown;
  }
  int number = 0;
  for (const std::string& name : Listed("c/zeta")) {
    const std::string shown =
        "ZETALO~" + std::to_string(++number) + (name.ends_with(".txt") ? ".TXT" : "");
    EXPECT_EQ(Reached("C:\\ZETA\\" + shown), "c/zeta/" + name) << shown;
  }
  if (apart) {
    const std::vector<std::string> two = Listed("c/two");
    EXPECT_EQ(Reached("C:\\TWO\\VIQ~1"), "c/two/" + two[1]) << "expected the second listed";
    EXPECT_EQ(Reached("C:\\TWO\\VIQ~2"), "none");
  }
}

// A host entry under the very name too: where the emulator shows another entry under it,
// which one DOS means is not sure, and the name is refused in words.
TEST_F(DosShortNames, AShortNameOfTwoEntriesIsRefused) {
  WriteHost("c/pf/PROGRA~1", "real");
  WriteHost("c/pf/Program Files", "long");
  Start();
  const std::vector<std::string> listed = Listed("c/pf");
  if (listed.front() == "PROGRA~1") {
    // Listed first, the host file keeps its name and the long one is numbered after it.
    EXPECT_EQ(Reached("C:\\PF\\PROGRA~1"), "c/pf/PROGRA~1");
    EXPECT_EQ(Reached("C:\\PF\\PROGRA~2"), "c/pf/Program Files");
    return;
  }
  EXPECT_EQ(dos::RefusalWords("C:\\PF\\PROGRA~1"),
            "the host folder " + Host("c/pf") +
                " holds \"PROGRA~1\", and the DOS emulator shows \"Program Files\" under that "
                "name too: rename one of them");
  EXPECT_EQ(dos::Try([] { dos::Open("C:\\PF\\PROGRA~1", dos::Access::Read); }), 5);
}

// New entries go where DOS puts them: into the host folder the short name stands for;
// no name of that form is made on the host.
TEST_F(DosShortNames, NewEntriesBelowAShortNameGoIntoTheHostFolder) {
  MakeHostDir("c/Program Files");
  Start();
  dos::MakeDirectory("C:\\PROGRA~1\\VIQ");
  dos::File file = dos::Create("C:\\PROGRA~1\\VIQ\\VIQ.COM");
  dos::Close(file);
  EXPECT_TRUE(HostExists("c/Program Files/VIQ/VIQ.COM"));
  for (const char* name : {"C:\\PROGRA~2", "C:\\NEW~1", "C:\\PROGRA~1\\VIQ\\SUB~3.TXT"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dos::Try([name] { dos::MakeDirectory(name); }), 5);
  }
  EXPECT_EQ(Listed("c").size(), 1u) << "expected nothing else made";
  EXPECT_EQ(Listed("c/Program Files/VIQ").size(), 1u);
}

}  // namespace
