// "Quit and Save" stores the settings bytes into the running loader's memory, but only
// into an image that really is the loader's.
#include <gtest/gtest.h>

#include "scenario.h"

namespace {

namespace fs = std::filesystem;
using scenario::Result;

// SetUp prepares an installation and a script that clicks "Quit and Save". MakeImage then builds a
// loader segment from that VIQ.COM, and Run starts VIQCFG with or without it, so tests can compare
// what reached the image and the file.
class ParentImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenario::MakeDistribution(dir(), {"--display-flags", "45", "--behaviour-flags", "2"});
    scenario::WriteText(drive_.path() / "s.txt", "click 175 435\n");
  }
  fs::path dir() const { return drive_.path() / "VIQ"; }
  fs::path image() const { return drive_.path() / "parent.img"; }

  // The loader's segment: its own VIQ.COM at 0x100, with settings bytes it loaded earlier.
  void MakeImage(bool foreign) {
    // A .COM program is loaded at offset 0x100 of its 64 KiB segment, so file offsets 3 and 4
    // become 0x103 and 0x104.
    std::vector<uint8_t> segment(0x10000, 0);
    const std::vector<uint8_t> com = scenario::ReadBytes(dir() / "VIQ.COM");
    std::copy(com.begin(), com.end(), segment.begin() + 0x100);
    // 0xEE differs from both 45 and 2, so a store is visible. It also makes the genuine image
    // differ from the file in its settings bytes, which must not get it rejected.
    segment[0x103] = segment[0x104] = 0xEE;
    // Flipping all bits guarantees a difference whatever the byte held, well away from the
    // settings bytes.
    if (foreign) segment[0x100 + 200] ^= 0xFF;
    scenario::WriteText(image(), std::string(segment.begin(), segment.end()));
  }

  Result Run(bool with_image) {
    std::map<std::string, std::string> env = {{"VIQ_DRIVE_C", drive_.path().string()},
                                              {"VIQ_VIDEO", "headless"},
                                              {"VIQ_SCRIPT", (drive_.path() / "s.txt").string()}};
    if (with_image) env["VIQ_PARENT_IMAGE"] = image().string();
    return scenario::Run("VIQCFG", {"C:\\VIQ\\"}, env, drive_.path());
  }

  scenario::TempDir drive_;
};

TEST_F(ParentImageTest, TheLoadersImageGetsBothBytes) {
  MakeImage(false);
  ASSERT_EQ(Run(true).exit_code, 0);
  const auto segment = scenario::ReadBytes(image());
  EXPECT_EQ(segment[0x103], 45);
  EXPECT_EQ(segment[0x104], 2);
}

TEST_F(ParentImageTest, AnImageThatIsNotTheLoadersIsLeftAlone) {
  MakeImage(true);
  // The whole segment is kept for comparison, so a store at any offset would show.
  const auto before = scenario::ReadBytes(image());
  const Result run = Run(true);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(scenario::ReadBytes(image()), before);
  EXPECT_EQ(scenario::ReadBytes(dir() / "VIQ.COM")[3], 45) << "expected the file still saved";
}

TEST_F(ParentImageTest, WithoutAnImageOnlyTheFileIsWritten) {
  const Result run = Run(false);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // MakeImage was not called, so a file here could only come from VIQCFG.
  EXPECT_FALSE(fs::exists(image()));
}

}  // namespace
