// VIQCFG: the graphical configuration program. One argument, ProgramDir.
#include "config/desktop_report.h"
#include "config/failure_advice.h"
#include "config/program_directory.h"
#include "platform/backend/backend.h"
#include "platform/host/host_places.h"
#include "platform/host/program_console.h"
#include "platform/program/command_line.h"
#include "platform/program/help_text.h"
#include "platform/program/process.h"

namespace {

// The usage and the help: docs/help/VIQCFG.txt.
const platform::command_line::ProgramInfo kVIQCFG =
    platform::help::WithHelp({.name = "VIQCFG", .flags = {"--desktop"}, .arguments_at_most = 1});

}  // namespace

int main(int argc, char** argv) {
  platform::host::UseParentConsoleForMissingStreams();
  // Every later step must use the argv returned here, not the one main was given.
  argv = platform::host::ProgramArguments(argc, argv);
  // A value here is the exit code: the run ends before a backend is registered or the menu opens.
  if (auto end = platform::command_line::AnswerStandardOptions(argc, argv, kVIQCFG)) return *end;
  platform::backend::RegisterWindowBackends(platform::backend::kWindowBackends);
  // Set before RunProgram, so that a stop inside config::Run already finds its advice;
  // FailureAdvice reads ProgramDir when it is called, not now.
  platform::SetAdvisor(config::FailureAdvice);
  platform::SetExplainer(config::ExplainDirectoryArgument);
  return platform::process::RunProgram(argc, argv, platform::process::Kind::Graphics, config::Run);
}
