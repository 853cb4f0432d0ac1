#include "config/startup.h"

#include <string>
#include <vector>

#include "config/installation_search.h"
#include "config/main_menu.h"
#include "config/program_state.h"
#include "platform/dos/dos.h"
#include "platform/machine/console.h"
#include "platform/machine/graphics.h"
#include "platform/program/process.h"
#include "product/archiver_pair.h"
#include "product/patch_points.h"
#include "product/redo_record.h"
#include "product/settings_bytes.h"
#include "ui/palette.h"
#include "ui/panel.h"
#include "ui/pointer.h"
#include "ui/toolkit_state.h"

namespace config {

namespace gfx = platform::graphics;

namespace {

constexpr size_t kTextCapacity = 255;

// After each refusal, what a person can do: where the window comes from, or how to run
// without one.
std::string WithoutWindow() {
  return "or run without a window: VIQ_VIDEO=headless VIQ_SCRIPT=FILE " +
         platform::process::ProgramName() + " DIR (see " + platform::process::ProgramName() +
         " --help)";
}

// The refusals are written while the screen is still in text mode; the program then
// ends with exit code 0, having read and written nothing. The hint for people follows
// each on standard error.
bool EnterGraphics() {
  if (!gfx::RegisterBuiltinDriver()) {
    platform::console::WriteLine("Error registering EGAVGA Driver");
    const std::string problem = gfx::RegisterProblem();
    platform::process::WriteHint(
        (problem.empty() ? "no display to open a window on: start it from a desktop or set DISPLAY"
                         : problem) +
        ", " + WithoutWindow());
    return false;
  }
  if (!gfx::DetectVga()) {
    platform::console::WriteLine("VIQ doesn't take anything less than VGA");
    platform::process::WriteHint("the display cannot show 640 x 480: use a larger screen, " +
                                 WithoutWindow());
    return false;
  }
  const std::string error = gfx::EnterMode();
  if (!error.empty()) {
    platform::console::WriteLine("Graphics error: " + error);
    platform::process::WriteHint(
        "the window could not be made: try VIQ_SCALE=1 or another "
        "display, " +
        WithoutWindow());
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
  if (program.ProgramDir.empty()) {
    // Started with no directory (a desktop menu, a double-click): the installation on the
    // user's DOS drives, where there is one.
    const InstallationSearch search = FindInstallation();
    program.ProgramDir = search.found;
    program.SearchedDrives = search.searched;
  }
  ui::LoadPalette();
  ui::Panel(0, 0, 639, 479, 4);

  const product::SettingsBytes settings = product::ReadSettingsBytes(ProgramFile("VIQ.COM"));
  program.DisplayFlags = settings.DisplayFlags;
  program.BehaviourFlags = settings.BehaviourFlags;
  const product::PatchPointPositions positions = product::FindPatchPoints(ProgramFile("VIQ.PRG"));
  program.MarkerPosition = positions.marker_position;
  program.DelayPosition = positions.delay_position;
  // A change of the archivers that an earlier run left between its two files is completed
  // before anything else (product/redo_record.h).
  const product::RedoOutcome redo =
      product::CompletePendingChange(program.ProgramDir, program.MarkerPosition);
  if (redo != product::RedoOutcome::None) {
    platform::process::WriteHint(product::RedoWords(redo, program.ProgramDir));
  }
  // A table and list that an earlier run left out of step are said, not mended: which of
  // the two the user meant is theirs to say (product/archiver_pair.h).
  const std::vector<std::string> findings =
      product::FindArchiverPairFindings(program.ProgramDir, program.MarkerPosition);
  if (!findings.empty()) {
    platform::process::WriteHint(product::ArchiverPairWords(program.ProgramDir, findings));
  }

  MenuLoop();
}

}  // namespace config
