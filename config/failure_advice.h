// What a person can do about a run-time error of the configuration program: the advice
// in parentheses after what failed (platform::SetAdvisor).
#pragma once

#include <string>

#include "platform/core/stop.h"

namespace config {

// "is C:\VIQ\ the file manager's directory? see VIQCFG --help", "make it writable ...",
// "free some space on drive C: ...", from the stop and the program's ProgramDir.
std::string FailureAdvice(const platform::Stop& stop);

}  // namespace config
