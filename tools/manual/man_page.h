// A program's description (platform/program/help_text.h) as a manual page in the man(7)
// macros, as the Debian package installs it.
#pragma once

#include <string>

#include "platform/program/help_text.h"

namespace manual {

// The page: .TH with the project's version, NAME, SYNOPSIS (each usage, then --help and
// --version), then the description's sections; bold and italic as the description marks
// them, the terms of a list bold where they are not marked.
std::string ManPage(const platform::help::Description& description);

}  // namespace manual
