/*
 * Holds the one state object the editors share, and resets it together with the list lock.
 */
#include "config/program_state.h"

#include "product/list_lock.h"

namespace config {

ProgramState program;

std::string ProgramFile(const std::string& name) {
  return program.ProgramDir + name;
}

void ResetProgram() {
  program = ProgramState{};
  product::ResetListLock();
}

}  // namespace config
