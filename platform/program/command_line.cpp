#include "platform/program/command_line.h"

#include <algorithm>
#include <iostream>

#include "platform/core/text.h"
#include "platform/core/version.h"
#include "platform/host/host_places.h"
#include "platform/program/help_text.h"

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

int Refuse(const ProgramInfo& info, const std::string& name, const std::string& problem) {
  std::cerr << name << ": " << problem << '\n'
            << UsageLine(info, name) << '\n'
            << MoreHelpLine(name) << std::endl;
  return 2;
}

// The refusal of an argument beyond the `most` the program takes, up to the argument.
std::string TooMany(size_t most) {
  if (most == 0) return "takes no argument, got ";
  if (most == 1) return "takes one argument, got a second: ";
  return "takes at most " + std::to_string(most) + " arguments, got another: ";
}

}  // namespace

std::string StartedName(int argc, char** argv, const std::string& built_name) {
  if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0') return built_name;
  const std::string path = argv[0];
  std::string name = path.substr(path.find_last_of("/\\") + 1);
  // The name as the user types it: without the host's suffix for programs.
  const std::string suffix = host::ProgramFileName("");
  if (!suffix.empty() && name.size() > suffix.size() &&
      text::SameIgnoringAsciiCase(std::string_view(name).substr(name.size() - suffix.size()),
                                  suffix)) {
    name.resize(name.size() - suffix.size());
  }
  return name.empty() ? built_name : name;
}

std::string UsageLine(const ProgramInfo& info, const std::string& name) {
  // Wrapped within the help's width, the lines after the first under the synopsis.
  std::string line = "usage: " + name;
  const size_t indent = line.size() + 1;
  std::string out;
  size_t at = 0;
  while (at < info.usage.size()) {
    size_t end = info.usage.find(' ', at);
    if (end == std::string::npos) end = info.usage.size();
    const std::string word = info.usage.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    if (line.size() + 1 + word.size() > help::kColumns && line.size() > indent) {
      out += line + "\n";
      line = std::string(indent - 1, ' ');
    }
    line += " " + word;
  }
  return out + line;
}

std::string MoreHelpLine(const std::string& name) {
  return "(" + name + " --help tells more)";
}

std::optional<int> AnswerStandardOptions(int argc, char** argv, const ProgramInfo& info) {
  const std::string name = StartedName(argc, argv, info.name);
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (AsksForHelp(argument)) {
      std::cout << UsageLine(info, name) << "\n\n" << info.help;
      if (!info.help.empty() && info.help.back() != '\n') std::cout << '\n';
      std::cout.flush();
      return 0;
    }
    if (argument == "--version") {
      std::cout << name << ' ' << kVersion << std::endl;
      return 0;
    }
  }
  size_t arguments = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (Takes(info.valued_options, argument)) {
      ++i;  // its value may look like anything
      continue;
    }
    if (Takes(info.flags, argument)) continue;
    if (argument.starts_with('-') && argument != "-") {
      return Refuse(info, name, "unknown option " + argument);
    }
    if (host::IsHostSwitch(argument)) return Refuse(info, name, "unknown switch " + argument);
    if (info.arguments_at_most && ++arguments > *info.arguments_at_most) {
      return Refuse(info, name, TooMany(*info.arguments_at_most) + argument);
    }
  }
  return std::nullopt;
}

}  // namespace platform::command_line
