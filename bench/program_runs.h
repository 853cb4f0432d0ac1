// Runs of the built programs as a user starts them, timed from the start of the process
// to its end on the monotonic clock.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/child_process.h"

namespace bench {

struct Launch {
  std::string program;                     // absolute path
  std::vector<std::string> arguments;      // after the program's name
  std::map<std::string, std::string> env;  // beside our PATH, HOME, DISPLAY, XAUTHORITY, TZ
  std::string cwd;                         // "" for ours
  std::string input = "/dev/null";         // standard input
  std::string output = "/dev/null";        // standard output and standard error
};

// The launch of `program` with `arguments` and everything else as above.
Launch Command(std::string program, std::vector<std::string> arguments = {});

struct Finished {
  int exit_code = -1;          // 128 + signal when the program was killed
  double elapsed_s = 0;        // from the spawn to the end of the wait
  long long write_calls = -1;  // the write system calls it made (/proc/PID/io), -1 unknown
  double cpu_s = 0;            // its user and system CPU time (the children's rusage)
};

// Starts the program and waits for its end.
Finished RunTimed(const Launch& launch);

// A program left running, for the idle figure; killed and waited for by Stop.
class Running {
 public:
  explicit Running(const Launch& launch);
  ~Running();
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  bool Alive();                     // false once the program has ended by itself
  double CpuSeconds() const;        // CPU time used so far by all its threads, -1 unknown
  long long ResidentBytes() const;  // resident memory now (/proc/PID/status), -1 unknown
  int Threads() const;              // threads now, -1 unknown
  int Stop();                       // SIGTERM, then the exit code as Finished counts it

 private:
  std::unique_ptr<platform::child_process::Child> child_;  // null once it has ended
  int exit_code_ = -1;
};

std::string ReadText(const std::string& path);

}  // namespace bench
