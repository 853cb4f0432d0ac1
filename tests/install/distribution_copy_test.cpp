// CopyDistributionFile: byte-exact copies in 64 KiB blocks with the distribution's date,
// and every failure reported in its own line instead of being swallowed.
#include "install/distribution_copy.h"

#include "platform/core/heap.h"
#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "tests/install/installer_test_fixture.h"
#include "tests/support/links.h"

namespace install_test {
namespace {

class DistributionCopyTest : public InstallerTest {
 protected:
  void SetUp() override {
    InstallerTest::SetUp();
    fs::create_directories(C() / "VIQ");
    install::State.TargetDir = "C:\\VIQ\\";
  }
};

// The copies as they stand in C:\VIQ: the distribution's bytes, VIQ.PRG and VIQ.COM with
// their slots already written.
std::map<std::string, std::string> InstalledFiles() {
  std::map<std::string, std::string> files = DistributionFiles();
  files["VIQ.PRG"] = PrgBytes(kDistributedTable, "C:\\VIQ\\" + std::string(35, '%'));
  files["VIQ.COM"] = ComBytes("C:\\VIQ\\VIQ.PRG" + std::string(35, '\0'));
  return files;
}

// No scratch copy is left in C:\VIQ.
void ExpectNoScratchFile(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename().string().find('$'), std::string::npos)
        << "a scratch file was left: " << entry.path().filename().string();
  }
}

TEST_F(DistributionCopyTest, CopiesEveryFileByteForByteWithTheDistributionDate) {
  WriteBytes(C() / "VIQ" / "VIQ.PRG", std::string(300000, 'x'));  // longer: must be replaced
  const std::string output = Console("", [] { install::CopyDistribution(); });

  std::string expected_output;
  for (const char* name : install::kCopyList) {
    expected_output += std::string("   Copying file ") + name + "\n";
  }
  EXPECT_EQ(output, expected_output) << "expected the seven announcements, got " << Shown(output);
  for (const auto& [name, bytes] : InstalledFiles()) {
    const std::string copy = ReadBytes(C() / "VIQ" / name);
    EXPECT_EQ(copy.size(), bytes.size())
        << name << ": expected " << bytes.size() << " bytes, got " << copy.size();
    EXPECT_TRUE(copy == bytes) << name << ": the copy differs from the source and its slot";
    EXPECT_EQ(Modified(C() / "VIQ" / name), DistributionTime())
        << name << ": expected the date of the distribution's VIQ.COM";
  }
  EXPECT_EQ(install::State.SlotsWritten, (std::vector<std::string>{"VIQ.COM", "VIQ.PRG"}));
  EXPECT_TRUE(install::State.Failures.empty());
  ExpectNoScratchFile(C() / "VIQ");
}

// Each failure inside the copy of VIQ.COM (the first file) or of VIQ.PRG (two blocks: the
// second write stands for a disk that fills part of the way) is reported with one bell,
// the old file stays whole, no scratch file is left, and the next file is still copied.
// A date that cannot be set is no failed copy. Where no old file stood, none is made.
TEST_F(DistributionCopyTest, AFailedCopyLeavesTheOldFileWholeAndTheRunGoesOn) {
  struct Case {
    const char* fault;
    const char* name;
    bool reported;
  };
  const Case cases[] = {
      {"open:1", "VIQ.COM", true},   {"create:1", "VIQ.COM", true},
      {"read:1", "VIQ.COM", true},   {"write:1", "VIQ.COM", true},
      {"write:2", "VIQ.PRG", true},  {"write:3", "VIQ.PRG", true},  // its slot
      {"commit:1", "VIQ.COM", true}, {"close:2", "VIQ.COM", true},
      {"rename:1", "VIQ.COM", true}, {"setftime:1", "VIQ.COM", false},
  };
  for (const bool old_file : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.fault) + (old_file ? ", over an old file" : ", no old file"));
      platform::dos::Reset();  // what the last case left open is closed before its folder goes
      fs::remove_all(C() / "VIQ");
      fs::create_directories(C() / "VIQ");
      const std::string old_bytes = std::string("old ") + c.name + std::string(70000, 'o');
      if (old_file) WriteBytes(C() / "VIQ" / c.name, old_bytes);
      install::ResetState();
      install::State.SourceDir = "C:\\DIST\\";
      install::State.TargetDir = "C:\\VIQ\\";
      install::State.MarkerPosition = kMarker;
      Fault(c.fault);
      const std::string name = c.name;
      const std::string output = Console("", [&] {
        install::CopyDistributionFile(name);
        install::CopyDistributionFile("VIQ.HLP");
      });
      const bool slot_failed = std::string(c.fault) == "write:3";
      // Only a copy that replaces an old file is committed before its rename.
      const bool reported = c.reported && (old_file || std::string(c.fault) != "commit:1");
      const std::string report =
          !reported
              ? ""
              : "   Error " + std::string(slot_failed ? "writing " : "copying ") + name + "\a\n";
      const std::string expected =
          "   Copying file " + name + "\n" + report + "   Copying file VIQ.HLP\n";
      EXPECT_EQ(output, expected) << "expected " << Shown(expected) << ", got " << Shown(output);
      EXPECT_EQ(install::State.Failures.size(), reported ? 1u : 0u);
      const fs::path target = C() / "VIQ" / c.name;
      if (!reported) {
        EXPECT_TRUE(ReadBytes(target) == InstalledFiles()[name]) << "expected the new copy";
      } else if (slot_failed) {
        // As a slot write that fails in place leaves it: the copy, without its slot.
        EXPECT_TRUE(ReadBytes(target) == DistributionFiles()[name]) << "expected the copy";
      } else if (old_file) {
        EXPECT_TRUE(ReadBytes(target) == old_bytes)
            << "expected the old file whole, got " << ReadBytes(target).size() << " bytes";
      } else {
        EXPECT_FALSE(fs::exists(target)) << "expected no file where none stood";
      }
      ExpectNoScratchFile(C() / "VIQ");
      EXPECT_EQ(ReadBytes(C() / "VIQ" / "VIQ.HLP"), DistributionFiles()["VIQ.HLP"])
          << "the file after the failed one was not copied";
    }
  }
}

// Whatever stands under a scratch name (a copy a killed run left, a link) is removed as
// itself and never written through: a link's target stays as it was.
TEST_F(DistributionCopyTest, TheScratchFileIsMadeNewNeverThroughALink) {
  fs::create_directories(C() / "VIQ");
  WriteBytes(C() / "VIQ" / "VIQ.$HL", "a copy a killed run left");
  WriteBytes(C() / "KEEP.TXT", "kept");
  VIQ_LINK_OR_SKIP(C() / "KEEP.TXT", C() / "VIQ" / "WHATS.$NE");
  Console("", [] {
    install::CopyDistributionFile("VIQ.HLP");
    install::CopyDistributionFile("WHATS.NEW");
  });
  EXPECT_TRUE(install::State.Failures.empty());
  EXPECT_EQ(ReadBytes(C() / "KEEP.TXT"), "kept") << "the scratch copy went through the link";
  EXPECT_EQ(ReadBytes(C() / "VIQ" / "VIQ.HLP"), DistributionFiles()["VIQ.HLP"]);
  EXPECT_EQ(ReadBytes(C() / "VIQ" / "WHATS.NEW"), DistributionFiles()["WHATS.NEW"]);
  ExpectNoScratchFile(C() / "VIQ");
}

TEST_F(DistributionCopyTest, AMissingSourceLeavesNoEmptyFileAndKeepsAnOldOne) {
  fs::remove(C() / "DIST" / "WHATS.NEW");
  fs::remove(C() / "DIST" / "ORDER.FRM");
  WriteBytes(C() / "VIQ" / "ORDER.FRM", "older order form");
  const std::string output = Console("", [] {
    install::CopyDistributionFile("WHATS.NEW");
    install::CopyDistributionFile("ORDER.FRM");
  });
  EXPECT_EQ(output,
            "   Copying file WHATS.NEW\n   Error copying WHATS.NEW\a\n"
            "   Copying file ORDER.FRM\n   Error copying ORDER.FRM\a\n")
      << "got " << Shown(output);
  EXPECT_FALSE(fs::exists(C() / "VIQ" / "WHATS.NEW")) << "expected no empty WHATS.NEW";
  EXPECT_EQ(ReadBytes(C() / "VIQ" / "ORDER.FRM"), "older order form");
}

// The distribution directory reached under another name would be emptied by its own
// copy: another spelling, a link inside the drive, a second drive letter for it, or a
// folder whose files are hard links to the distribution's (as cp -al makes it).
TEST_F(DistributionCopyTest, TheSourceUnderAnotherNameIsLeftIntact) {
  fs::create_directories(C() / "HARD");
  for (const auto& [name, bytes] : DistributionFiles()) {
    fs::create_hard_link(C() / "DIST" / name, C() / "HARD" / name);
  }
  VIQ_LINK_OR_SKIP("DIST", C() / "LINK");
  MapDrive('D', C() / "DIST");
  platform::dos::Reset();
  for (const char* target : {"C:\\DIST\\.\\", "C:\\LINK\\", "c:\\link\\", "D:\\", "C:\\HARD\\"}) {
    SCOPED_TRACE(target);
    install::State.TargetDir = target;
    install::State.Failures.clear();
    Console("", [] { install::CopyDistribution(); });
    EXPECT_TRUE(install::State.Failures.empty());
    for (const auto& [name, bytes] : DistributionFiles()) {
      const std::string got = ReadBytes(C() / "DIST" / name);
      EXPECT_TRUE(got == bytes) << name << ": expected " << bytes.size()
                                << " bytes as distributed, got " << got.size();
      // Nothing was copied: a hard link still is the distribution's file.
      EXPECT_TRUE(fs::equivalent(C() / "DIST" / name, C() / "HARD" / name))
          << name << ": copied over its hard link";
    }
  }
  env_.Unset("VIQ_DRIVE_D");
}

TEST_F(DistributionCopyTest, AHeapWithoutRoomForTheBufferIsRunTimeError203) {
  platform::heap::FailGetMem(1);
  try {
    Console("", [] { install::CopyDistributionFile("VIQ.COM"); });
    ADD_FAILURE() << "expected run-time error 203, got none";
  } catch (const platform::Stop& stop) {
    EXPECT_EQ(stop.error_number, 203) << "expected 203, got " << stop.error_number;
  }
  platform::heap::FailGetMem(0);
}

}  // namespace
}  // namespace install_test
