// Drives as the user's DOS emulator mounts them: the mount lines of its configuration
// map the letters that no VIQ_DRIVE_X names, lines that cannot be followed are named and
// skipped, and a host folder on a mounted drive is the DOS name the emulator shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/host/host_places.h"
#include "tests/platform/dos_fixture.h"

namespace {

namespace dos = platform::dos;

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

TEST_F(EmulatorMounts, MountLinesMapTheLettersAsTheEmulatorDoes) {
  struct Case {
    const char* name;
    std::string autoexec;
    std::map<char, std::string> expected;  // relative host folder and origin
    size_t notes;
  };
  const Case cases[] = {
      {"the forms people write",
       "@MOUNT C ~/../games\r\nmount d: " + Quoted("my games") + " -t dir\r\nc:\r\n",
       {{'C', "games mount"}, {'D', "my games mount"}},
       0},
      {"a later mount replaces an earlier one, an unmount takes it back",
       "mount c " + Quoted("my games") + "\nmount c " + Quoted("games") + "\nmount d " +
           Quoted("games") + "\nmount -u d\n",
       {{'C', "games mount"}},
       0},
      {"options that keep the folder",
       "mount e " + Quoted("games") + " -t cdrom -label GAMES -ioctl\n",
       {{'E', "games mount"}},
       0},
      {"lines that cannot be followed are skipped",
       "mount c games\nmount d " + Quoted("games") + " -t overlay\nmount e " + Quoted("games") +
           " -bogus\nmount f \"" + Host("games") + "\nmount gg " + Quoted("games") + "\nmount h " +
           Quoted("missing") + "\nmount i " + Quoted("games") + "\n",
       {{'I', "games mount"}},
       6},
      {"MOUNT alone and other commands are no mounts",
       "mount\nimgmount d x.iso\necho mount c /\n",
       {},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Configure(c.autoexec);
    std::map<char, std::string> expected;
    for (const auto& [letter, folder] : c.expected) {
      const size_t blank = folder.rfind(' ');
      expected[letter] = Host(folder.substr(0, blank)) + folder.substr(blank);
    }
    EXPECT_EQ(Mapped(), expected);
    EXPECT_EQ(dos::DriveNotes().size(), c.notes);
    for (const std::string& note : dos::DriveNotes()) {
      EXPECT_NE(note.find(Host("dosbox.conf") + ":"), std::string::npos)
          << "expected the file and line in " << note;
    }
  }
}

TEST_F(EmulatorMounts, AVariableWinsAndMountsOutsideAutoexecAreNotRead) {
  MapDrive('C', HostPath("my games"));
  Configure("mount c " + Quoted("games") + "\nmount d " + Quoted("games") + "\n",
            "[dos]\nmount e " + Quoted("games") + "\n");
  EXPECT_EQ(Mapped(), (std::map<char, std::string>{{'C', Host("my games") + " var"},
                                                   {'D', Host("games") + " mount"}}));
}

TEST_F(EmulatorMounts, AFolderOnAMountedDriveIsItsDosNameThere) {
  Configure("mount c " + Quoted("games") + "\n");
  EXPECT_EQ(dos::DirectoryArgument(Host("games/VIQ")), "C:\\VIQ\\");
  EXPECT_FALSE(dos::ReachedWithoutMapping(Host("games/VIQ")));
  // Outside every mapped drive: a drive of its own, and said to be reached so.
  EXPECT_EQ(dos::DirectoryArgument(Host("my games")), "E:\\");
  EXPECT_TRUE(dos::ReachedWithoutMapping(Host("my games")));
}

// Each emulator family's own file at its default place on this host is read when it is
// the only one there (the Linux places on POSIX hosts, the Windows ones on Windows).
TEST_F(EmulatorMounts, EachFamilysFileIsFoundAtItsPlace) {
  const bool windows = platform::host::ProgramFileName("x") != "x";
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
  for (const auto& family : families) {
    if (family.on_windows != windows) continue;
    SCOPED_TRACE(family.file);
    const std::string file = std::string("home/") + family.file;
    WriteHost(file, "[autoexec]\r\nmount c " + Quoted("games") + "\r\n");
    StartIn("start");
    EXPECT_EQ(Mapped(), (std::map<char, std::string>{{'C', Host("games") + " mount"}}));
    std::filesystem::remove(HostPath(file));
  }
}

TEST_F(EmulatorMounts, TheDefaultPlacesAreReadWhenNoFileIsNamed) {
  // The first configuration at the default places that mounts a drive gives the drives:
  // the classic emulator's newest version first.
  const char* const places[] = {"home/.dosbox/", "home/AppData/Local/DOSBox/"};
  for (const char* place : places) {
    WriteHost(std::string(place) + "dosbox-0.74.conf",
              "[autoexec]\nmount c " + Quoted("my games") + "\n");
    WriteHost(std::string(place) + "dosbox-0.74-3.conf",
              "[autoexec]\nmount c " + Quoted("games") + "\n");
  }
  env_.Unset("VIQ_DOS_CONF");
  StartIn("start");
  EXPECT_EQ(Mapped(), (std::map<char, std::string>{{'C', Host("games") + " mount"}}));

  // Named but empty: none is read, and the host's own drives stand.
  env_.Set("VIQ_DOS_CONF", "");
  StartIn("start");
  EXPECT_TRUE(Mapped().empty());
  // Named and missing: said so.
  env_.Set("VIQ_DOS_CONF", Host("none.conf"));
  StartIn("start");
  EXPECT_TRUE(Mapped().empty());
  ASSERT_EQ(dos::DriveNotes().size(), 1u);
  EXPECT_NE(dos::DriveNotes()[0].find("cannot be read"), std::string::npos) << dos::DriveNotes()[0];
}

}  // namespace
