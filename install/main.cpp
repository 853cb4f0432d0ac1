// install: puts the file manager's distribution onto the user's disk.
#include "install/failure_advice.h"
#include "install/installation_flow.h"
#include "platform/host/host_places.h"
#include "platform/program/command_line.h"
#include "platform/program/help_text.h"
#include "platform/program/process.h"

namespace {

// The usage and the help: docs/help/install.txt.
const platform::command_line::ProgramInfo kInstall =
    platform::help::WithHelp({.name = "install", .arguments_at_most = 0});

}  // namespace

int main(int argc, char** argv) {
  argv = platform::host::ProgramArguments(argc, argv);
  if (auto end = platform::command_line::AnswerStandardOptions(argc, argv, kInstall)) {
    return platform::process::Finish(*end);
  }
  platform::SetAdvisor(install::FailureAdvice);
  return platform::process::RunProgram(argc, argv, platform::process::Kind::Console, install::Main);
}
