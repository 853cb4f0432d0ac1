// Runs of a built program whose outcome is described for failure messages; every run
// has the time limit of scenario::Run.
#pragma once

#include <string>

#include "scenario.h"

namespace scenario {

using TimedResult = Result;

// "exit 0" / "timed out" / "signal 11" and the standard error, for failure messages.
std::string Describe(const TimedResult& result);

}  // namespace scenario
