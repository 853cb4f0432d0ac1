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

TEST_F(DistributionCopyTest, CopiesEveryFileByteForByteWithTheDistributionDate) {
  WriteBytes(C() / "VIQ" / "VIQ.PRG", std::string(300000, 'x'));  // longer: must be emptied
  const std::string output = Console("", [] { install::CopyDistribution(); });

  std::string expected_output;
  for (const char* name : install::kCopyList) {
    expected_output += std::string("   Copying file ") + name + "\n";
  }
  EXPECT_EQ(output, expected_output) << "expected the seven announcements, got " << Shown(output);
  for (const auto& [name, bytes] : DistributionFiles()) {
    const std::string copy = ReadBytes(C() / "VIQ" / name);
    EXPECT_EQ(copy.size(), bytes.size())
        << name << ": expected " << bytes.size() << " bytes, got " << copy.size();
    EXPECT_TRUE(copy == bytes) << name << ": the copy differs from the source";
    EXPECT_EQ(Modified(C() / "VIQ" / name), DistributionTime())
        << name << ": expected the date of the distribution's VIQ.COM";
  }
  EXPECT_TRUE(install::State.Failures.empty());
}

// Each failure inside the copy of VIQ.COM (the first file) is reported with one bell,
// and the next file is still copied. A date that cannot be set is no failed copy.
TEST_F(DistributionCopyTest, FailuresAreReportedAndTheRunGoesOn) {
  struct Case {
    const char* fault;
    bool reported;
    bool target_left;  // whether a VIQ.COM (perhaps short) stands in the target
  };
  const Case cases[] = {
      {"open:1", true, false}, {"create:1", true, false}, {"read:1", true, true},
      {"write:1", true, true}, {"close:2", true, true},   {"setftime:1", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    platform::dos::Reset();  // what the last case left open is closed before its folder goes
    fs::remove_all(C() / "VIQ");
    fs::create_directories(C() / "VIQ");
    install::ResetState();
    install::State.SourceDir = "C:\\DIST\\";
    install::State.TargetDir = "C:\\VIQ\\";
    Fault(c.fault);
    const std::string output = Console("", [] {
      install::CopyDistributionFile("VIQ.COM");
      install::CopyDistributionFile("VIQ.HLP");
    });
    const std::string report = c.reported ? "   Error copying VIQ.COM\a\n" : "";
    const std::string expected = "   Copying file VIQ.COM\n" + report + "   Copying file VIQ.HLP\n";
    EXPECT_EQ(output, expected) << "expected " << Shown(expected) << ", got " << Shown(output);
    EXPECT_EQ(install::State.Failures.size(), c.reported ? 1u : 0u);
    EXPECT_EQ(fs::exists(C() / "VIQ" / "VIQ.COM"), c.target_left);
    EXPECT_EQ(ReadBytes(C() / "VIQ" / "VIQ.HLP"), DistributionFiles()["VIQ.HLP"])
        << "the file after the failed one was not copied";
  }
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
// copy: another spelling, a link inside the drive, a second drive letter for it.
TEST_F(DistributionCopyTest, TheSourceUnderAnotherNameIsLeftIntact) {
  VIQ_LINK_OR_SKIP("DIST", C() / "LINK");
  MapDrive('D', C() / "DIST");
  platform::dos::Reset();
  for (const char* target : {"C:\\DIST\\.\\", "C:\\LINK\\", "c:\\link\\", "D:\\"}) {
    SCOPED_TRACE(target);
    install::State.TargetDir = target;
    install::State.Failures.clear();
    Console("", [] { install::CopyDistribution(); });
    EXPECT_TRUE(install::State.Failures.empty());
    for (const auto& [name, bytes] : DistributionFiles()) {
      const std::string got = ReadBytes(C() / "DIST" / name);
      EXPECT_TRUE(got == bytes) << name << ": expected " << bytes.size()
                                << " bytes as distributed, got " << got.size();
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
