// VIQCFG: the graphical configuration program. One argument, ProgramDir.
#include "config/desktop_report.h"
#include "config/failure_advice.h"
#include "config/program_directory.h"
#include "platform/backend/backend.h"
#include "platform/host/host_places.h"
#include "platform/host/program_console.h"
#include "platform/program/command_line.h"
#include "platform/program/drives_help.h"
#include "platform/program/process.h"

namespace {

const platform::command_line::ProgramInfo kVIQCFG{
    .name = "VIQCFG",
    .usage = "[--desktop] [PROGRAMDIR]",
    .help =
        "Changes the file manager's start-up settings and edits its association list\n"
        "(VIQ_VIEW.DAT) and archiver list (VIQ_ARCH.DAT), in a 640 x 480 window used with\n"
        "the mouse. PROGRAMDIR is the file manager's directory as a DOS name ending in a\n"
        "backslash, e.g. C:\\VIQ\\ (the file manager itself starts VIQCFG so), or a host\n"
        "folder. Without it, VIQCFG opens an installation (a directory whose VIQ.COM and\n"
        "VIQ.PRG name that directory; a distribution's do not): the current directory when\n"
        "it is one, else the first on the mapped drives, each from its root two folders\n"
        "down in the order of the DOS names, and says on standard error which it opened.\n"
        "The window's title names the directory and its host folder.\n"
        "\n"
        "Options:\n"
        "  --desktop   started from a desktop menu: a failure is shown in the window too\n"
        "  --help      this text\n"
        "  --version   the version\n"
        "\n"
        "Environment:\n"
        "  VIQ_DRIVE_A .. VIQ_DRIVE_Z  host directory of a DOS drive (see Drives below)\n"
        "  VIQ_VIDEO        sdl (a window, the default) or headless (needs VIQ_SCRIPT)\n"
        "  VIQ_SCALE        window scale factor, 1 to 16 (default: the largest that fits)\n"
        "  VIQ_SCRIPT       input script: mouse and keys come from it\n"
        "  VIQ_SCREENSHOT   PNG of the screen written when VIQCFG ends\n"
        "  VIQ_TRACE        text file of speaker and clock calls\n"
        "  VIQ_PARENT_IMAGE the loader's memory image (set by viq-loader)\n"
        "  VIQ_FAULT        fault injection: OP:K[:N],... (for tests)\n"
        "\n"
        "Without a display, VIQ_VIDEO=headless VIQ_SCRIPT=FILE plays a script with no window.\n"
        "\n"
        "Exit codes: 0 after a normal run; N after \"Runtime error N at SSSS:OOOO.\" (2 file\n"
        "not found, 3 path not found, 5 access denied, 33 another program is changing the\n"
        "lists, 100 read error, 101 write error or disk full, 103 file not open, 203 out of\n"
        "memory), which a line in words follows: the file, what failed and what to do; 1\n"
        "for a damaged VIQ.PRG or when no window could be opened (no display, less than\n"
        "VGA, no window); 2 for a wrong command line, script or VIQ_ value (said at once),\n"
        "or, without PROGRAMDIR, no installation found where the current directory holds\n"
        "a distribution; 120 when a script ends while input is awaited.\n" +
        platform::program::DrivesHelp(),
    .flags = {"--desktop"},
    .arguments_at_most = 1};

}  // namespace

int main(int argc, char** argv) {
  platform::host::UseParentConsoleForMissingStreams();
  argv = platform::host::ProgramArguments(argc, argv);
  if (auto end = platform::command_line::AnswerStandardOptions(argc, argv, kVIQCFG)) return *end;
  platform::backend::RegisterWindowBackends(platform::backend::kWindowBackends);
  platform::SetAdvisor(config::FailureAdvice);
  platform::SetExplainer(config::ExplainDirectoryArgument);
  return platform::process::RunProgram(argc, argv, platform::process::Kind::Graphics, config::Run);
}
