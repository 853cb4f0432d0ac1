// Runs a built program as scenario::Run does, but never longer than a time limit: a
// program that hangs on a hostile file is killed and reported as timed out, so that the
// test fails instead of waiting for ever.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "scenario.h"

namespace scenario {

struct TimedResult {
  int exit_code = -1;
  std::string out;
  std::string err;
  bool timed_out = false;  // killed at the limit
  bool crashed = false;    // ended by a signal
};

// build/bin/`program` with `arguments`, the test's environment without its VIQ_*
// variables plus `env`, standard input `input`, in `cwd`; killed after `limit_s`.
TimedResult RunTimed(const std::string& program, const std::vector<std::string>& arguments,
                     const std::map<std::string, std::string>& env, const fs::path& cwd,
                     const std::string& input = "", int limit_s = 60);

// "exit 0" / "timed out" / "signal 11" and the standard error, for failure messages.
std::string Describe(const TimedResult& result);

}  // namespace scenario
