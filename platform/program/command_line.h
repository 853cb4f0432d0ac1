// The habits every program of the system keeps on its command line: `--help` and
// `--version` answered before anything else runs, and an option the program does not
// take, or an argument more than it takes, refused with its usage. A DOS directory never
// begins with '-', so an argument that does is always an option. Every line names the
// program as it was started (installed as viqcfg it says viqcfg, started as VIQCFG.EXE
// it says VIQCFG), so that what it suggests can be typed as it stands.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform::command_line {

struct ProgramInfo {
  std::string name;        // as it is built: "VIQCFG", "install", "viq-mkdist"; said where the
                           // name it was started by is not known
  std::string usage = {};  // the synopsis after the name, e.g. "[--desktop] [PROGRAMDIR]";
                           // "" for none
  std::string help = {};   // the rest of --help: what it does, its options, its environment
  std::vector<std::string> flags = {};           // options without a value it takes
  std::vector<std::string> valued_options = {};  // options followed by a value it takes
  // How many arguments that are no options it takes at most; nothing: the program
  // counts them itself.
  std::optional<size_t> arguments_at_most = std::nullopt;
};

// The name the program was started by: the last part of argv[0], without the host's
// suffix for programs in any case ("VIQCFG.EXE" is VIQCFG on Windows); `built_name` when
// argv[0] is missing or empty.
std::string StartedName(int argc, char** argv, const std::string& built_name);

// `--help` (also "-h", "/?" and "-?"): the usage line and `help` on standard output, exit
// code 0.
// `--version`: "NAME VERSION" on standard output, exit code 0.
// An argument beginning with '-' (other than "-" itself) that is not one of the
// program's options: "NAME: unknown option ARG", the usage line and where to read more
// on standard error, exit code 2; so for an argument beyond `arguments_at_most`
// ("NAME: takes one argument, got a second: ARG"), and for a switch of the host's kind that
// names no folder (Windows: "/h", host::IsHostSwitch): "NAME: unknown switch ARG". NAME is
// the started name. Gives the exit code
// when the program is to end now, else nothing.
std::optional<int> AnswerStandardOptions(int argc, char** argv, const ProgramInfo& info);

// "usage: NAME " + info.usage, for the program started as `name`, wrapped within 79
// columns (the lines after the first start under the synopsis).
std::string UsageLine(const ProgramInfo& info, const std::string& name);
// "(NAME --help tells more)": the line after a refusal.
std::string MoreHelpLine(const std::string& name);

}  // namespace platform::command_line
