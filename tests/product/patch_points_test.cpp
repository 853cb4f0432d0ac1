#include "product/patch_points.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/dos.h"
#include "platform/stop.h"
#include "product/slot_images.h"
#include "tests/support/scratch_drive.h"

namespace {

namespace fs = std::filesystem;

std::optional<size_t> Tilde(const std::string& window) {
  return product::FindTildePair(reinterpret_cast<const uint8_t*>(window.data()), window.size());
}

TEST(PatchPointSearch, FindsTheFirstTildePairPassingOverLoneTildes) {
  struct Case {
    std::string window;
    std::optional<size_t> index;
  };
  const Case cases[] = {
      {"~~", 0},           {"a~b~~", 3},      {"~~~", 0},        {"x~", std::nullopt},
      {"~x~x~", std::nullopt}, {"", std::nullopt}, {"abc~~", 3},  {"~~x~~", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tilde(c.window), c.index) << "window \"" << c.window << "\"";
  }
}

TEST(PatchPointSearch, AmpersandPairCountsOnlyFromTheTildePairOn) {
  const std::string window = "&&..~~..&.&&&&&";
  const auto* bytes = reinterpret_cast<const uint8_t*>(window.data());
  EXPECT_EQ(product::FindAmpersandPair(bytes, window.size(), 4), 10u);
  EXPECT_EQ(product::FindAmpersandPair(bytes, 11, 4), std::nullopt)
      << "expected no look beyond the bytes read";
}

TEST(SlotImages, AreBuiltInFullToTheirWidths) {
  EXPECT_EQ(product::InstallDirectoryImage("C:\\VIQ\\"), "C:\\VIQ\\" + std::string(35, '%'));
  EXPECT_EQ(product::LoaderPathImage("C:\\VIQ\\"),
            "C:\\VIQ\\VIQ.PRG" + std::string(35, '\0'));
  EXPECT_EQ(product::ExtensionTableImage("ARJZIP"), "ARJZIP" + std::string(54, '~'));
  EXPECT_EQ(product::ExtensionTableImage(std::string(60, 'A')), std::string(60, 'A'));
}

class PatchPointFileTest : public test_support::ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    root_ = Root();
    MapDrive('C', root_);
    platform::dos::Reset();
  }
  // A VIQ.PRG of `size` bytes of 'x' with `text` at `position`.
  void MakePrg(size_t size, size_t position, const std::string& text) {
    std::string bytes(size, 'x');
    bytes.replace(position, text.size(), text);
    std::ofstream(root_ / "VIQ.PRG", std::ios::binary) << bytes;
  }
  int StopCode() {
    try {
      product::FindPatchPoints("C:\\VIQ.PRG");
    } catch (const platform::Stop& stop) {
      EXPECT_EQ(stop.line, "VIQ.PRG is damaged: patch markers not found");
      return stop.exit_code;
    }
    return -1;
  }
  fs::path root_;
};

TEST_F(PatchPointFileTest, PositionsFollowThePairs) {
  MakePrg(130000, 124000, "~~" + std::string(106, '.') + "\x05&&&&&\x0A");
  const product::PatchPointPositions at = product::FindPatchPoints("C:\\VIQ.PRG");
  EXPECT_EQ(at.marker_position, 124002u);
  EXPECT_EQ(at.delay_position, 124000u + 109 + 5);
  EXPECT_EQ(product::FindMarkerPosition("C:\\VIQ.PRG"), 124002u);
}

TEST_F(PatchPointFileTest, MarkersAtTheVeryEndOfTheWindowAreFoundAndBeyondItNot) {
  MakePrg(130000, 124000 + 3996, "~~&&");  // the last four bytes of the 4000
  EXPECT_EQ(product::FindPatchPoints("C:\\VIQ.PRG").delay_position, 124000u + 3998 + 5);
  MakePrg(130000, 124000 + 3997, "~~&&");  // the second '&' lies outside
  EXPECT_EQ(StopCode(), 1);
  MakePrg(124000 + 5000, 124000 + 4000, "~~");  // only the installer's window holds it
  EXPECT_EQ(product::FindMarkerPosition("C:\\VIQ.PRG"), 124000u + 4002);
}

TEST_F(PatchPointFileTest, ShortOrUnmarkedFilesStopWithTheDamageMessage) {
  MakePrg(100, 0, "~~&&");  // ends before the window starts
  EXPECT_EQ(StopCode(), 1);
  MakePrg(124001, 124000, "~");  // a lone '~' as the window's last byte
  EXPECT_EQ(StopCode(), 1);
  MakePrg(130000, 124000, "&&...~~...");  // "&&" only before the "~~"
  EXPECT_EQ(StopCode(), 1);
}

}  // namespace
