// VIQCFG: the graphical configuration program. One argument, ProgramDir.
#include "config/startup.h"
#include "platform/backend/backend.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  platform::backend::RegisterWindowBackend(platform::backend::MakeSdl);
  return platform::process::RunProgram(argc, argv, platform::process::Kind::Graphics,
                                       config::Main);
}
