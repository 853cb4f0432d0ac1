// The configuration program's start-up, main menu and quit buttons, run as the loader
// runs it: build/bin/VIQCFG with ProgramDir, headless, driven by a script.
#include <gtest/gtest.h>

#include "platform/machine/graphics.h"
#include "scenario.h"
#include "screenshot_reader.h"

namespace {

using scenario::Result;
namespace fs = std::filesystem;

// Runs the real VIQCFG on a fresh installation in a temporary directory. SetUp writes the
// distribution, RunConfig mounts the directory as drive C: and feeds the program a script, and a
// test then judges the exit code, the error text, the bytes in the files or a screenshot. Tests
// that need other flags, or that loop over cases changing the files, write the distribution again
// first.
class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 61 is 0x3D and 3 is 0x03, the values that tests expect at offsets 3 and 4 of VIQ.COM.
    scenario::MakeDistribution(Dir(), {"--display-flags", "61", "--behaviour-flags", "3"});
  }

  fs::path Dir() const { return drive_.path() / "VIQ"; }
  fs::path File(const std::string& name) const { return Dir() / name; }

  // `env` is a copy, so a caller can add variables such as VIQ_FAULT, but the three set here
  // replace any the caller passed under the same names. The script file is overwritten on each
  // call.
  Result RunConfig(const std::string& script, std::map<std::string, std::string> env = {}) {
    scenario::WriteText(drive_.path() / "script.txt", script);
    env["VIQ_DRIVE_C"] = drive_.path().string();
    env["VIQ_VIDEO"] = "headless";
    env["VIQ_SCRIPT"] = (drive_.path() / "script.txt").string();
    return scenario::Run("VIQCFG", {"C:\\VIQ\\"}, env, drive_.path());
  }

  std::string Shot(const std::string& name) const { return (drive_.path() / name).string(); }

  scenario::TempDir drive_;
};

// Both clicks hit the centre of their button: the buttons span x 100 to 250 and 300 to 450, and
// both span y 420 to 450, which gives 175, 375 and 435.
constexpr char kQuitAndSave[] = "click 175 435\n";
constexpr char kQuitWithoutSave[] = "click 375 435\n";

TEST_F(MainMenuTest, QuitAndSaveRightAfterStartWritesTheBytesAsReadAndLeavesThePrgAlone) {
  const auto prg_before = scenario::ReadBytes(File("VIQ.PRG"));
  const Result run = RunConfig(kQuitAndSave);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const auto com = scenario::ReadBytes(File("VIQ.COM"));
  EXPECT_EQ(com[3], 0x3D);
  EXPECT_EQ(com[4], 0x03);
  EXPECT_EQ(scenario::ReadBytes(File("VIQ.PRG")), prg_before);
}

// People at a host shell name the installation by its host path, with or without the
// final separator: VIQCFG opens that directory (as a drive of its own) and saves there.
TEST_F(MainMenuTest, AHostPathArgumentOpensThatInstallation) {
  scenario::WriteText(drive_.path() / "script.txt",
                      std::string("click 65 135\nclick 230 172\n") + kQuitAndSave);
  for (const std::string& argument : {Dir().string(), Dir().string() + "/"}) {
    SCOPED_TRACE(argument);
    // The first pass saves 0x1D. Without a new distribution that value would still be there in the
    // second pass, and the check would succeed even if nothing was saved.
    scenario::MakeDistribution(Dir(), {"--display-flags", "61"});
    const Result run = scenario::Run(
        "VIQCFG", {argument},
        {{"VIQ_DRIVE_C", (drive_.path() / "VIQ").string()},  // the argument is not on C:
         {"VIQ_VIDEO", "headless"},
         {"VIQ_SCRIPT", (drive_.path() / "script.txt").string()}},
        drive_.path());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // The two clicks choose "2 columns", which clears bit 5: 0x3D without 0x20 is 0x1D.
    EXPECT_EQ(scenario::ReadBytes(File("VIQ.COM"))[3], 0x1D) << "expected two columns saved";
  }
}

// A write fault tells whether a click reached "Quit and Save": only it writes a file.
TEST_F(MainMenuTest, QuitButtonsReactExactlyOnTheirEdges) {
  struct Case {
    const char* script;
    int exit_code;
  };
  // The edges belong to the buttons, so the corners 250,450 and 100,420 react, while x 251, x 299,
  // y 419 and y 451 each lie one pixel outside. A miss leaves the program waiting until the script
  // runs out, which gives 120. The squares of the rows are tested the same way: row 1 covers 50 to
  // 80 by 80 to 110.
  const Case cases[] = {
      {"click 250 450\n", 101},  // Quit and Save, bottom-right corner
      {"click 100 420\n", 101},  // Quit and Save, top-left corner
      {"click 300 420\n", 0},    // Quit without Save writes nothing
      {"click 450 450\n", 0},
      {"click 251 430\nclick 299 430\nclick 175 419\nclick 175 451\n", 120},  // nothing
      {"click 49 80\nclick 65 111\nclick 100 92\n", 120},  // beside the row squares
  };
  for (const Case& c : cases) {
    // The injected fault turns the first write into runtime error 101, so reaching the save shows
    // in the exit code alone.
    const Result run = RunConfig(c.script, {{"VIQ_FAULT", "write:1"}});
    EXPECT_EQ(run.exit_code, c.exit_code) << c.script << run.err;
    if (c.exit_code == 101) {
      EXPECT_TRUE(run.err.starts_with("Runtime error 101 at ")) << run.err;
    }
    if (c.exit_code == 120) {
      EXPECT_EQ(run.err, "script ended while waiting for input\n");
    }
  }
}

TEST_F(MainMenuTest, MenuIsDrawnAtItsPixels) {
  // The picture is taken before the quit click, so it shows the menu with its buttons raised.
  const Result run = RunConfig(std::string("shot ") + Shot("menu.png") + "\n" + kQuitWithoutSave);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const scenario::Picture menu = scenario::ReadScreenshot(Shot("menu.png"));
  ASSERT_EQ(menu.width, 640);
  ASSERT_EQ(menu.height, 480);
  EXPECT_TRUE(menu.indexed);
  EXPECT_EQ(menu.bit_depth, 8);
  ASSERT_EQ(menu.palette.size(), 16u);
  // The palette's 6-bit levels are scaled to 8 bits and rounded: 15 * 255 / 63 is 60.7, giving 61,
  // and 40 * 255 / 63 is 161.9, giving 162.
  const std::array<uint8_t, 3> dark_blue = {0, 61, 162};  // colour 4: (0, 15, 40) of 63
  EXPECT_EQ(menu.palette[4], dark_blue);

  struct Pixel {
    int x, y;
    uint8_t colour;
    const char* what;
  };
  // Rows are 40 pixels apart, so row 8 starts at 80 + 7 * 40 = 360 and its bottom-right corner is
  // 80,390. Light bevels lie one pixel inside the top-left corner, dark ones one pixel inside the
  // bottom-right.
  const Pixel pixels[] = {
      {0, 0, 0, "panel outline"},
      {639, 479, 0, "panel outline"},
      {1, 1, 1, "panel highlight"},
      {638, 1, 0, "panel outer shadow, right"},
      {2, 478, 0, "panel outline bottom"},
      {3, 478, 0, "panel outer shadow"},
      {5, 5, 0, "groove top-left"},
      {634, 474, 1, "groove bottom-right"},
      {9, 9, 4, "panel face"},
      {50, 80, 0, "row 1 outline"},
      {51, 81, 14, "row 1 light bevel"},
      {79, 109, 10, "row 1 dark bevel"},
      {65, 95, 11, "row 1 face"},
      {80, 390, 0, "row 8 outline"},
      {100, 420, 0, "quit outline"},
      {101, 449, 10, "quit dark bevel"},
      {48, 95, 4, "menu background"},
      {81, 95, 4, "menu background"},
  };
  for (const Pixel& p : pixels) {
    EXPECT_EQ(menu.at(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y << ": expected "
                                           << int(p.colour) << ", got " << int(menu.at(p.x, p.y));
  }
}

// The texts are compared with the same text drawn by the graphics service at the place
// where the menu must have it.
TEST_F(MainMenuTest, CurrentLinesShowTheSettingsBytes) {
  namespace gfx = platform::graphics;
  struct Case {
    const char* display;
    const char* behaviour;
    std::vector<std::pair<int, std::string>> lines;  // y and text at x = 90
  };
  // 61 and 33 both have bit 5 set, hence one column in both. 252 is 0xFC: its upper bits are set
  // but bit 0 is clear, so the line at y 336 must still say "No".
  const Case cases[] = {
      {"61",
       "3",
       {{136, "Current : 1 column"},
        {176, "Current : European"},
        {216, "Current : Yes"},
        {296, "Current : Sort by Not sorted"},
        {336, "Current : Yes"},
        {376, "Current : Yes"}}},
      {"33",
       "0",
       {{136, "Current : 1 column"},
        {176, "Current : American"},
        {216, "Current : No"},
        {296, "Current : Sort by Name"},
        {336, "Current : No"},
        {376, "Current : No"}}},
      {"199", "252", {{296, "Current : Sort by Unknown"}, {336, "Current : No"}}},
  };
  for (const Case& c : cases) {
    scenario::MakeDistribution(Dir(),
                               {"--display-flags", c.display, "--behaviour-flags", c.behaviour});
    const Result run = RunConfig(std::string("shot ") + Shot("m.png") + "\n" + kQuitWithoutSave);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const scenario::Picture menu = scenario::ReadScreenshot(Shot("m.png"));
    ASSERT_EQ(menu.width, 640);
    for (const auto& [y, text] : c.lines) {
      // Each expected line is drawn on a clean screen in the menu's colours, 4 for the face and 14
      // for the text, so that no earlier line gets into the comparison.
      gfx::Reset();
      gfx::SetFillSolid(4);
      gfx::Bar(0, 0, 639, 479);
      gfx::SetColour(14);
      gfx::OutTextXY(90, y, text);
      int differing = 0;
      // The area is larger than the text, so stray pixels count too: a row above, two columns to
      // the left, and room for 34 characters of 8 pixels, where the longest line has 28.
      for (int row = y - 1; row <= y + 8; ++row) {
        for (int x = 88; x < 90 + 8 * 34; ++x)
          differing += menu.at(x, row) != gfx::GetPixel(x, row);
      }
      EXPECT_EQ(differing, 0) << "expected \"" << text << "\" at y " << y << " for " << c.display
                              << "/" << c.behaviour;
    }
  }
}

// "Quit without Save" pressed and held, then released: the program ends and its last
// screen shows the button raised again.
TEST_F(MainMenuTest, PressedButtonShowsWhileHeldAndRisesOnRelease) {
  // The release is what quits, so no "shot" can follow it; the raised button is taken from the
  // final screen that VIQ_SCREENSHOT stores.
  const Result run = RunConfig("move 375 435\ndown\nshot " + Shot("down.png") + "\nup\n",
                               {{"VIQ_SCREENSHOT", Shot("up.png")}});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const scenario::Picture down = scenario::ReadScreenshot(Shot("down.png"));
  const scenario::Picture up = scenario::ReadScreenshot(Shot("up.png"));
  ASSERT_EQ(down.width, 640);
  ASSERT_EQ(up.width, 640);
  // Both points lie one pixel inside opposite corners of the button at 300,420 to 450,450.
  // Pressing turns the light 14 at the top left into 10, and the dark 10 at the bottom right into
  // the face colour 11.
  EXPECT_EQ(down.at(301, 421), 10) << "expected the inner shadow of the pressed button";
  EXPECT_EQ(down.at(449, 449), 11) << "expected no dark bevel while pressed";
  EXPECT_EQ(up.at(301, 421), 14);
  EXPECT_EQ(up.at(449, 449), 10);
}

// A screenshot is never part of the work: one that cannot be written (a missing folder,
// a directory in the file's place) is said on standard error with its file and why, the
// script goes on, and the exit code is the one the work gives: 0 after a save, the
// run-time error's number after a failed one.
TEST_F(MainMenuTest, AScreenshotThatCannotBeWrittenIsSaidAndTheRunGoesOn) {
  const std::string missing = Shot("none/shot.png");
  const std::string folder = drive_.path().string();
  const std::string save_two_columns = std::string("click 65 135\nclick 230 172\n") + kQuitAndSave;
  struct Case {
    const char* what;
    std::string script;
    std::string end_shot;
    const char* fault;
    int exit_code;
    std::string err_start;     // what the report begins with ("" for none)
    std::string failure_line;  // the screenshot's line, up to the reason's words
  };
  const Case cases[] = {
      {"a shot in a folder that is not there", "shot " + missing + "\n" + save_two_columns,
       Shot("end.png"), "", 0, "",
       "script line 1: cannot write the screenshot " + missing + ": cannot create the file: "},
      {"the end's shot in a folder that is not there", save_two_columns, missing, "", 0, "",
       "VIQCFG: cannot write the screenshot " + missing + ": cannot create the file: "},
      {"the end's shot in a directory's place, after a failed save", save_two_columns, folder,
       "write:1", 101, "Runtime error 101 at ",
       "VIQCFG: cannot write the screenshot " + folder + ": cannot create the file: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scenario::MakeDistribution(Dir(), {"--display-flags", "61"});
    fs::remove(Shot("end.png"));
    std::map<std::string, std::string> env = {{"VIQ_SCREENSHOT", c.end_shot}};
    if (*c.fault) env["VIQ_FAULT"] = c.fault;
    const Result run = RunConfig(c.script, env);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_TRUE(run.err.starts_with(c.err_start)) << "got " << run.err;
    // The screenshot's line comes last, whole, with words after "cannot create the file: ".
    const size_t at = run.err.find(c.failure_line);
    ASSERT_NE(at, std::string::npos) << "expected \"" << c.failure_line << "\", got " << run.err;
    const std::string why = run.err.substr(at + c.failure_line.size());
    EXPECT_TRUE(why.size() > 1 && why.find('\n') == why.size() - 1) << "got " << run.err;
    EXPECT_FALSE(fs::exists(missing));
    if (c.exit_code == 0) {
      EXPECT_EQ(scenario::ReadBytes(File("VIQ.COM"))[3], 0x1D) << "expected two columns saved";
    }
    if (c.end_shot == Shot("end.png")) {
      EXPECT_TRUE(fs::exists(Shot("end.png"))) << "expected the script to go on to its end";
    }
  }
}

TEST_F(MainMenuTest, DamagedOrMissingFilesEndWithTheirReport) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
    int exit_code;
    std::string line_start;
  };
  // Four bytes cover offsets 0 to 3, so the settings byte at offset 4 cannot be read. A VIQ.PRG
  // cut to 124000 bytes ends just where the marker search begins.
  const Case cases[] = {
      {"missing VIQ.COM", [](const fs::path& d) { fs::remove(d / "VIQ.COM"); }, 2,
       "Runtime error 2 at "},
      {"missing VIQ.PRG", [](const fs::path& d) { fs::remove(d / "VIQ.PRG"); }, 2,
       "Runtime error 2 at "},
      {"VIQ.COM of 4 bytes", [](const fs::path& d) { fs::resize_file(d / "VIQ.COM", 4); }, 100,
       "Runtime error 100 at "},
      {"read-only VIQ.COM",
       [](const fs::path& d) {
         fs::permissions(d / "VIQ.COM", fs::perms::owner_read | fs::perms::group_read);
       },
       5, "Runtime error 5 at "},
      {"VIQ.PRG without markers", [](const fs::path& d) { fs::resize_file(d / "VIQ.PRG", 124000); },
       1, "VIQ.PRG is damaged: patch markers not found"},
  };
  for (const Case& c : cases) {
    scenario::MakeDistribution(Dir());
    // Resets the mode so that the read-only case cannot affect the one after it.
    fs::permissions(File("VIQ.COM"), fs::perms::owner_all);
    c.damage(Dir());
    const Result run = RunConfig(kQuitAndSave);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.what << ": " << run.err;
    // Only the start is compared, which leaves open the position reported after "at".
    EXPECT_TRUE(run.err.starts_with(c.line_start)) << c.what << ": got " << run.err;
  }
}

TEST_F(MainMenuTest, RefusalsOfTheGraphicsStartUpEndWithExitCodeOne) {
  // Without a display the window backend cannot start: the refusal is a line on
  // standard output, nothing is read or written, and the exit code tells a script that
  // nothing happened.
  scenario::WriteText(drive_.path() / "empty.txt", "");
  const Result run = scenario::Run("VIQCFG", {"C:\\VIQ\\"},
                                   {{"VIQ_DRIVE_C", drive_.path().string()},
                                    {"VIQ_VIDEO", "sdl"},
                                    {"DISPLAY", ""},
                                    {"SDL_VIDEODRIVER", "x11"},
                                    {"VIQ_FAULT", "open:1"}},
                                   drive_.path());
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_TRUE(run.out == "Error registering EGAVGA Driver\n" ||
              run.out == "VIQ doesn't take anything less than VGA\n" ||
              run.out.starts_with("Graphics error: "))
      << "got " << run.out;
}

}  // namespace
