// The host-neutral part of the process service: a run with its time limit, and the
// child's stream files.
#include "platform/host/child_process.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/host/child_process_files.h"
#include "platform/host/host_places.h"

namespace platform::child_process {

namespace detail {

namespace {

// The whole content of `file` ("" when it cannot be read).
std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void ReadCaughtStreams(const std::filesystem::path& folder, Outcome& outcome) {
  outcome.out = ReadWholeFile(folder / "out");
  outcome.err = ReadWholeFile(folder / "err");
}

std::filesystem::path MakeStreamFolder(const Command& command, const std::string& program) {
  if (!command.input && !command.capture) return {};
  const std::filesystem::path folder = platform::host::MakeTempDirectory("viq-child");
  if (command.input) {
    std::ofstream in(folder / "in", std::ios::binary);
    in << *command.input;
    in.close();
    if (!in) {
      RemoveFolder(folder);
      throw std::runtime_error("cannot write the input of " + program);
    }
  }
  return folder;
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
