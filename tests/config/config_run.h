// Runs the configuration program in-process, headless, on the file manager's files in a
// fresh host directory mapped as drive C: (the file manager's directory is C:\VIQ\),
// driven by an input script. Tests then read the files byte for byte and look at the
// frame the program left behind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "config/main_menu.h"
#include "config/program_state.h"
#include "config/startup.h"
#include "platform/dos/dos.h"
#include "platform/machine/graphics.h"
#include "platform/program/process.h"
#include "tests/support/scratch_drive.h"
#include "tools/stand_in_distribution.h"
#include "ui/palette.h"
#include "ui/panel.h"
#include "ui/pointer.h"
#include "ui/toolkit_state.h"

namespace config_test {

inline constexpr char kProgramDir[] = "C:\\VIQ\\";

// The script's last line in most tests: the main menu's "Quit and Save".
inline constexpr char kQuitAndSave[] = "click 175 435\n";
inline constexpr char kQuitWithoutSave[] = "click 375 435\n";

using Frame = std::vector<uint8_t>;

inline Frame CurrentFrame() {
  const uint8_t* frame = platform::graphics::Frame();
  return Frame(frame, frame + platform::graphics::kWidth * platform::graphics::kHeight);
}

inline std::vector<uint8_t> ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteHostFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class ConfigRun : public test_support::ScratchDrive {
 protected:
  void SetUp() override {
    ScratchDrive::SetUp();
    root_ = Root();
    MapDrive('C', root_);
    env_.Set("VIQ_VIDEO", "headless");
    platform::dos::Reset();
  }

  // The two files of the file manager that VIQCFG reads, in C:\VIQ\, as the stand-in
  // distribution has them: a VIQ.COM with these settings bytes at offsets 3 and 4, and a
  // VIQ.PRG whose "~~" pair after byte 124000 is followed by the extension table "ARJZIP",
  // the gap, the install-directory field and later the delay marker (length byte 5,
  // "&&&&&") with `delay_ms` after it.
  void MakeDistribution(uint8_t display_flags, uint8_t behaviour_flags, uint8_t delay_ms = 10) {
    std::filesystem::create_directories(root_ / "VIQ");
    const stand_in::DistributionOptions options = {.display_flags = display_flags,
                                                   .behaviour_flags = behaviour_flags,
                                                   .table = "ARJZIP",
                                                   .delay_ms = delay_ms};
    const std::vector<uint8_t> com = stand_in::ComImage(options);
    const std::vector<uint8_t> prg = stand_in::PrgImage(options);
    WriteHostFile(root_ / "VIQ" / "VIQ.COM", std::string(com.begin(), com.end()));
    WriteHostFile(root_ / "VIQ" / "VIQ.PRG", std::string(prg.begin(), prg.end()));
  }

  // Runs `body` as the program of a headless run driven by `script`; returns the exit
  // code. The frame the run leaves is in frame_ afterwards.
  int RunBody(const std::string& script, const std::function<void()>& body) {
    const std::filesystem::path script_path = root_ / "script.txt";
    WriteHostFile(script_path, script);
    env_.Set("VIQ_SCRIPT", script_path.string());
    std::string program = "VIQCFG", argument = kProgramDir;
    char* argv[] = {program.data(), argument.data(), nullptr};
    const int exit_code =
        platform::process::RunProgram(2, argv, platform::process::Kind::Graphics, body);
    frame_ = CurrentFrame();
    return exit_code;
  }

  // The whole configuration program on C:\VIQ\.
  int Run(const std::string& script) { return RunBody(script, config::Main); }

  std::vector<uint8_t> Com() const { return ReadHostFile(root_ / "VIQ" / "VIQ.COM"); }
  std::vector<uint8_t> Prg() const { return ReadHostFile(root_ / "VIQ" / "VIQ.PRG"); }
  uint8_t DisplayByte() const { return Com().at(3); }
  uint8_t BehaviourByte() const { return Com().at(4); }

  // The delay slot of VIQ.PRG: the byte right after the length byte 5 and "&&&&&".
  size_t DelayPosition() const {
    const std::vector<uint8_t> prg = Prg();
    const std::string marker = "\x05&&&&&";
    auto at = std::search(prg.begin(), prg.end(), marker.begin(), marker.end());
    EXPECT_NE(at, prg.end()) << "expected the delay marker in VIQ.PRG";
    return static_cast<size_t>(at - prg.begin()) + marker.size();
  }
  uint8_t DelayByte() const { return Prg().at(DelayPosition()); }

  std::filesystem::path root_;
  Frame frame_;
};

// "0x2b": for failure messages.
inline std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", value);
  return text;
}

// The menu as the program draws it after start-up, with the pointer shown.
inline void ShowMenu(uint8_t display_flags, uint8_t behaviour_flags) {
  platform::graphics::RegisterBuiltinDriver();
  platform::graphics::DetectVga();
  platform::graphics::EnterMode();
  config::ResetProgram();
  ui::ResetToolkit();
  ui::ShowPointer();
  ui::LoadPalette();
  ui::Panel(0, 0, 639, 479, 4);
  config::program.DisplayFlags = display_flags;
  config::program.BehaviourFlags = behaviour_flags;
  config::DrawMenu();
  ui::ShowPointer();
}

struct Rect {
  int x1, y1, x2, y2;
  bool Holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
inline constexpr Rect kNoRect = {0, 0, -1, -1};

// Pixels that differ between two frames, inside or outside `rect`, with the first of them;
// outside kNoRect is the whole screen.
struct Difference {
  int count = 0;
  int x = -1, y = -1;
};
inline Difference Compare(const Frame& a, const Frame& b, const Rect& rect, bool inside) {
  Difference difference;
  for (int y = 0; y < platform::graphics::kHeight; ++y) {
    for (int x = 0; x < platform::graphics::kWidth; ++x) {
      if (rect.Holds(x, y) != inside) continue;
      const int at = y * platform::graphics::kWidth + x;
      if (a[at] == b[at]) continue;
      if (difference.count++ == 0) difference.x = x, difference.y = y;
    }
  }
  return difference;
}

}  // namespace config_test
