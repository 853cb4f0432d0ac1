// VIQCFG started through the stand-in loader: "Quit and Save" stores the settings bytes
// into the loader's memory (the parent image) as well as into VIQ.COM, "Quit without
// Save" stores nothing, and the loader reports what its memory holds and passes on
// VIQCFG's exit code.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/scenarios/scenario.h"

namespace {

namespace fs = std::filesystem;
using scenario::ReadText;
using scenario::Result;

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { dist_ = root_.path() / "dist"; }

  void MakeDistribution(const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {dist_.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const Result made = scenario::Run("viq-mkdist", arguments, {}, root_.path());
    ASSERT_EQ(made.exit_code, 0) << "expected viq-mkdist to succeed, got " << made.exit_code << ": "
                                 << made.err;
  }

  // The loader on the distribution (as drive D:), VIQCFG headless on `script`.
  Result Load(const std::string& script) {
    const fs::path script_path = root_.path() / "session.txt";
    scenario::WriteText(script_path, script);
    return scenario::Run("viq-loader", {dist_.string()},
                         {{"VIQ_VIDEO", "headless"},
                          {"VIQ_SCRIPT", script_path.string()},
                          {"VIQ_DRIVE_D", dist_.string()}},
                         root_.path());
  }

  std::vector<uint8_t> ComBytes() { return scenario::ReadBytes(dist_ / "VIQ.COM"); }

  scenario::TempDir root_;
  fs::path dist_;
};

// Columns dialog: "2 columns" clears bit 5; mouse-jump dialog: "Yes Jumps" sets bit 0.
constexpr char kChangeTwoSettings[] =
    "click 65 135\nclick 230 172\n"
    "click 65 335\nclick 230 372\n";

TEST_F(LoaderTest, QuitButtonsDecideWhatReachesTheLoadersMemory) {
  struct Case {
    const char* quit;      // the script line of the quit button
    const char* expected;  // the loader's report
    uint8_t com3, com4;    // VIQ.COM afterwards
  };
  const Case cases[] = {
      {"click 175 435\n", "settings bytes in memory: 0x01 0x01\n", 0x01, 0x01},  // and Save
      {"click 375 435\n", "settings bytes in memory: 0x21 0x00\n", 0x21, 0x00},  // without
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quit);
    fs::remove_all(dist_);
    MakeDistribution({"--display-flags", "0x21", "--behaviour-flags", "0x00"});
    const Result result = Load(std::string(kChangeTwoSettings) + c.quit);
    EXPECT_EQ(result.exit_code, 0)
        << "expected exit code 0, got " << result.exit_code << ": " << result.err;
    EXPECT_EQ(result.out, c.expected)
        << "expected \"" << c.expected << "\", got \"" << result.out << "\"";
    const std::vector<uint8_t> com = ComBytes();
    ASSERT_GE(com.size(), 5u);
    EXPECT_EQ(com[3], c.com3) << "expected VIQ.COM byte 3 " << int{c.com3} << ", got "
                              << int{com[3]};
    EXPECT_EQ(com[4], c.com4) << "expected VIQ.COM byte 4 " << int{c.com4} << ", got "
                              << int{com[4]};
  }
}

TEST_F(LoaderTest, PassesOnTheExitCodeOfVIQCFGAndStillReports) {
  MakeDistribution({"--display-flags", "0x3D", "--behaviour-flags", "0x03"});
  // A script that ends while VIQCFG waits for a click: VIQCFG ends with 120.
  const Result result = Load("move 10 10\n");
  EXPECT_EQ(result.exit_code, 120)
      << "expected VIQCFG's exit code 120, got " << result.exit_code << ": " << result.err;
  EXPECT_EQ(result.out, "settings bytes in memory: 0x3d 0x03\n")
      << "expected the untouched loaded bytes, got \"" << result.out << "\"";
}

TEST_F(LoaderTest, RefusesWhatItCannotLoad) {
  const Result no_argument = scenario::Run("viq-loader", {}, {}, root_.path());
  EXPECT_EQ(no_argument.exit_code, 2)
      << "expected 2 without a directory, got " << no_argument.exit_code;
  const fs::path empty = root_.path() / "empty";
  fs::create_directories(empty);
  const Result no_com = scenario::Run("viq-loader", {empty.string()},
                                      {{"VIQ_DRIVE_D", empty.string()}}, root_.path());
  EXPECT_EQ(no_com.exit_code, 1) << "expected 1 without VIQ.COM, got " << no_com.exit_code;
  EXPECT_NE(no_com.err.find("VIQ.COM"), std::string::npos)
      << "expected a message naming VIQ.COM, got \"" << no_com.err << "\"";
  EXPECT_EQ(no_com.out, "") << "expected no report when nothing ran, got \"" << no_com.out << "\"";
}

}  // namespace
