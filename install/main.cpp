// install: puts the file manager's distribution onto the user's disk.
#include "install/installation_flow.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  return platform::process::RunProgram(argc, argv, platform::process::Kind::Console, install::Main);
}
