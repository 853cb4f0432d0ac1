// The programs' descriptions as the build holds them: docs/help/NAME.txt, built into the
// programs by cmake/help_descriptions.cmake, and the host the build is for.
#pragma once

#include <string_view>

namespace platform::help {

// The description of the program built as `program` ("VIQCFG", "install", "viq-mkdist",
// "viq-loader"); empty for another name.
std::string_view Source(std::string_view program);

// The host this build is for: "linux", "windows" or "web".
std::string_view Host();

}  // namespace platform::help
