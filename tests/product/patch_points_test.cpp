#include "product/patch_points.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/stop.h"
#include "platform/dos/dos.h"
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
      {"~~", 0},          {"a~b~~", 3}, {"~~~", 0},   {"x~", std::nullopt}, {"~x~x~", std::nullopt},
      {"", std::nullopt}, {"abc~~", 3}, {"~~x~~", 0},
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
  EXPECT_EQ(product::LoaderPathImage("C:\\VIQ\\"), "C:\\VIQ\\VIQ.PRG" + std::string(35, '\0'));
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
    } catch (const platform::Halt& halt) {
      EXPECT_EQ(halt.line, "VIQ.PRG is damaged: patch markers not found");
      return halt.exit_code;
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

// The two searches over one set of files: VIQCFG's (the "~~" pair and then "&&" wholly
// within the 4000 bytes from 124000, FindPatchPoints) and the installer's (the first "~~"
// pair wholly within the 10000 bytes from 124000, FindMarkerPosition). Nothing found is
// the damage stop, exit code 1.
TEST_F(PatchPointFileTest, EachSearchFindsThePairsOnlyWhollyInsideItsWindow) {
  struct Case {
    size_t size;   // of the file, filled with 'x'
    size_t index;  // where `text` stands, counted from byte 124000 (from 0 when below it)
    std::string text;
    std::optional<uint32_t> delay;   // VIQCFG's delay position; nothing: the stop
    std::optional<uint32_t> marker;  // the installer's marker position; nothing: the stop
  };
  constexpr uint32_t W = 124000;
  const Case cases[] = {
      {130000, 3996, "~~&&", W + 3998 + 5, W + 3998},       // the last four bytes of the 4000
      {130000, 3997, "~~&&", std::nullopt, W + 3999},       // the second '&' lies outside
      {W + 5000, 4000, "~~", std::nullopt, W + 4002},       // only the installer's window holds it
      {W + 12000, 9998, "~~", std::nullopt, W + 10000},     // the 10000's last two bytes
      {W + 12000, 9999, "~~", std::nullopt, std::nullopt},  // its second '~' beyond them
      {W + 12000, 9997, "~~~", std::nullopt, W + 9999},     // three in a row: after the first two
      {W + 12000, 0, "a~b~~", std::nullopt, W + 5},         // a lone '~' is passed over
      {100, 0, "~~&&", std::nullopt, std::nullopt},         // ends before the window starts
      {W + 1, 0, "~", std::nullopt, std::nullopt},          // a lone '~' as the window's last byte
      {130000, 0, "&&...~~...", std::nullopt, W + 7},       // "&&" only before the "~~"
  };
  for (const Case& c : cases) {
    const size_t at = c.size < W ? c.index : W + c.index;
    SCOPED_TRACE("\"" + c.text + "\" at " + std::to_string(at) + " of " + std::to_string(c.size));
    MakePrg(c.size, at, c.text);
    if (c.delay) {
      EXPECT_EQ(product::FindPatchPoints("C:\\VIQ.PRG").delay_position, *c.delay);
    } else {
      EXPECT_EQ(StopCode(), 1) << "expected VIQCFG's search to stop";
    }
    std::optional<uint32_t> marker;
    try {
      marker = product::FindMarkerPosition("C:\\VIQ.PRG");
    } catch (const platform::Halt& halt) {
      EXPECT_EQ(halt.exit_code, 1) << "expected exit code 1, got " << halt.exit_code;
      EXPECT_EQ(halt.line, "VIQ.PRG is damaged: patch markers not found");
    }
    EXPECT_EQ(marker, c.marker) << "expected "
                                << (c.marker ? std::to_string(*c.marker) : "the stop") << ", got "
                                << (marker ? std::to_string(*marker) : "the stop");
  }
}

}  // namespace
