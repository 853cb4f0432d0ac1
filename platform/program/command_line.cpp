#include "platform/program/command_line.h"

#include <algorithm>
#include <iostream>

#include "platform/core/version.h"

namespace platform::command_line {

namespace {

bool Takes(const std::vector<std::string>& options, const std::string& argument) {
  return std::find(options.begin(), options.end(), argument) != options.end();
}

// How a user asks for the help: "--help" and "-h", and "/?" and "-?" as programs on
// Windows are asked (no DOS directory is named "/?", and '?' is no letter of a DOS name).
bool AsksForHelp(const std::string& argument) {
  return argument == "--help" || argument == "-h" || argument == "/?" || argument == "-?";
}

}  // namespace

std::string UsageLine(const ProgramInfo& info) {
  return "usage: " + info.usage;
}

std::optional<int> AnswerStandardOptions(int argc, char** argv, const ProgramInfo& info) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (AsksForHelp(argument)) {
      std::cout << UsageLine(info) << "\n\n" << info.help;
      if (!info.help.empty() && info.help.back() != '\n') std::cout << '\n';
      std::cout.flush();
      return 0;
    }
    if (argument == "--version") {
      std::cout << info.name << ' ' << kVersion << std::endl;
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (Takes(info.valued_options, argument)) {
      ++i;  // its value may look like anything
      continue;
    }
    if (!argument.starts_with('-') || argument == "-" || Takes(info.flags, argument)) continue;
    std::cerr << info.name << ": unknown option " << argument << '\n'
              << UsageLine(info) << "\n(" << info.name << " --help tells more)" << std::endl;
    return 2;
  }
  return std::nullopt;
}

}  // namespace platform::command_line
