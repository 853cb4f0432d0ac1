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
        "files, asks for an archive directory and a default viewer, looks there for six\n"
        "well-known archivers and writes the association list VIQ_VIEW.DAT, the archiver\n"
        "list VIQ_ARCH.DAT and the archive extension table (the old lists of a second\n"
        "installation are kept as VIQ_VIEW.BAK and VIQ_ARCH.BAK). Answers are read line by\n"
        "line from standard input, so an installation can be scripted; an empty answer to\n"
        "the first question ends it with nothing changed. They are read in the terminal's\n"
        "character set (the locale's; the C locale counts as UTF-8) and stored in code\n"
        "page 437; at a terminal the arrow keys, Home, End and Delete edit them. A target\n"
        "that is no full path (VIQ, C:VIQ, \\VIQ, ..\\VIQ) is taken from the current\n"
        "directory of its drive, as DOS takes it. A target DOS could not hold (a blank,\n"
        "a character DOS keeps out of names, two dots, a device name, a letter the DOS\n"
        "emulator cannot reach) is refused and asked again. A start folder that no drive\n"
        "holds is a drive of its own here (D: on), which no target may be on: map the\n"
        "emulator's drive with VIQ_DRIVE_X instead. A completed installation ends with a\n"
        "line on standard error naming its DOS directory and host folder.\n"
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
        "Exit codes: 0 after a normal run or an empty first answer; 1 when a file could\n"
        "not be copied or written (each is named), VIQ.PRG is damaged, the target drive\n"
        "has too little space or the target directory cannot be made (a line says why),\n"
        "or the input ends before the first answer (nothing installed); 2 for a start\n"
        "folder without the distribution's seven files, a wrong command line or a VIQ_\n"
        "value (said at once, before anything is asked); 130 after Ctrl-C; N after\n"
        "\"Runtime error N at SSSS:OOOO.\", which a line in words follows: the file, what\n"
        "failed and what to do. However it ends, the terminal gets its own colours back.\n" +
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
