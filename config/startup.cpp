#include "config/startup.h"

#include <string>
#include <vector>

#include "config/main_menu.h"
#include "config/program_directory.h"
#include "config/program_state.h"
#include "platform/dos/dos.h"
#include "platform/machine/console.h"
#include "platform/machine/display.h"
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

constexpr int kRefused = 1;  // the exit code of a start-up refusal

// After each refusal, what a person can do: where the window comes from, or how to run
// without one.
std::string WithoutWindow() {
  return "or run without a window: VIQ_VIDEO=headless VIQ_SCRIPT=FILE " +
         platform::process::ProgramName() + " DIR (see " + platform::process::ProgramName() +
         " --help)";
}

// The refusals are written while the screen is still in text mode, each followed by the
// hint for people on standard error; the program then ends with exit code 1, having read
// and written nothing, so that a script can tell that nothing happened.
void EnterGraphics() {
  if (!gfx::RegisterBuiltinDriver()) {
    platform::console::WriteLine("Error registering EGAVGA Driver");
    const std::string problem = gfx::RegisterProblem();
    platform::process::WriteHint(
        (problem.empty() ? "no display to open a window on: start it from a desktop or set DISPLAY"
                         : problem) +
        ", " + WithoutWindow());
    throw platform::Halt{kRefused};
  }
  if (!gfx::DetectVga()) {
    platform::console::WriteLine("VIQ doesn't take anything less than VGA");
    platform::process::WriteHint("the display cannot show 640 x 480: use a larger screen, " +
                                 WithoutWindow());
    throw platform::Halt{kRefused};
  }
  const std::string error = gfx::EnterMode();
  if (!error.empty()) {
    platform::console::WriteLine("Graphics error: " + error);
    platform::process::WriteHint(
        "the window could not be made: try VIQ_SCALE=1 or another "
        "display, " +
        WithoutWindow());
    throw platform::Halt{kRefused};
  }
}

}  // namespace

void Main() {
  ResetProgram();
  ui::ResetToolkit();
  EnterGraphics();
  ui::ShowPointer();
  program.Quit = false;
  program.DelayChanged = false;
  program.RedrawMenu = true;
  ui::toolkit.ExplodeOn = false;  // the program's own windows never explode but in the test
  ui::LoadPalette();
  ui::Panel(0, 0, 639, 479, 4);
  // The directory is chosen over the panel, so that a search that finds only a
  // distribution says so in the program's own colours where nobody reads standard error.
  ChooseProgramDir();
  platform::display::SetTitle(WindowTitle());

  const product::SettingsBytes settings = product::ReadSettingsBytes(ProgramFile("VIQ.COM"));
  program.DisplayFlags = settings.DisplayFlags;
  program.BehaviourFlags = settings.BehaviourFlags;
  const product::PatchPointPositions positions = product::FindPatchPoints(ProgramFile("VIQ.PRG"));
  program.MarkerPosition = positions.marker_position;
  program.DelayPosition = positions.delay_position;
  // A change of the archivers that an earlier run left between its two files is completed
  // before anything else (product/redo_record.h).
  std::string why;
  const product::RedoOutcome redo =
      product::CompletePendingChange(program.ProgramDir, program.MarkerPosition, &why);
  if (redo != product::RedoOutcome::None) {
    platform::process::WriteHint(product::RedoWords(redo, program.ProgramDir, why));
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
