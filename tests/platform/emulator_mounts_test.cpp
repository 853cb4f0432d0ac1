// Drives as the user's DOS emulator mounts them: the mount lines of its configuration
// read as the emulator runs them, the file the installed emulator reads chosen by its
// family's rules, no host root taken for C: while a configuration exists, and the drives
// DOS never writes on refused in words.
#include "platform/dos/private/emulator_mounts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "platform/host/host_places.h"
#include "tests/platform/dos_fixture.h"

namespace {

namespace dos = platform::dos;
namespace detail = platform::dos::detail;

bool OnWindows() {
  return platform::host::ProgramFileName("x") != "x";
}

class EmulatorMounts : public DosFixture {
 protected:
  void SetUp() override {
    DosFixture::SetUp();
    // "~" is the home folder of the host: HOME on POSIX, USERPROFILE on Windows.
    env_.Set("HOME", Host("home"));
    env_.Set("USERPROFILE", Host("home"));
    env_.Set("LOCALAPPDATA", Host("home/AppData/Local"));
    env_.Unset("XDG_CONFIG_HOME");
    MakeHostDir("home");
    MakeHostDir("games/VIQ");
    MakeHostDir("my games");
    MakeHostDir("other");
    MakeHostDir("start");
  }

  // The configuration `autoexec` lines in its [autoexec] section, read through
  // VIQ_DOS_CONF; the drives set up afresh in the folder "start".
  void Configure(const std::string& autoexec, const std::string& before = "") {
    WriteHost("dosbox.conf",
              "[sdl]\r\nfullscreen=false\r\n" + before + "[autoexec]\r\n" + autoexec);
    env_.Set("VIQ_DOS_CONF", Host("dosbox.conf"));
    StartIn("start");
  }

  // The words of the stop that setting up the drives in "start" ends with, "" for none.
  std::string StartStops() {
    try {
      StartIn("start");
    } catch (const platform::Halt& halt) {
      EXPECT_EQ(halt.exit_code, 2) << halt.line;
      return halt.line.empty() ? "(no words)" : halt.line;
    }
    return "";
  }

  // Letter -> host folder and origin of every drive that a variable or a mount made.
  static std::map<char, std::string> Mapped() {
    std::map<char, std::string> drives;
    for (const dos::DriveMapping& drive : dos::DriveTable()) {
      if (drive.origin == dos::DriveOrigin::Variable)
        drives[drive.letter] = drive.host_folder + " var";
      if (drive.origin == dos::DriveOrigin::Mount)
        drives[drive.letter] = drive.host_folder + " mount";
    }
    return drives;
  }

  std::string Quoted(const std::string& relative) const { return "\"" + Host(relative) + "\""; }
};

// The line reader: what each line mounts, and the lines it names as not followed.
TEST_F(EmulatorMounts, MountLinesAreReadAsTheEmulatorRunsThem) {
  struct Case {
    const char* name;
    std::string autoexec;
    std::map<int, std::string> expected;  // drive -> relative host folder ("" an image)
    std::vector<std::string> notes;       // each expected in one note, in order
  };
  const std::string games = Quoted("games"), my = Quoted("my games");
  const Case cases[] = {
      {"the forms people write",
       "@MOUNT C ~/../games\r\nmount d: " + my + " -t dir\r\nc:\r\n",
       {{2, "games"}, {3, "my games"}},
       {}},
      {"words after the folder are ignored",
       "mount c " + games + " # my C drive\n",
       {{2, "games"}},
       {}},
      {"a second mount of a letter leaves the first",
       "mount c " + games + "\nmount c " + my + "\n",
       {{2, "games"}},
       {"F:3: mount line without effect (drive C: is already mounted (F:2)"}},
      {"mount -u takes a letter back for a new mount",
       "mount c " + my + "\nmount -u c\nmount c " + games + "\nmount d " + games + "\nmount -u d\n",
       {{2, "games"}},
       {}},
      {"a tab parts no words: the line mounts nothing",
       "mount\tc\t" + games + "\nmount d\t" + games + "\n",
       {},
       {"F:2: the emulator mounts nothing by this line (a tab", "F:3: mount line skipped"}},
      {"CD-ROM, floppy and image drives are known by their kind",
       "mount e " + games + " -t cdrom -label GAMES -ioctl\nmount a " + games +
           " -t floppy\nimgmount f x.iso -t iso\nmount g x.iso -t iso\nimgmount 2 hdd.img\n",
       {{0, "games"}, {4, "games"}, {5, ""}, {6, ""}},
       {}},
      {"a folder that does not exist mounts nothing, and the letter stays free",
       "mount c " + Quoted("missing") + "\nmount c " + games + "\n",
       {{2, "games"}},
       {"does not exist, so the emulator mounts nothing"}},
      {"lines that cannot be followed here",
       "mount c games\nmount d " + games + " -t overlay\nmount e " + games + " -bogus\nmount f \"" +
           Host("games") + "\nmount gg " + games + "\nmount h ~no-such-user-here/x\n",
       {},
       {"relative: the emulator takes it from the folder it is started in", "overlay",
        "unknown option -bogus", "a quote left open", "gg is no drive letter",
        "the home folder ~no-such-user-here/x is not known here"}},
      {"MOUNT alone, other commands and other sections are no mounts",
       "mount\necho mount c /\n[dos]\nmount d " + games + "\n",
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const detail::MountReading reading = detail::ReadMountLines("[autoexec]\n" + c.autoexec, "F");
    std::map<int, std::string> got, expected;
    for (const detail::Mount& mount : reading.mounts) {
      got[mount.drive] = mount.kind == detail::MountKind::Image ? "" : mount.host_folder;
    }
    for (const auto& [drive, folder] : c.expected) {
      expected[drive] = folder.empty() ? "" : Host(folder);
    }
    // The host folder of "~/../games" is the home folder's parent's "games".
    for (auto& [drive, folder] : got) {
      if (!folder.empty()) folder = std::filesystem::path(folder).lexically_normal().string();
    }
    for (auto& [drive, folder] : expected) {
      if (!folder.empty()) folder = std::filesystem::path(folder).lexically_normal().string();
    }
    EXPECT_EQ(got, expected);
    ASSERT_EQ(reading.problems.size(), c.notes.size())
        << (reading.problems.empty() ? "" : reading.problems.front());
    for (size_t i = 0; i < c.notes.size(); ++i) {
      EXPECT_NE(reading.problems[i].find(c.notes[i]), std::string::npos)
          << "expected \"" << c.notes[i] << "\" in " << reading.problems[i];
      EXPECT_TRUE(reading.problems[i].starts_with("F:")) << reading.problems[i];
    }
  }
}

TEST_F(EmulatorMounts, AVariableWinsAndAFolderOnAMountedDriveIsItsDosNameThere) {
  MapDrive('C', HostPath("my games"));
  Configure("mount c " + Quoted("games") + "\nmount d " + Quoted("games") + "\n");
  EXPECT_EQ(Mapped(), (std::map<char, std::string>{{'C', Host("my games") + " var"},
                                                   {'D', Host("games") + " mount"}}));
  EXPECT_EQ(dos::DirectoryArgument(Host("games/VIQ")), "D:\\VIQ\\");
  EXPECT_FALSE(dos::ReachedWithoutMapping(Host("games/VIQ")));
  // Outside every mapped drive: a drive of its own, and said to be reached so.
  EXPECT_EQ(dos::DirectoryArgument(Host("other")), "F:\\");
  EXPECT_TRUE(dos::ReachedWithoutMapping(Host("other")));
}

// A CD-ROM or image drive of the emulator: DOS writes nothing there, and neither do the
// programs; the words say what the drive is. On a floppy drive DOS writes, and so do they.
TEST_F(EmulatorMounts, DrivesDosNeverWritesOnAreRefusedInWords) {
  WriteHost("games/README.TXT", "read me");
  Configure("mount c " + Quoted("my games") + "\nmount d " + Quoted("games") +
            " -t cdrom\nmount a " + Quoted("other") + " -t floppy\nimgmount e hdd.img\n");
  const struct {
    const char* what;
    std::function<void()> use;
    const char* words;
  } cases[] = {
      {"a new file on the CD-ROM", [] { dos::Create("D:\\NEW.TXT"); },
       "D: is a CD-ROM drive in the emulator"},
      {"a file opened for writing", [] { dos::Open("D:\\README.TXT", dos::Access::Write); },
       "D: is a CD-ROM drive in the emulator"},
      {"a directory on the image", [] { dos::MakeDirectory("E:\\VIQ"); },
       "E: is a disk image in the emulator"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string words;
    int error = 0;
    try {
      c.use();
    } catch (const platform::Stop& stop) {
      error = stop.error_number;
      words = stop.explanation;
    }
    EXPECT_EQ(error, 5);
    EXPECT_NE(words.find(c.words), std::string::npos) << words;
  }
  EXPECT_EQ(dos::RefusalWords("D:\\X").find("D: is a CD-ROM drive"), 0u);
  EXPECT_TRUE(dos::FileExists("D:\\README.TXT")) << "expected the CD-ROM drive read";
  EXPECT_FALSE(HostExists("games/NEW.TXT"));
  // A floppy drive is written, as DOS writes on it.
  dos::MakeDirectory("A:\\VIQ");
  EXPECT_TRUE(HostExists("other/VIQ"));
}

// While an emulator configuration exists, C: is never the host's root: a configuration
// that gives no usable C: stops every program with words naming the line and the ways to
// map the drive.
TEST_F(EmulatorMounts, AConfigurationWithoutAUsableCStops) {
  const struct {
    const char* what;
    std::string autoexec;
    const char* words;
  } cases[] = {
      {"a relative folder", "mount c dos\n", "dosbox.conf:2: mount line skipped (the folder dos"},
      {"an image", "imgmount c hdd.img\n", "C: is a disk image in the emulator"},
      {"nothing mounted", "mount d " + Quoted("games") + "\n", "no line of it mounts a folder"},
      {"a folder that does not exist", "mount c " + Quoted("missing") + "\n", "does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteHost("dosbox.conf", "[autoexec]\n" + c.autoexec);
    env_.Set("VIQ_DOS_CONF", Host("dosbox.conf"));
    const std::string words = StartStops();
    EXPECT_NE(words.find(c.words), std::string::npos) << words;
    EXPECT_NE(words.find("VIQ_DRIVE_C=FOLDER"), std::string::npos) << words;
  }
  // Named and missing: said so, and no host root either.
  env_.Set("VIQ_DOS_CONF", Host("none.conf"));
  EXPECT_NE(StartStops().find("cannot be read"), std::string::npos);
  // A variable for C: maps it whatever the file gives.
  env_.Set("VIQ_DOS_CONF", Host("dosbox.conf"));
  MapDrive('C', HostPath("games"));
  EXPECT_EQ(StartStops(), "");
  // Named but empty: none is read, and the host's own drives stand.
  env_.Unset("VIQ_DRIVE_C");
  env_.Set("VIQ_DOS_CONF", "");
  EXPECT_EQ(StartStops(), "");
  EXPECT_TRUE(Mapped().empty());
}

// Each emulator family's own file at its default place on this host is read when it is
// the only one there (the Linux places on POSIX hosts, the Windows ones on Windows).
TEST_F(EmulatorMounts, EachFamilysFileIsFoundAtItsPlace) {
  const struct {
    const char* file;  // below the home folder
    bool on_windows;
  } families[] = {
      {".dosbox/dosbox-0.74-3.conf", false},
      {".config/dosbox/dosbox-staging.conf", false},
      {".var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging.conf", false},
      {".config/dosbox-x/dosbox-x-2024.03.01.conf", false},
      {"AppData/Local/DOSBox/dosbox-0.74-3.conf", true},
      {"AppData/Local/DOSBox/dosbox-staging.conf", true},
      {"AppData/Local/DOSBox-X/dosbox-x-2024.03.01.conf", true},
  };
  env_.Unset("VIQ_DOS_CONF");
  // No emulator on the search path: the family's own newest file.
  env_.Set("PATH", Host("start"));
  for (const auto& family : families) {
    if (family.on_windows != OnWindows()) continue;
    SCOPED_TRACE(family.file);
    const std::string file = std::string("home/") + family.file;
    WriteHost(file, "[autoexec]\r\nmount c " + Quoted("games") + "\r\n");
    StartIn("start");
    EXPECT_EQ(Mapped(), (std::map<char, std::string>{{'C', Host("games") + " mount"}}));
    EXPECT_NE(dos::DriveConfiguration().find(HostPath(file).string()), std::string::npos)
        << dos::DriveConfiguration();
    std::filesystem::remove(HostPath(file));
  }
}

// The folders of the PATH the [autoexec] lines set, as DOS names, for the search of an
// installation: the last PATH line stands, %PATH% is what was set before, the emulator's
// own Z:\ is left out.
TEST_F(EmulatorMounts, PathLinesGiveTheirFolders) {
  const struct {
    const char* autoexec;
    std::vector<std::string> folders;
  } cases[] = {
      {"path c:\\utils;C:\\DOS\n", {"c:\\utils", "C:\\DOS"}},
      {"@PATH=C:\\A\nset path=%PATH%;d:\\tools ; \nmount c x\n", {"C:\\A", "d:\\tools"}},
      {"PATH C:\\GAMES;%path%\n", {"C:\\GAMES"}},
      {"path\npathfinder c:\\x\necho path c:\\y\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.autoexec);
    EXPECT_EQ(detail::ReadMountLines(std::string("[autoexec]\n") + c.autoexec, "F").path_folders,
              c.folders);
  }
  Configure("mount c " + Quoted("games") + "\npath C:\\VIQ;C:\\UTILS\n");
  EXPECT_EQ(dos::EmulatorPathFolders(), (std::vector<std::string>{"C:\\VIQ", "C:\\UTILS"}));
}

// Which file is read, by each family's own rules: dosbox reads the dosbox.conf of the
// folder it starts in, else the user file of its own installed version only (never an
// older version's, never a copy); of two families' files the installed emulator's win.
// The installed emulator is a stand-in on the search path that tells its version.
TEST_F(EmulatorMounts, TheFileReadIsTheOneTheInstalledEmulatorReads) {
  if (OnWindows()) GTEST_SKIP() << "the emulators are not asked for their version on Windows";
  env_.Unset("VIQ_DOS_CONF");
  MakeHostDir("bin");
  env_.Set("PATH", Host("bin"));
  for (const char* folder : {"a", "b", "c", "d", "e", "s"}) MakeHostDir(folder);
  const auto mounts = [&](const std::string& folder) {
    return "[autoexec]\nmount c " + Quoted(folder) + "\n";
  };
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;  // below the scratch folder -> content
    const char* version;                       // what "dosbox -version" says; "" not installed
    const char* mounted;                       // C:'s folder; "" when the start stops
    const char* words;                         // in the rule (or the stop's words)
    bool x_installed = false;                  // dosbox-x on the search path
  };
  const std::string user = "home/.dosbox/";
  const std::map<std::string, std::string> three = {
      {user + "dosbox-0.74-2.conf", mounts("a")},
      {user + "dosbox-0.74-3.conf", mounts("b")},
      {user + "dosbox-0.74-3-backup.conf", mounts("c")},
      {user + "dosbox-SVN.conf", mounts("c")}};
  std::map<std::string, std::string> local = three;
  local["start/dosbox.conf"] = mounts("d");
  std::map<std::string, std::string> home_local = three;
  home_local["home/dosbox.conf"] = mounts("e");
  const std::map<std::string, std::string> upgraded = {{user + "dosbox-0.74-2.conf", mounts("a")}};
  const std::map<std::string, std::string> two_families = {
      {user + "dosbox-0.74-3.conf", "[autoexec]\n"},
      {"home/.config/dosbox/dosbox-staging.conf", mounts("s")}};
  const std::map<std::string, std::string> classic_and_x = {
      {user + "dosbox-0.74-3.conf", "[autoexec]\n"},
      {"home/.config/dosbox-x/dosbox-x-2024.03.01.conf", mounts("e")}};
  std::map<std::string, std::string> staging_local = two_families;
  staging_local["start/dosbox.conf"] =
      "[autoexec]\nmount c " + Quoted("d") + "\nmount d " + Quoted("d") + "\n";
  const Case cases[] = {
      {"the installed version's file", three, "DOSBox version 0.74-3, copyright", "b",
       "installed dosbox 0.74-3"},
      {"an older installed version's file", three, "DOSBox version 0.74-2, copyright", "a",
       "installed dosbox 0.74-2"},
      {"not installed: the newest version, never a copy", three, "", "b", "newest"},
      {"dosbox.conf of the current folder first", local, "DOSBox version 0.74-3", "d",
       "current folder"},
      {"dosbox.conf of the home folder", home_local, "DOSBox version 0.74-3", "e", "home folder"},
      {"after an upgrade the old file is not read", upgraded, "DOSBox version 0.74-3", "",
       "does not exist yet"},
      {"the installed family wins", two_families, "DOSBox version 0.74-3", "", "gives no drive C:"},
      {"the installed family wins, the other way", two_families, "dosbox-staging, version 0.81.0",
       "s", "primary file of dosbox-staging"},
      {"dosbox-staging reads dosbox.conf over its primary file", staging_local,
       "dosbox-staging, version 0.81.0", "s", "then dosbox.conf in the current folder"},
      {"which family cannot be known: said, with the way to pick", two_families, "", "",
       "VIQ_DOS_CONF=FILE names the one to read"},
      {"dosbox-x found by its name", classic_and_x, "", "e", "the user file of dosbox-x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(HostPath("home"));
    std::filesystem::remove(HostPath("start/dosbox.conf"));
    std::filesystem::remove(HostPath("bin/dosbox"));
    std::filesystem::remove(HostPath("bin/dosbox-x"));
    if (c.x_installed) {
      // Found on the search path, never started: the stand-in would fail if it were.
      WriteHost("bin/dosbox-x", "#!/bin/sh\nexit 1\n");
      std::filesystem::permissions(HostPath("bin/dosbox-x"), std::filesystem::perms::owner_all);
    }
    MakeHostDir("home");
    for (const auto& [file, text] : c.files) WriteHost(file, text);
    if (*c.version != '\0') {
      WriteHost("bin/dosbox", std::string("#!/bin/sh\necho\necho '") + c.version + "'\n");
      std::filesystem::permissions(HostPath("bin/dosbox"), std::filesystem::perms::owner_all);
    }
    const std::string stop = StartStops();
    if (*c.mounted == '\0') {
      EXPECT_NE(stop.find(c.words), std::string::npos) << stop;
      continue;
    }
    ASSERT_EQ(stop, "");
    EXPECT_EQ(Mapped().at('C'), Host(c.mounted) + " mount");
    EXPECT_NE(dos::DriveConfiguration().find(c.words), std::string::npos)
        << dos::DriveConfiguration();
  }
}

}  // namespace
