/*
 * Defines the single shared state, its reset and the joining of file names.
 */
#include "config/program_state.h"

namespace config {

ProgramState program;

std::string ProgramFile(const std::string& name) {
  return program.ProgramDir + name;
}

void ResetProgram() {
  program = ProgramState{};
}

}  // namespace config
