// The habits every program of the system keeps on its command line: `--help` and
// `--version` answered before anything else runs, and an option the program does not
// take refused with its usage. A DOS directory never begins with '-', so an argument that
// does is always an option.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::command_line {

struct ProgramInfo {
  std::string name;   // as the user knows it: "VIQCFG", "install", "viq-mkdist"
  std::string usage;  // the synopsis after "usage: ", e.g. "VIQCFG [--desktop] DIR"
  std::string help;   // the rest of --help: what it does, its options, its environment
  std::vector<std::string> flags = {};           // options without a value it takes
  std::vector<std::string> valued_options = {};  // options followed by a value it takes
};

// `--help` (also "-h", "/?" and "-?"): the usage line and `help` on standard output, exit
// code 0.
// `--version`: "NAME VERSION" on standard output, exit code 0.
// An argument beginning with '-' (other than "-" itself) that is not one of the
// program's options: "NAME: unknown option ARG" and the usage line on standard error,
// exit code 2. Gives the exit code when the program is to end now, else nothing.
std::optional<int> AnswerStandardOptions(int argc, char** argv, const ProgramInfo& info);

// "usage: " + info.usage.
std::string UsageLine(const ProgramInfo& info);

}  // namespace platform::command_line
