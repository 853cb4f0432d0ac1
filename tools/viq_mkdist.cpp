// viq-mkdist: writes a stand-in distribution of the file manager, so that the installer
// and the configuration program can be run and tested on files of the right shape.
//
//   viq-mkdist DIR [--display-flags N] [--behaviour-flags N] [--table TEXT] [--delay N]
//                  [--verbose]
//
// The seven files are the stand-in distribution (tools/stand_in_distribution.h).
// Numbers may be decimal or 0x hexadecimal. Usage errors exit 2, other failures 1.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host/host_places.h"
#include "platform/program/command_line.h"
#include "platform/program/help_text.h"
#include "platform/program/process.h"
#include "tools/stand_in_distribution.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  fs::path directory;
  stand_in::DistributionOptions files;
  bool verbose = false;
};

// The usage and the help: docs/help/viq-mkdist.txt.
const platform::command_line::ProgramInfo kMkdist = platform::help::WithHelp(
    {.name = "viq-mkdist",
     .flags = {"--verbose"},
     .valued_options = {"--display-flags", "--behaviour-flags", "--table", "--delay"}});

// The name this run was started by, for every line it writes.
std::string started_name = kMkdist.name;

[[noreturn]] void Usage(const std::string& problem) {
  std::cerr << started_name << ": " << problem << "\n"
            << platform::command_line::UsageLine(kMkdist, started_name) << "\n"
            << platform::command_line::MoreHelpLine(started_name) << "\n";
  std::exit(platform::process::Finish(2));
}

[[noreturn]] void Fail(const std::string& problem) {
  std::cerr << started_name << ": " << problem << "\n";
  std::exit(platform::process::Finish(1));
}

// Takes the whole of `text` as one number or ends through Usage. strtoul alone would accept a
// minus sign by wrapping the value and would read empty text as 0, hence the separate tests; *end
// catches trailing characters, as in "12x" or a bare "0x".
uint8_t ByteOption(const std::string& name, const std::string& text) {
  char* end = nullptr;
  // strtoul sets errno on overflow but does not clear it on success, so an old value would refuse
  // a good number.
  errno = 0;
  // The base comes from the prefix alone: "0x21" gives 33, and "010" gives 10, where base 0 would
  // read it as octal 8.
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  const unsigned long value = std::strtoul(text.c_str(), &end, hex ? 16 : 10);
  if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || value > 255) {
    Usage(name + " needs a number from 0 to 255, got \"" + text + "\"");
  }
  return static_cast<uint8_t>(value);
}

Options ParseArguments(int argc, char** argv) {
  started_name = platform::command_line::StartedName(argc, argv, kMkdist.name);
  if (auto end = platform::command_line::AnswerStandardOptions(argc, argv, kMkdist))
    std::exit(platform::process::Finish(*end));
  Options options;
  bool have_directory = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(argument + " needs a value");
      return argv[++i];
    };
    if (argument == "--display-flags") {
      options.files.display_flags = ByteOption(argument, value());
    } else if (argument == "--behaviour-flags") {
      options.files.behaviour_flags = ByteOption(argument, value());
    } else if (argument == "--delay") {
      options.files.delay_ms = ByteOption(argument, value());
    } else if (argument == "--table") {
      options.files.table = value();
    } else if (argument == "--verbose") {
      options.verbose = true;
    } else if (argument.starts_with("-") && argument != "-") {
      Usage("unknown option " + argument);
    } else if (have_directory) {
      Usage("only one directory, got a second: " + argument);
    } else {
      // Arguments are UTF-8 on every host (a path made from a plain string is read in the
      // ANSI code page on Windows).
      options.directory = fs::path(std::u8string(argument.begin(), argument.end()));
      have_directory = true;
    }
  }
  if (!have_directory) Usage("no directory given");
  if (const std::string problem = stand_in::TableProblem(options.files.table); !problem.empty()) {
    Usage(problem);
  }
  return options;
}

fs::path OwnDirectory() {
  try {
    return platform::host::OwnExecutable().parent_path();
  } catch (const std::runtime_error& error) {
    Fail(std::string("cannot find my own directory: ") + error.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  argv = platform::host::ProgramArguments(argc, argv);
  const Options options = ParseArguments(argc, argv);
  // VIQCFG in a build tree; installed system-wide it is viqcfg.
  fs::path viqcfg = OwnDirectory() / platform::host::ProgramFileName("VIQCFG");
  if (!fs::is_regular_file(viqcfg))
    viqcfg = OwnDirectory() / platform::host::ProgramFileName("viqcfg");
  if (!fs::is_regular_file(viqcfg))
    Fail("VIQCFG not found beside " + started_name + ": " + viqcfg.string());

  const fs::path& dir = options.directory;
  try {
    stand_in::WriteDistribution(dir, options.files, viqcfg);
  } catch (const std::runtime_error& error) {
    Fail(error.what());
  }

  if (options.verbose) {
    std::printf("wrote a stand-in distribution into %s\n", dir.string().c_str());
    std::printf("  VIQ.COM: settings bytes 0x%02x 0x%02x\n", options.files.display_flags,
                options.files.behaviour_flags);
    std::printf("  VIQ.PRG: \"~~\" at %zu, extension table \"%s\", delay %u\n", stand_in::kPairAt,
                options.files.table.c_str(), static_cast<unsigned>(options.files.delay_ms));
    std::printf("  VIQCFG.PRG: copy of %s\n", viqcfg.string().c_str());
  }
  return 0;
}
