// install: puts the file manager's distribution onto the user's disk.
#include "install/failure_advice.h"
#include "install/installation_flow.h"
#include "platform/host/host_places.h"
#include "platform/program/command_line.h"
#include "platform/program/drives_help.h"
#include "platform/program/process.h"

namespace {

const platform::command_line::ProgramInfo kInstall{
    .name = "install",
    .usage = "",
    .help =
        "Run it in the directory of the distribution's files (VIQ.COM, VIQ.PRG, ...).\n"
        "Copies the file manager's seven distribution files from the current directory\n"
        "into the directory you name (e.g. C:\\VIQ), records that directory in the program\n"
        "files, asks for a default viewer and an archive directory, looks there for six\n"
        "well-known archivers and writes the association list VIQ_VIEW.DAT, the archiver\n"
        "list VIQ_ARCH.DAT and the archive extension table. Answers are read line by line\n"
        "from standard input, so an installation can be scripted; an empty answer to the\n"
        "first question ends it with nothing changed.\n"
        "\n"
        "Options:\n"
        "  --help      this text\n"
        "  --version   the version\n"
        "\n"
        "Environment:\n"
        "  VIQ_DRIVE_A .. VIQ_DRIVE_Z  host directory of a DOS drive (see Drives below)\n"
        "  COMSPEC     the command interpreter, for the 4DOSLIST viewer answer\n"
        "  NO_COLOR    no colours on a terminal\n"
        "  VIQ_FAULT   fault injection: OP:K[:N],... (for tests)\n"
        "\n"
        "Exit codes: 0 after a normal run; 1 when a file could not be copied or written\n"
        "(each is named) or VIQ.PRG is damaged; 2 for a wrong command line or VIQ_ value\n"
        "(said at once, before anything is asked); N after \"Runtime error N at SSSS:OOOO.\",\n"
        "which a line in words follows: the file, what failed and what to do. However it\n"
        "ends (also by Ctrl-C), the terminal gets its own colours back.\n" +
        platform::program::DrivesHelp(),
    .arguments_at_most = 0};

}  // namespace

int main(int argc, char** argv) {
  argv = platform::host::ProgramArguments(argc, argv);
  if (auto end = platform::command_line::AnswerStandardOptions(argc, argv, kInstall)) {
    return platform::process::Finish(*end);
  }
  platform::SetAdvisor(install::FailureAdvice);
  return platform::process::RunProgram(argc, argv, platform::process::Kind::Console, install::Main);
}
