/*
 * Words a Result for failure messages, a timeout taking precedence over a crash.
 */
#include "timed_run.h"

namespace scenario {

std::string Describe(const TimedResult& result) {
  // A crash with exit_code 139 gives "signal 11".
  std::string what = result.timed_out ? "timed out"
                     : result.crashed ? "signal " + std::to_string(result.exit_code - 128)
                                      : "exit " + std::to_string(result.exit_code);
  return what + ", standard error \"" + result.err + "\"";
}

}  // namespace scenario
