#include "config/startup.h"

#include "config/main_menu.h"
#include "config/program_state.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/process.h"
#include "product/patch_points.h"
#include "product/settings_bytes.h"
#include "ui/palette.h"
#include "ui/panel.h"
#include "ui/pointer.h"
#include "ui/toolkit_state.h"

namespace config {

namespace gfx = platform::graphics;

namespace {

constexpr size_t kTextCapacity = 255;

// The refusals are written while the screen is still in text mode; the program then
// ends with exit code 0, having read and written nothing.
bool EnterGraphics() {
  if (!gfx::RegisterBuiltinDriver()) {
    platform::console::WriteLine("Error registering EGAVGA Driver");
    return false;
  }
  if (!gfx::DetectVga()) {
    platform::console::WriteLine("VIQ doesn't take anything less than VGA");
    return false;
  }
  const std::string error = gfx::EnterMode();
  if (!error.empty()) {
    platform::console::WriteLine("Graphics error: " + error);
    return false;
  }
  return true;
}

}  // namespace

void Main() {
  ResetProgram();
  ui::ResetToolkit();
  if (!EnterGraphics()) return;
  ui::ShowPointer();
  program.Quit = false;
  program.DelayChanged = false;
  program.RedrawMenu = true;
  ui::toolkit.ExplodeOn = false;  // the program's own windows never explode but in the test
  program.ProgramDir =
      platform::dos::DirectoryArgument(platform::process::ParamStr(1)).substr(0, kTextCapacity);
  ui::LoadPalette();
  ui::Panel(0, 0, 639, 479, 4);

  const product::SettingsBytes settings = product::ReadSettingsBytes(ProgramFile("VIQ.COM"));
  program.DisplayFlags = settings.DisplayFlags;
  program.BehaviourFlags = settings.BehaviourFlags;
  const product::PatchPointPositions positions =
      product::FindPatchPoints(ProgramFile("VIQ.PRG"));
  program.MarkerPosition = positions.marker_position;
  program.DelayPosition = positions.delay_position;

  MenuLoop();
}

}  // namespace config
