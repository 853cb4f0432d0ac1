// The host-neutral part of the process service: a run with its time limit, and the
// child's stream files.
#include "platform/child_process.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/child_process_files.h"

namespace platform::child_process {

namespace detail {

std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void RemoveFolder(const std::filesystem::path& directory) {
  if (directory.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
}

}  // namespace detail

Outcome Run(const Command& command) {
  Child child(command);
  bool timed_out = false;
  if (command.time_limit && !child.WaitForEnd(*command.time_limit)) {
    child.Kill();
    timed_out = true;
  }
  Outcome outcome = child.Finish();
  outcome.timed_out = timed_out;
  return outcome;
}

}  // namespace platform::child_process
