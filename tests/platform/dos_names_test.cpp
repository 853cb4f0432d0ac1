// DOS names over host directories: case, separators, '..' at the root, per-drive
// current directories, invalid drives, capitals for new names, and names that must
// not leave their drive.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "platform/host/host_paths.h"
#include "tests/platform/dos_fixture.h"
#include "tests/support/links.h"

namespace dos = platform::dos;

namespace {

// Drive C: is <tmp>/c, drive D: is <tmp>/d; the programs start in C:\DIR (host "Dir"),
// and D:'s own current directory is \WORK.
class DosNames : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    WriteHost("c/Dir/Sub/file.txt", "sub");
    WriteHost("c/Dir/x.txt", "x");
    WriteHost("c/readme.TXT", "readme");
    WriteHost("d/work/a.txt", "a");
    WriteHost("outside/secret.txt", "secret");
    MapDrive('C', Host("c"));
    MapDrive('D', Host("d"));
    StartIn("c/Dir");
    dos::ChangeDirectory("D:\\WORK");
    dos::SetCurrentDrive(3);
  }
};

TEST_F(DosNames, NamesResolveToHostPaths) {
  struct Case {
    const char* name;
    const char* host;  // relative to the scratch directory; nullptr: no host path
  };
  const Case cases[] = {
      // Case does not matter when a name is looked up.
      {"C:\\DIR\\SUB\\FILE.TXT", "c/Dir/Sub/file.txt"},
      {"C:\\DIR\\X.TXT", "c/Dir/x.txt"},
      {"c:/dir/x.txt", "c/Dir/x.txt"},
      {"c:\\Dir/sub\\FILE.txt", "c/Dir/Sub/file.txt"},
      // Relative to the drive's own current directory.
      {"SUB\\FILE.TXT", "c/Dir/Sub/file.txt"},
      {".\\SUB\\.\\FILE.TXT", "c/Dir/Sub/file.txt"},
      {"D:A.TXT", "d/work/a.txt"},
      {"\\README.TXT", "c/readme.TXT"},
      // '..' stops at the root.
      {"..\\..\\..\\README.TXT", "c/readme.TXT"},
      {"D:\\..\\..\\WORK\\A.TXT", "d/work/a.txt"},
      {"C:\\..\\..\\d\\work\\a.txt", "c/D/WORK/A.TXT"},
      // Host-looking names are names on the drive.
      {"/outside/secret.txt", "c/OUTSIDE/SECRET.TXT"},
      // Missing parts in capitals.
      {"C:\\Dir\\new.txt", "c/Dir/NEW.TXT"},
      {"C:\\nope\\x.txt", "c/NOPE/X.TXT"},
      {"C:", "c/Dir"},
      {"C:\\", "c"},
      // Unmapped letter.
      {"Q:\\X.TXT", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string> host = dos::MapDosToHost(c.name);
    if (c.host == nullptr) {
      EXPECT_FALSE(host.has_value()) << c.name << ": expected no host path, got " << *host;
    } else {
      ASSERT_TRUE(host.has_value()) << c.name << ": expected " << c.host << ", got nothing";
      EXPECT_EQ(*host, Host(c.host)) << c.name;
    }
  }
}

TEST_F(DosNames, OpeningFailsWithTheDosNumber) {
  struct Case {
    const char* name;
    int error;
  };
  const Case cases[] = {
      {"C:\\DIR\\NONE.TXT", 2},     {"C:\\NOPE\\X.TXT", 3}, {"Q:\\X.TXT", 3},
      {"C:\\README.TXT\\X.TXT", 3}, {"C:\\DIR\\SUB", 5},    {"C:\\DIR\\SUB\\FILE.TXT", 0},
  };
  for (const Case& c : cases) {
    int error = dos::Try([&] {
      dos::File file = dos::Open(c.name, dos::Access::Read);
      dos::Close(file);
    });
    EXPECT_EQ(error, c.error) << c.name << ": expected " << c.error << ", got " << error;
  }
}

TEST_F(DosNames, FailureIsReportedAtTheCallersPlace) {
  const std::source_location here = std::source_location::current();
  try {
    dos::Open("C:\\NONE.TXT", dos::Access::Read, here);
    FAIL() << "expected a run-time error, got none";
  } catch (const platform::Stop& stop) {
    EXPECT_EQ(stop.error_number, 2);
    EXPECT_EQ(stop.line, platform::RunTimeErrorLine(2, here));
  }
}

TEST_F(DosNames, CreatedNamesAreInCapitalsExistingOnesKeepTheirs) {
  dos::File file = dos::Create("c:\\Dir\\sub\\newfile.txt");
  dos::Close(file);
  dos::MakeDirectory("c:\\Dir\\newdir");
  file = dos::Create("C:\\README.txt");
  dos::Close(file);
  EXPECT_TRUE(HostExists("c/Dir/Sub/NEWFILE.TXT")) << "expected c/Dir/Sub/NEWFILE.TXT";
  EXPECT_TRUE(HostExists("c/Dir/NEWDIR")) << "expected c/Dir/NEWDIR";
  EXPECT_TRUE(HostExists("c/readme.TXT")) << "expected the existing name to be emptied";
  EXPECT_FALSE(HostExists("c/README.TXT")) << "expected no second file README.TXT";
  EXPECT_EQ(ReadHost("c/readme.TXT"), "");
}

// The one table of the name rules: what DOS makes of a typed name, or that it names
// nothing. Each row is created, looked up again, and tried as a directory, a path on the
// way, a rename target and a deletion, from the drive's root.
TEST_F(DosNames, TypedNamesAreMadeAndFoundAsDosMakesThem) {
  struct Case {
    std::string typed;
    const char* dos;        // the name DOS makes, nullptr: no name (invalid or a device)
    const char* also = "";  // another typed name that DOS makes the same, found alike
  };
  std::vector<Case> cases = {
      {"verylongname", "VERYLONG", "VeryLongNameToo"},
      {"viq.directory", "VIQ.DIR", "VIQ.DIRT"},
      {"LongFileName.Text", "LONGFILE.TEX", "longfile.tex"},
      {"12345678.123", "12345678.123"},
      {"abc.", "ABC", "ABC"},
      {"a", "A"},
      {"x-1_~$!.#@%", "X-1_~$!.#@%"},
      // Code page 437 letters count as letters, where the DOS emulator reaches them.
      {"\xA0t\xA0.txt", "\xA0T\xA0.TXT"},
      {"\x82t\x82.txt", nullptr},
      {"com5", "COM5"},  // not a device for DOS (Windows keeps it)
      {"console.sys", "CONSOLE.SYS"},
      {"v.i.q", nullptr},
      {".txt", nullptr},
      {"...", nullptr},
      {"a*b", nullptr},
      {"viq?", nullptr},
      {"viq7 ", nullptr},
      {" viq", nullptr},
      {"my file", nullptr},
      {"tab\tname", nullptr},
      {"a\x01"
       "b",
       nullptr},
      {"con", nullptr},
      {"CON.TXT", nullptr},
      {"Nul", nullptr},
      {"aux.dat", nullptr},
      {"prn", nullptr},
      {"com1", nullptr},
      {"COM4.x", nullptr},
      {"lpt1", nullptr},
      {"lpt3.prn", nullptr},
      {"clock$", nullptr},
      {"verylongcon", "VERYLONG"},  // cut first: a long name is never a device
  };
  for (char c : std::string("\"+,;=[]|<>:")) cases.push_back({std::string("a") + c + "b", nullptr});
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    // A name the host keeps for a device of its own is no file for DOS there either
    // (the host's own tests show which those are).
    if (c.dos != nullptr && !platform::host::CanHold(c.dos)) continue;
    const std::string name = "C:\\" + c.typed;
    const bool made = c.dos != nullptr;
    // The host file's name: code page 437 letters in the host's spelling of them.
    const std::string host = c.dos != nullptr ? "c/" + platform::host::HostSpelling(c.dos) : "";
    int error = dos::Try([&] {
      dos::File file = dos::Create(name);
      dos::Write(file, "x", 1);
      dos::Close(file);
    });
    EXPECT_EQ(error, made ? 0 : 5) << "create: expected " << (made ? 0 : 5) << ", got " << error;
    if (made) {
      EXPECT_TRUE(HostExists(host)) << "expected the host file " << host;
      for (const std::string& spelling : {c.typed, std::string(c.also)}) {
        if (spelling.empty()) continue;
        EXPECT_TRUE(dos::FileExists("C:\\" + spelling)) << spelling << ": expected found";
        EXPECT_EQ(dos::MapDosToHost("C:\\" + spelling).value_or("nothing"), Host(host));
      }
      EXPECT_EQ(dos::ExpandPath(name), std::string("C:\\") + c.dos);
      dos::Delete(name);
      EXPECT_FALSE(HostExists(host)) << "expected it deleted";
      dos::MakeDirectory(name);
      dos::ChangeDirectory(name);
      EXPECT_EQ(dos::CurrentDirectory(), std::string("C:\\") + c.dos);
      EXPECT_EQ(dos::MapHostToDos(Host(host)).value_or("nothing"),
                std::string("C:\\") + c.dos + "\\");
      dos::ChangeDirectory("C:\\DIR");
      std::filesystem::remove(HostPath(host));
      continue;
    }
    const int open_error = dos::Try([&] { dos::Open(name, dos::Access::Read); });
    EXPECT_EQ(open_error, 2) << "open: expected 2, got " << open_error;
    EXPECT_FALSE(dos::FileExists(name));
    EXPECT_FALSE(dos::MapDosToHost(name).has_value());
    EXPECT_EQ(dos::Try([&] { dos::Delete(name); }), 2) << "delete";
    EXPECT_EQ(dos::Try([&] { dos::Rename("C:\\README.TXT", name); }), 5) << "rename target";
    EXPECT_EQ(dos::Try([&] { dos::MakeDirectory(name); }), 5) << "make directory";
    EXPECT_EQ(dos::Try([&] { dos::ChangeDirectory(name); }), 3) << "change directory";
    EXPECT_EQ(dos::Try([&] { dos::Create(name + "\\X.TXT"); }), 3) << "a directory on the way";
    EXPECT_EQ(dos::Try([&] { dos::Open(name + "\\X.TXT", dos::Access::Read); }), 3);
  }
  // Nothing but the rows that DOS can name reached the host, and README.TXT stayed.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(Host("c"))) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"Dir", "readme.TXT"}));
}

// Host entries whose names DOS could not hold do not exist for DOS: not found, not
// overwritten, and a name DOS makes beside them is a name of its own.
TEST_F(DosNames, HostEntriesWithoutA83NameAreNotSeen) {
  WriteHost("c/VeryLongName/VIQ.COM", "host");
  WriteHost("c/viq.directory/VIQ.COM", "host");
  WriteHost("c/My Files/VIQ.COM", "host");
  WriteHost("c/LongFileName.TEXT", "host");
  WriteHost("c/a.b.c", "host");
  // Names Windows cannot hold (it keeps CON for its console, drops a final dot): where the
  // host made them as written, DOS does not see them.
  WriteHost("c/con", "host");
  WriteHost("c/Trail.", "host");
  const bool con_made = HostExists("c/con");
  const bool trail_made = HostExists("c/Trail.");
  struct Case {
    const char* name;
    int error;
    bool tried = true;
  };
  const Case opens[] = {
      {"C:\\VERYLONGNAME\\VIQ.COM", 3}, {"C:\\VIQ.DIRECTORY\\VIQ.COM", 3},
      {"C:\\VIQ.DIR\\VIQ.COM", 3},      {"C:\\LONGFILENAME.TEXT", 2},
      {"C:\\LONGFILE.TEX", 2},          {"C:\\CON", 2, con_made},
      {"C:\\TRAIL", 2, trail_made},
  };
  for (const Case& c : opens) {
    if (!c.tried) continue;
    int error = dos::Try([&] { dos::Open(c.name, dos::Access::Read); });
    EXPECT_EQ(error, c.error) << c.name << ": expected " << c.error << ", got " << error;
  }
  EXPECT_EQ(dos::Try([] { dos::ChangeDirectory("C:\\VERYLONGNAME"); }), 3);
  dos::MakeDirectory("C:\\VERYLONGNAME");
  dos::File file = dos::Create("C:\\LONGFILENAME.TEXT");
  dos::Close(file);
  EXPECT_TRUE(HostExists("c/VERYLONG")) << "expected a directory of its own";
  EXPECT_TRUE(HostExists("c/LONGFILE.TEX")) << "expected a file of its own";
  EXPECT_EQ(ReadHost("c/VeryLongName/VIQ.COM"), "host");
  EXPECT_EQ(ReadHost("c/LongFileName.TEXT"), "host");
  EXPECT_EQ(dos::Try([] { dos::Create("C:\\CON"); }), 5);
  if (con_made) {
    EXPECT_EQ(ReadHost("c/con"), "host");
  }
  EXPECT_FALSE(dos::MapHostToDos(Host("c/VeryLongName/VIQ.COM")).has_value())
      << "expected no DOS name for a file DOS cannot reach";
}

TEST_F(DosNames, MakeDirectoryRefusesExistingNamesAndMissingParents) {
  EXPECT_EQ(dos::Try([] { dos::MakeDirectory("C:\\DIR\\SUB"); }), 5);
  EXPECT_EQ(dos::Try([] { dos::MakeDirectory("C:\\README.TXT"); }), 5);
  EXPECT_EQ(dos::Try([] { dos::MakeDirectory("C:\\NOPE\\NEW"); }), 3);
  EXPECT_EQ(dos::Try([] { dos::MakeDirectory("Q:\\NEW"); }), 3);
  EXPECT_FALSE(HostExists("c/NOPE"));
}

TEST_F(DosNames, EachDriveKeepsItsCurrentDirectory) {
  EXPECT_EQ(dos::CurrentDrive(), 3);
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\DIR");
  EXPECT_EQ(dos::CurrentDirectory(4), "D:\\WORK");

  dos::ChangeDirectory("SUB");
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\DIR\\SUB");
  dos::ChangeDirectory("D:..");  // selects D: and leaves C:\DIR\SUB as it is
  EXPECT_EQ(dos::CurrentDrive(), 4);
  EXPECT_EQ(dos::CurrentDirectory(), "D:\\");
  EXPECT_EQ(dos::CurrentDirectory(3), "C:\\DIR\\SUB");
  EXPECT_TRUE(dos::FileExists("C:FILE.TXT"));
  EXPECT_TRUE(dos::FileExists("WORK\\A.TXT"));

  dos::ChangeDirectory("C:\\");
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\");
  EXPECT_EQ(dos::CurrentDrive(), 3);
}

TEST_F(DosNames, FailedChangesOfDirectoryChangeNothing) {
  const char* names[] = {"C:\\NOPE", "C:\\README.TXT", "Q:\\", "D:\\NOPE"};
  for (const char* name : names) {
    int error = dos::Try([&] { dos::ChangeDirectory(name); });
    EXPECT_EQ(error, 3) << name << ": expected 3, got " << error;
    EXPECT_EQ(dos::CurrentDrive(), 3) << name;
    EXPECT_EQ(dos::CurrentDirectory(), "C:\\DIR") << name;
    EXPECT_EQ(dos::CurrentDirectory(4), "D:\\WORK") << name;
  }
  dos::SetCurrentDrive(17);  // Q: is not mapped
  EXPECT_EQ(dos::CurrentDrive(), 3);
}

TEST_F(DosNames, ExpandPathGivesTheAbsoluteNameInCapitals) {
  struct Case {
    const char* name;
    const char* expanded;
  };
  const Case cases[] = {
      {"sub\\..\\x.txt", "C:\\DIR\\X.TXT"},
      {"c:/a/./b/../c.txt", "C:\\A\\C.TXT"},
      {"C:\\..\\..\\", "C:\\"},
      {"\\new\\name.ext", "C:\\NEW\\NAME.EXT"},
      {"d:file", "D:\\WORK\\FILE"},
      {"d:\\", "D:\\"},
      {"..", "C:\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos::ExpandPath(c.name), c.expanded) << c.name;
  }
}

TEST_F(DosNames, FileExistsOnlyForRegularFiles) {
  EXPECT_TRUE(dos::FileExists("SUB\\FILE.TXT"));
  EXPECT_TRUE(dos::FileExists("C:\\readme.txt"));
  EXPECT_FALSE(dos::FileExists("SUB")) << "a directory is not a file";
  EXPECT_FALSE(dos::FileExists("FILE.TXT")) << "no search beyond the current directory";
  EXPECT_FALSE(dos::FileExists("Q:\\FILE.TXT"));
}

TEST_F(DosNames, FreeSpaceOfValidAndInvalidDrives) {
  EXPECT_GT(dos::FreeSpace(0), 0);
  // Drive 0 is the current drive, C:. Other tests write to the same host file system
  // meanwhile, so the two readings may differ by what they wrote in between.
  const int64_t current = dos::FreeSpace(0), c = dos::FreeSpace(3);
  EXPECT_LT(std::llabs(current - c), int64_t{256} << 20)
      << "expected drive 0 to be C:, got " << current << " and " << c << " free bytes";
  EXPECT_EQ(dos::FreeSpace(17), -1) << "Q: is not mapped";
  EXPECT_EQ(dos::FreeSpace(27), -1);
  EXPECT_EQ(dos::FreeSpace(-1), -1);
}

TEST_F(DosNames, MapHostToDosKeepsHostCase) {
  EXPECT_EQ(dos::MapHostToDos(Host("c/Dir/Sub/file.txt")).value_or("nothing"),
            "C:\\Dir\\Sub\\file.txt");
  EXPECT_EQ(dos::MapHostToDos(Host("c/Dir")).value_or("nothing"), "C:\\Dir\\");
  EXPECT_EQ(dos::MapHostToDos(Host("d")).value_or("nothing"), "D:\\");
  EXPECT_FALSE(dos::MapHostToDos(Host("outside/secret.txt")).has_value());
  EXPECT_FALSE(dos::MapHostToDos(Host("c/none")).has_value());
}

TEST_F(DosNames, LinksOutOfTheDriveAreRefused) {
  VIQ_LINK_OR_SKIP(Host("outside"), Host("c/out"));
  VIQ_LINK_OR_SKIP(Host("outside/secret.txt"), Host("c/escape.txt"));
  VIQ_LINK_OR_SKIP(Host("outside/new.txt"), Host("c/dangling.txt"));
  VIQ_LINK_OR_SKIP("Dir", Host("c/inside"));

  struct Case {
    const char* name;
    int error;
  };
  const Case opens[] = {{"C:\\OUT\\SECRET.TXT", 5},
                        {"C:\\ESCAPE.TXT", 5},
                        {"C:\\DANGLING.TXT", 5},
                        {"C:\\INSIDE\\SUB\\FILE.TXT", 0}};
  for (const Case& c : opens) {
    int error = dos::Try([&] {
      dos::File file = dos::Open(c.name, dos::Access::ReadWrite);
      dos::Close(file);
    });
    EXPECT_EQ(error, c.error) << c.name << ": expected " << c.error << ", got " << error;
  }
  for (const char* name : {"C:\\OUT\\NEW.TXT", "C:\\ESCAPE.TXT", "C:\\DANGLING.TXT"}) {
    EXPECT_EQ(dos::Try([&] { dos::Create(name); }), 5) << name;
    EXPECT_FALSE(dos::FileExists(name)) << name;
    EXPECT_FALSE(dos::MapDosToHost(name).has_value()) << name;
  }
  // Deleting the name removes the link itself, never the file outside it points to.
  EXPECT_EQ(dos::Try([] { dos::Delete("C:\\ESCAPE.TXT"); }), 0);
  EXPECT_FALSE(std::filesystem::is_symlink(Host("c/escape.txt")))
      << "expected the link itself removed";
  EXPECT_EQ(dos::Try([] { dos::ChangeDirectory("C:\\OUT"); }), 5);
  EXPECT_EQ(ReadHost("outside/secret.txt"), "secret");
  EXPECT_FALSE(HostExists("outside/new.txt"));
  EXPECT_FALSE(HostExists("outside/NEW.TXT"));
}

// Copying a file onto itself empties it: every way of reaching one file must be known.
TEST_F(DosNames, SameFileSeesEverySpellingLinkAndSecondDriveOfOneFile) {
  const std::string no_link = test_support::MakeLink("Dir", Host("c/inside"));
  MapDrive('E', Host("c/Dir"));
  StartIn("c/Dir");
  struct Case {
    const char* a;
    const char* b;
    bool same;
    bool through_link = false;
  };
  const Case cases[] = {
      {"C:\\DIR\\SUB\\FILE.TXT", "c:/dir/./sub\\file.txt", true},
      {"C:\\DIR\\SUB\\FILE.TXT", "C:\\DIR\\SUB\\..\\SUB\\FILE.TXT", true},
      {"C:\\DIR\\SUB\\FILE.TXT", "C:\\INSIDE\\SUB\\FILE.TXT", true, true},
      {"C:\\DIR\\SUB\\FILE.TXT", "E:\\SUB\\FILE.TXT", true},
      {"C:\\DIR\\SUB\\NEW.TXT", "E:\\SUB\\NEW.TXT", true},  // not there yet, one place
      {"C:\\DIR\\SUB\\FILE.TXT", "C:\\README.TXT", false},
      {"C:\\DIR\\X.TXT", "E:\\SUB\\X.TXT", false},
      {"C:\\DIR\\X.TXT", "Q:\\DIR\\X.TXT", false},  // Q: is no drive
  };
  for (const Case& c : cases) {
    if (c.through_link && !no_link.empty()) {
      std::cout << "left out " << c.b << ": " << no_link << "\n";
      continue;
    }
    EXPECT_EQ(dos::SameFile(c.a, c.b), c.same)
        << c.a << " and " << c.b << ": expected " << (c.same ? "one file" : "two");
    EXPECT_EQ(dos::SameFile(c.b, c.a), c.same) << c.b << " and " << c.a;
  }
}

// Where the programs start: the host's current directory, on the drive that holds it.
class DosStart : public DosFixture {};

// A directory DOS cannot name on the way from the drive's root would leave the programs
// in a directory DOS cannot name: such a start is a drive of its own instead.
TEST_F(DosStart, AStartBelowANameDosCannotHoldIsADriveOfItsOwn) {
  struct Case {
    const char* start;
    const char* current;
  };
  const Case cases[] = {
      {"c/distribution", "D:\\"},
      {"c/My Files/viq", "D:\\"},
      {"c/VIQ/viq.directory", "D:\\"},
      {"c/viq/Sub", "C:\\VIQ\\SUB"},
      {"c", "C:\\"},
  };
  // Where the host ignores case, "c/viq/Sub" is made inside the "c/VIQ" made before it;
  // where it keeps case apart, "c/viq" and "c/VIQ" are one DOS name, which DOS cannot be
  // sure to take as the start: a drive of its own.
  const bool apart = HostNamesKeepCase();
  for (Case c : cases) {
    if (apart && std::string(c.start) == "c/viq/Sub") c.current = "D:\\";
    MakeHostDir(c.start);
    MapDrive('C', Host("c"));
    StartIn(c.start);
    const std::string start = c.start;
    const std::string on_disk = apart || start != "c/viq/Sub" ? start : "c/VIQ/Sub";
    EXPECT_EQ(dos::CurrentDirectory(), c.current) << c.start;
    EXPECT_EQ(dos::MapDosToHost(".").value_or("nothing"), Host(on_disk)) << c.start;
  }
}

TEST_F(DosStart, ADirectoryOutsideEveryDriveBecomesTheFirstFreeLetter) {
  MakeHostDir("c");
  MakeHostDir("elsewhere/deep");
  MapDrive('C', Host("c"));
  MapDrive('D', Host("c"));
  StartIn("elsewhere/deep");
  EXPECT_EQ(dos::CurrentDrive(), 5) << "expected E:, D: is taken";
  EXPECT_EQ(dos::CurrentDirectory(), "E:\\");
  EXPECT_EQ(dos::MapDosToHost("E:\\").value_or("nothing"), Host("elsewhere/deep"));
  EXPECT_EQ(dos::MapDosToHost("E:\\..\\X").value_or("nothing"), Host("elsewhere/deep/X"));
}

TEST_F(DosStart, TheDeepestDriveHoldingTheDirectoryIsCurrent) {
  MakeHostDir("c/Inner/Dir");
  MapDrive('C', Host(""));
  MapDrive('G', Host("c/Inner"));
  StartIn("c/Inner/Dir");
  EXPECT_EQ(dos::CurrentDrive(), 7);
  EXPECT_EQ(dos::CurrentDirectory(), "G:\\DIR");
  EXPECT_EQ(dos::CurrentDirectory(3), "C:\\");
}

// A directory argument as people at a host shell give it: a DOS name, or a host path
// (with or without its separator): its DOS name on the drive the user mapped that holds
// it, as the DOS emulator shows it, else a drive of its own, used again for the same
// directory.
TEST_F(DosStart, ADirectoryArgumentIsADosNameOrAHostDirectoryAsADrive) {
  MakeHostDir("c/VIQ");
  MakeHostDir("dos files/viq");
  WriteHost("c/VIQ.TXT", "a file");
  MapDrive('C', Host("c"));
  StartIn("c");
  struct Case {
    std::string argument;
    const char* program_dir;
    const char* host;  // what the program directory is on the host; nullptr: nothing
  };
  const Case cases[] = {
      {"C:\\VIQ\\", "C:\\VIQ\\", "c/VIQ"},
      {"c:\\viq", "c:\\viq\\", "c/VIQ"},
      {"VIQ/", "VIQ/", "c/VIQ"},
      {"C:", "C:", "c"},
      {Host("dos files/viq"), "D:\\", "dos files/viq"},
      {Host("dos files/viq") + "/", "D:\\", "dos files/viq"},
      {"../dos files/viq", "D:\\", "dos files/viq"},
      {Host("c/VIQ"), "C:\\VIQ\\", "c/VIQ"},  // on a mapped drive: its DOS name there
      {"C:\\NONE", "C:\\NONE", nullptr},
      {Host("c/VIQ.TXT"), nullptr, nullptr},  // a file: the argument stays as it is
      {"", "", nullptr},
  };
  for (const Case& c : cases) {
    const std::string program_dir = dos::DirectoryArgument(c.argument);
    EXPECT_EQ(program_dir, c.program_dir ? c.program_dir : c.argument) << c.argument;
    if (c.host != nullptr) {
      EXPECT_EQ(dos::MapDosToHost(program_dir + "X.TXT").value_or("nothing"),
                Host(std::string(c.host) + "/X.TXT"))
          << c.argument;
    }
  }
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\") << "expected the start unchanged";
}

TEST_F(DosStart, AMappingThatIsNoDirectoryIsAUsageError) {
  MapDrive('X', Host("missing"));
  try {
    dos::Reset();
    FAIL() << "expected a halt, got none";
  } catch (const platform::Halt& halt) {
    EXPECT_EQ(halt.exit_code, 2);
    EXPECT_NE(halt.line.find("VIQ_DRIVE_X"), std::string::npos) << halt.line;
  }
  env_.Restore();
}

// Names DOS could spell but that would not be the entry DOS uses: two host entries of
// one DOS name (refused on every use, never one of them picked), a new name the DOS
// emulator already shows for a long host name, a byte the emulator cannot reach. Each
// refusal says why in the run-time error's words.
TEST_F(DosNames, NamesThatDosWouldNotUseAsMadeAreRefusedWithWords) {
  MakeHostDir("c/Program Files");
  const bool apart = HostNamesKeepCase();
  if (apart) {
    WriteHost("c/Dup/VIQ.COM", "upper");
    WriteHost("c/Dup/viq.com", "lower");
    MakeHostDir("c/Twin");
    MakeHostDir("c/twin");
  }
  struct Case {
    const char* what;
    std::function<void()> use;
    const char* words;  // expected in the error's words
    bool needs_case = false;
  };
  const Case cases[] = {
      {"open one of two spellings", [] { dos::Open("C:\\DUP\\VIQ.COM", dos::Access::Read); },
       "which are one DOS name", true},
      {"create over two spellings", [] { dos::Create("C:\\DUP\\VIQ.COM"); },
       "which are one DOS name", true},
      {"a path through two folders of one name", [] { dos::Create("C:\\TWIN\\NEW.TXT"); },
       "which are one DOS name", true},
      {"a second folder of the emulator's name of a long one",
       [] { dos::MakeDirectory("C:\\PROGRA~2"); }, "shows the host entry \"Program Files\""},
      {"a file under that name", [] { dos::Create("C:\\progra~2.txt"); },
       "shows the host entry \"Program Files\""},
      {"a name of that form with no long host name it could stand for",
       [] { dos::MakeDirectory("C:\\OTHER~1"); }, "never made on the host"},
      {"a byte the emulator cannot reach", [] { dos::Create("C:\\CAF\x82.TXT"); },
       "code page 437 character 82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_case && !apart) continue;
    std::string words;
    int error = 0;
    try {
      c.use();
    } catch (const platform::Stop& stop) {
      error = stop.error_number;
      words = stop.explanation;
    }
    EXPECT_EQ(error, 5) << "expected 5, got " << error;
    EXPECT_NE(words.find(c.words), std::string::npos)
        << "expected \"" << c.words << "\" in " << words;
  }
  if (apart) {
    EXPECT_FALSE(dos::FileExists("C:\\DUP\\VIQ.COM")) << "expected neither spelling taken";
    EXPECT_EQ(ReadHost("c/Dup/VIQ.COM"), "upper");
    EXPECT_EQ(ReadHost("c/Dup/viq.com"), "lower");
  }
  // The bytes the emulator reaches are made.
  EXPECT_EQ(dos::Try([] {
              dos::File file = dos::Create("C:\\CAF\xA0.TXT");
              dos::Close(file);
            }),
            0);
}

}  // namespace
