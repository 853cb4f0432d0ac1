// viq-make-icon FILE: writes the configuration program's desktop icon, a 48 x 48 PNG
// drawn by the program's own toolkit on the headless screen: a dark blue panel, as the
// program's whole screen is, holding a raised button labelled "VIQ".
#include <iostream>
#include <string>

#include "platform/machine/graphics.h"
#include "platform/machine/screenshot.h"
#include "ui/button.h"
#include "ui/palette.h"
#include "ui/panel.h"
#include "ui/toolkit_state.h"

namespace {

constexpr int kSize_px = 48;

}  // namespace

int main(int argc, char** argv) {
  namespace gfx = platform::graphics;
  if (argc != 2) {
    std::cerr << "usage: viq-make-icon FILE\n";
    return 2;
  }
  if (!gfx::RegisterBuiltinDriver() || !gfx::DetectVga() || !gfx::EnterMode().empty()) {
    std::cerr << "viq-make-icon: the headless screen cannot be opened\n";
    return 1;
  }
  ui::ResetToolkit();
  ui::LoadPalette();
  ui::Panel(0, 0, kSize_px - 1, kSize_px - 1, 4);
  ui::Button(7, 12, kSize_px - 8, kSize_px - 13, "VIQ", 11, 0);
  const std::string why = platform::screenshot::WriteArea(argv[1], 0, 0, kSize_px, kSize_px);
  if (!why.empty()) {  // the icon is this tool's whole work
    std::cerr << "viq-make-icon: " << platform::screenshot::FailureLine(argv[1], why) << "\n";
    return 1;
  }
  return 0;
}
