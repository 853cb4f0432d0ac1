// What a person can do about a run-time error of the installer: the advice in
// parentheses after what failed (platform::SetAdvisor).
#pragma once

#include <string>

#include "platform/core/stop.h"

namespace install {

// "start install in the directory of the distribution files", "make the distribution's
// files writable ...", "free some space on drive C: ...", from the stop and the
// installer's state.
std::string FailureAdvice(const platform::Stop& stop);

}  // namespace install
