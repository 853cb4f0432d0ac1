// Starting other programs: a program file with an argument array (never through a shell),
// an environment of its own, standard input and output as asked, and a time limit that is
// either in force or the run fails. Used by the stand-in tools, the tests and the
// benchmarks; the programs of the system start nothing.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::child_process {

struct Command {
  std::filesystem::path program;         // the program file itself (never looked up)
  std::vector<std::string> arguments;    // after the program's name, each passed as it is
  std::vector<std::string> environment;  // "NAME=VALUE": the child's whole environment
  std::filesystem::path directory;       // the child's working directory; empty: ours
  // Standard input: these bytes (then its end), else the file `input_file`, else ours.
  std::optional<std::string> input;
  std::filesystem::path input_file;
  // Standard output and error: caught apart (Outcome::out and err), else both into the
  // file `output_file` (made or emptied), else ours.
  bool capture = false;
  std::filesystem::path output_file;
  // For Run: a child still running after this long is killed (Outcome::timed_out).
  std::optional<std::chrono::milliseconds> time_limit;
};

struct Outcome {
  int exit_code = -1;      // the exit code; 128 + N when signal N ended the child
  int signal = 0;          // the signal that ended it, 0 when it exited by itself
  bool timed_out = false;  // killed at the time limit (exit_code and signal are the kill's)
  std::string out, err;    // standard output and error, when caught
};

// A started program. Destroying a Child that still runs kills it and collects it.
class Child {
 public:
  // Starts `command`; throws std::runtime_error naming the program when it cannot be
  // started (missing file, no right to run it, a working directory that is not there).
  explicit Child(const Command& command);
  ~Child();
  Child(Child&&) noexcept;
  Child& operator=(Child&&) noexcept;

  // The host's number of the process (for the host's own records of it).
  long long Id() const;

  // Waits until the child has ended, at most `limit` (nullopt: as long as it takes).
  // True when it has ended. An ended child is not collected until Finish: its host
  // records stay readable. Throws std::runtime_error when a limit cannot be kept.
  bool WaitForEnd(std::optional<std::chrono::milliseconds> limit = std::nullopt);
  bool Ended() { return WaitForEnd(std::chrono::milliseconds(0)); }

  void Terminate();  // asks the child to end (SIGTERM on POSIX)
  void Kill();       // ends it at once

  // Waits for the end, collects the child, and gives its outcome (with what was caught).
  Outcome Finish();

 private:
  struct Host;
  std::unique_ptr<Host> host_;
};

// Starts `command`, waits for its end within its time limit and gives the outcome.
// Throws std::runtime_error when the program cannot be started or its time limit cannot
// be armed (the child is then killed): a limit is never silently lost.
Outcome Run(const Command& command);

}  // namespace platform::child_process
