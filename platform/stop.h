// The program stop: the one way a program of this system ends early.
//
// A failing file operation that nobody ignores ends the program at once with the
// run-time error report ("Runtime error N at SSSS:OOOO."), and the exit code is the
// error number. The same exception also carries the few other ends that come from
// outside the program's own logic: a script that ran out of input, a window closed by
// the user, damaged patch markers. Procedures never catch it; each program's main does,
// through platform::RunProgram.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>

namespace platform {

struct Stop {
  int exit_code = 0;
  std::string line;             // written to standard error when not empty
  bool run_time_error = false;  // true for the run-time error report
  uint16_t error_number = 0;    // the DOS or run-time error number of a run-time error
  // For people: what failed, on which DOS name, and what to do, in words; written on
  // standard error after `line` when not empty. `line` stays exactly as it is.
  std::string explanation;
};

// The report line of run-time error `number` at the program place `where`:
// "Runtime error N at SSSS:OOOO." SSSS:OOOO is derived from the source place, so it is
// stable for one build and tells two failing places apart.
std::string RunTimeErrorLine(uint16_t number, const std::source_location& where);

// Ends the program with the run-time error report and exit code `number`.
[[noreturn]] void RunError(uint16_t number,
                           const std::source_location& where = std::source_location::current());

// Ends the program with `line` on standard error (if not empty) and `exit_code`.
[[noreturn]] void Halt(int exit_code, const std::string& line = "");

}  // namespace platform
