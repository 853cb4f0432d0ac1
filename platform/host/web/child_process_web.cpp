// Child processes in the browser: a page cannot start a program, so every start fails
// in words, as a start of a missing program does on the other hosts.
#include <stdexcept>

#include "platform/host/child_process.h"

namespace platform::child_process {

struct Child::Host {};

Child::Child(const Command& command) {
  throw std::runtime_error("cannot start " + command.program.string() +
                           ": a program in a web page cannot start another program");
}

Child::~Child() = default;
Child::Child(Child&&) noexcept = default;
Child& Child::operator=(Child&&) noexcept = default;

long long Child::Id() const {
  return -1;
}

bool Child::WaitForEnd(std::optional<std::chrono::milliseconds>) {
  return true;
}

void Child::Terminate() {}

void Child::Kill() {}

Outcome Child::Finish() {
  return Outcome{};
}

}  // namespace platform::child_process
