// The environment on POSIX hosts: the C library's environ, setenv and unsetenv.
#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/host/environment.h"

extern char** environ;

namespace platform::environment {

std::optional<std::string> Get(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void Set(const std::string& name, const std::string& value) {
  // setenv refuses only a name that is empty or holds '=', a caller's mistake.
  if (setenv(name.c_str(), value.c_str(), 1) != 0) {
    throw std::invalid_argument("cannot set the environment variable \"" + name + "\"");
  }
}

void Unset(const std::string& name) {
  if (unsetenv(name.c_str()) != 0) {
    throw std::invalid_argument("cannot unset the environment variable \"" + name + "\"");
  }
}

std::vector<std::string> All() {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    variables.emplace_back(*variable);
  }
  return variables;
}

}  // namespace platform::environment
