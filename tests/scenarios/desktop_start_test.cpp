// VIQCFG started from the desktop (--desktop) on a folder that holds no working
// installation: the reason stands in a red box until the click, and the run then ends
// exactly as it ends without --desktop, same lines and same exit code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/graphics.h"
#include "scenario.h"
#include "screenshot_reader.h"
#include "tests/config/screen_text.h"

namespace {

using scenario::Result;
namespace fs = std::filesystem;
namespace gfx = platform::graphics;

constexpr uint8_t kBackground = 4;  // the full-screen panel
constexpr uint8_t kBoxFill = 13;
constexpr uint8_t kBoxText = 1;

// The lines of the message box on `picture`, read back through the 8 x 8 font: the box
// is the part of the screen that is not background across its middle, its lines stand
// 15 pixels apart from 15 below its top edge, centred on its middle.
std::vector<std::string> BoxLines(const scenario::Picture& picture) {
  for (int y = 0; y < gfx::kHeight; ++y) {
    for (int x = 0; x < gfx::kWidth; ++x) gfx::PutPixel(x, y, picture.at(x, y));
  }
  const int middle_y = gfx::kHeight / 2, middle_x = gfx::kWidth / 2;
  int x1 = 10, x2 = gfx::kWidth - 11, y1 = 10, y2 = gfx::kHeight - 11;
  while (x1 < middle_x && gfx::GetPixel(x1, middle_y) == kBackground) ++x1;
  while (x2 > middle_x && gfx::GetPixel(x2, middle_y) == kBackground) --x2;
  while (y1 < middle_y && gfx::GetPixel(middle_x, y1) == kBackground) ++y1;
  while (y2 > middle_y && gfx::GetPixel(middle_x, y2) == kBackground) --y2;
  const int centre = (x1 + x2) / 2;
  std::vector<std::string> lines;
  for (int y = y1 + 15; y + 8 < y2 - 5; y += 15) {
    // A centred text of n characters starts at centre - 4n: on one of two grids.
    std::string line;
    for (int offset : {0, 4}) {
      int left = centre - offset;
      while (left - 8 > x1 + 6) left -= 8;
      std::string text = config_test::ScreenText(left, y, (x2 - 6 - left) / 8, kBoxText);
      text.erase(0, text.find_first_not_of(' '));
      text.erase(text.find_last_not_of(' ') + 1);
      if (text.find('?') == std::string::npos && text.size() > line.size()) line = text;
    }
    lines.push_back(line);
  }
  return lines;
}

class DesktopStartTest : public ::testing::Test {
 protected:
  fs::path Path(const std::string& name) const { return drive_.path() / name; }

  Result RunConfig(const std::vector<std::string>& arguments, const std::string& script,
                   const fs::path& cwd = {}) {
    scenario::WriteText(Path("script.txt"), script);
    fs::remove(Path("trace.txt"));
    return scenario::Run("VIQCFG", arguments,
                         {{"VIQ_DRIVE_C", drive_.path().string()},
                          {"VIQ_VIDEO", "headless"},
                          {"VIQ_SCRIPT", Path("script.txt").string()},
                          {"VIQ_TRACE", Path("trace.txt").string()},
                          {"VIQ_SCREENSHOT", Path("end.png").string()}},
                         cwd.empty() ? drive_.path() : cwd);
  }

  std::string Trace() const {
    return fs::exists(Path("trace.txt")) ? scenario::ReadText(Path("trace.txt")) : "(none)";
  }

  bool Beeped() const {
    return fs::exists(Path("trace.txt")) &&
           scenario::ReadText(Path("trace.txt")).find("sound 220\n") != std::string::npos;
  }

  scenario::TempDir drive_;
};

TEST_F(DesktopStartTest, AFolderWithoutAWorkingInstallationShowsTheReasonUntilTheClick) {
  fs::create_directories(Path("EMPTY"));
  scenario::MakeDistribution(Path("BROKEN"));
  scenario::WriteText(Path("BROKEN") / "VIQ.PRG", std::string(2000, 'x'));  // no markers
  struct Case {
    const char* folder;
    int exit_code;
    const char* line;  // the report line; "" where it names a place in the program
  };
  const Case cases[] = {
      {"C:\\EMPTY\\", 2, ""},
      {"C:\\BROKEN\\", 1, "VIQ.PRG is damaged: patch markers not found"},
  };
  const std::string shot = "shot " + Path("box.png").string() + "\n";
  for (const Case& c : cases) {
    fs::remove(Path("box.png"));
    const Result plain = RunConfig({c.folder}, shot + "click 320 240\n");
    EXPECT_EQ(plain.exit_code, c.exit_code) << c.folder << plain.err;
    EXPECT_FALSE(fs::exists(Path("box.png"))) << c.folder << ": expected no wait for input";
    EXPECT_FALSE(Beeped()) << c.folder;

    const Result desktop = RunConfig({"--desktop", c.folder}, shot + "click 320 240\n");
    EXPECT_EQ(desktop.exit_code, c.exit_code) << c.folder << desktop.err;
    EXPECT_EQ(desktop.err, plain.err) << c.folder;
    EXPECT_TRUE(Beeped()) << c.folder << ", trace: " << Trace();
    if (*c.line) {
      EXPECT_EQ(desktop.err, std::string(c.line) + "\n");
    } else {
      EXPECT_TRUE(desktop.err.starts_with("Runtime error 2 at ")) << desktop.err;
    }

    // The box says the explanation (the second line) where there is one, else the report.
    const size_t first_end = desktop.err.find('\n');
    std::string reason = desktop.err.substr(0, first_end);
    const std::string rest = desktop.err.substr(first_end + 1);
    if (!rest.empty()) reason = rest.substr(0, rest.find('\n'));
    // On standard error the explanation stands after the program's name; the box, which
    // is the program's own window, leaves the name out.
    if (reason.starts_with("VIQCFG: ")) reason.erase(0, 8);
    const scenario::Picture box = scenario::ReadScreenshot(Path("box.png").string());
    ASSERT_EQ(box.width, 640) << c.folder << ": expected the box's screenshot";
    EXPECT_EQ(box.at(320, 240), kBoxFill) << c.folder;
    std::vector<std::string> lines = BoxLines(box);
    ASSERT_GE(lines.size(), 2u) << c.folder;
    EXPECT_EQ(lines.back(), "Press any Button");
    lines.pop_back();
    std::string shown;
    for (const std::string& line : lines) shown += (shown.empty() ? "" : " ") + line;
    EXPECT_FALSE(shown.empty()) << c.folder;
    EXPECT_TRUE(reason.starts_with(shown))
        << "expected \"" << reason << "\", got \"" << shown << "\"";

    // After the click the box is gone: the screen it leaves has no red in its middle.
    const scenario::Picture end = scenario::ReadScreenshot(Path("end.png").string());
    ASSERT_EQ(end.width, 640);
    EXPECT_EQ(end.at(320, 240), kBackground) << c.folder;
  }
}

// A double-click on VIQCFG in the distribution's folder before anything was installed:
// nobody reads standard error, so the window says why nothing opens.
TEST_F(DesktopStartTest, StartedInADistributionWithNoInstallationTheBoxSaysSo) {
  scenario::MakeDistribution(Path("INSTALL"));
  const std::string line =
      "C:\\INSTALL\\ holds a distribution, not an installation: run install here first, or "
      "name the installation";
  const Result run = RunConfig(
      {"--desktop"}, "shot " + Path("box.png").string() + "\nclick 320 240\n", Path("INSTALL"));
  EXPECT_EQ(run.exit_code, 2) << run.err;
  EXPECT_EQ(run.err, line + "\n");
  std::vector<std::string> lines = BoxLines(scenario::ReadScreenshot(Path("box.png").string()));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.back(), "Press any Button");
  lines.pop_back();
  std::string shown;
  for (const std::string& l : lines) shown += (shown.empty() ? "" : " ") + l;
  EXPECT_EQ(shown, line);
}

TEST_F(DesktopStartTest, InputEndingWhileTheBoxWaitsKeepsTheFailuresEnd) {
  fs::create_directories(Path("EMPTY"));
  const Result run = RunConfig({"--desktop", "C:\\EMPTY\\"}, "idle 3\n");
  EXPECT_EQ(run.exit_code, 2) << run.err;
  EXPECT_TRUE(run.err.starts_with("Runtime error 2 at ")) << run.err;
  EXPECT_EQ(run.err.find("script ended"), std::string::npos) << run.err;
  EXPECT_TRUE(Beeped());
}

TEST_F(DesktopStartTest, EndsThatAreNoFailureShowNoBox) {
  scenario::MakeDistribution(Path("VIQ"));
  struct Case {
    const char* script;
    int exit_code;
    const char* err;
  };
  const Case cases[] = {
      {"click 375 435\n", 0, ""},                                   // Quit without Save
      {"idle 2\n", 120, "script ended while waiting for input\n"},  // nobody to click
  };
  for (const Case& c : cases) {
    const Result run = RunConfig({"--desktop", "C:\\VIQ\\"}, c.script);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.script << run.err;
    EXPECT_EQ(run.err, c.err) << c.script;
    EXPECT_FALSE(Beeped()) << c.script;
  }
}

}  // namespace
