/*
 * Runs the built programs as child processes under a controlled environment, and reads and writes
 * the files the scenarios work on. Run chains the steps: CommandOf builds the command, the
 * platform's child-process code executes it, and ResultOf turns the outcome into a Result.
 * MakeDistribution goes through the same path and throws when its program fails. ArchiverPairing
 * works on files alone, reducing two files of an installation to one string that tests can
 * compare.
 */
#include "scenario.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/host/child_process.h"
#include "platform/host/environment.h"
#include "platform/host/host_places.h"
#include "tests/support/file_facts.h"

namespace scenario {

TempDir::TempDir() {
  path_ = platform::host::MakeTempDirectory("viq-scenario");
}

TempDir::~TempDir() {
  test_support::RemoveTree(path_);
}

namespace {

// A file that cannot be opened reads as "", just like an empty one; a caller that must tell them
// apart has to check for existence itself.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Upper(std::string text) {
  // toupper is undefined for negative values, hence the cast through unsigned char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

platform::child_process::Command CommandOf(const std::string& program,
                                           const std::vector<std::string>& arguments,
                                           const std::map<std::string, std::string>& env,
                                           const fs::path& cwd, const std::string& input,
                                           int limit_s) {
  const fs::path binary = program.find('/') == std::string::npos
                              ? fs::path(VIQ_BIN_DIR) / platform::host::ProgramFileName(program)
                              : fs::path(program);
  // Ours, but for what the programs read: VIQ_*, NO_COLOR and COMSPEC come only from the
  // test, and a variable the test sets is not inherited in another spelling as well (on
  // Windows, whose names ignore case, the child would see either).
  std::vector<std::string> environment;
  for (const std::string& variable : platform::environment::All()) {
    // The search for '=' starts at index 1 because Windows keeps variables whose names begin with
    // that sign: "=C:=C:\dir" yields the name "=C:", not an empty one.
    const std::string name = Upper(variable.substr(0, variable.find('=', 1)));
    const bool set_by_test = std::any_of(
        env.begin(), env.end(), [&](const auto& given) { return Upper(given.first) == name; });
    if (!name.starts_with("VIQ_") && name != "NO_COLOR" && name != "COMSPEC" && !set_by_test) {
      environment.push_back(variable);
    }
  }
  // Nor the DOS emulator configuration of the user who runs the tests: none is read
  // unless the test names one, or asks for the default places with kUnset.
  if (!env.contains("VIQ_DOS_CONF")) environment.push_back("VIQ_DOS_CONF=");
  for (const auto& [name, value] : env) {
    // The inherited copy was already dropped above because the test names the variable, so
    // skipping it here leaves it out entirely.
    if (value != kUnset) environment.push_back(name + "=" + value);
  }
  platform::child_process::Command command;
  command.program = binary;
  command.arguments = arguments;
  command.environment = environment;
  command.directory = cwd;
  command.input = input;
  command.capture = true;
  command.time_limit = std::chrono::seconds(limit_s);
  return command;
}

Result ResultOf(const platform::child_process::Outcome& outcome) {
  Result result;
  result.timed_out = outcome.timed_out;
  // After a timeout the exit code stays -1 and crashed stays false, so a kill at the limit is not
  // mistaken for a crash.
  if (!result.timed_out) {
    result.crashed = outcome.signal != 0;
    result.exit_code = outcome.exit_code;
  }
  result.out = outcome.out;
  result.err = outcome.err;
  return result;
}

Result Run(const std::string& program, const std::vector<std::string>& arguments,
           const std::map<std::string, std::string>& env, const fs::path& cwd,
           const std::string& input, int limit_s) {
  return ResultOf(
      platform::child_process::Run(CommandOf(program, arguments, env, cwd, input, limit_s)));
}

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

void MakeDistribution(const fs::path& dir, const std::vector<std::string>& options) {
  fs::create_directories(dir);
  std::vector<std::string> arguments = {Utf8(dir)};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const Result made = Run("viq-mkdist", arguments, {}, dir);
  if (made.exit_code != 0) throw std::runtime_error("viq-mkdist failed: " + made.err);
}

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  const std::string text = Slurp(file);
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string ReadText(const fs::path& file) {
  return Slurp(file);
}

void WriteText(const fs::path& file, const std::string& text) {
  // Binary mode keeps "\r\n" and every other byte as given on all hosts.
  std::ofstream out(file, std::ios::binary);
  out << text;
}

std::string ArchiverPairing(const fs::path& dir) {
  const std::string prg = ReadText(dir / "VIQ.PRG");
  // Any "~~" before offset 124000 is ignored. A missing or shorter VIQ.PRG finds nothing and gives
  // "(no table)".
  const size_t at = prg.find("~~", 124000);
  // The marker's 2 bytes and the table's 60 must all be present, which keeps every index into the
  // table below in range.
  if (at == std::string::npos || at + 62 > prg.size()) return "(no table)";
  const std::string table = prg.substr(at + 2, 60);
  const std::string list = fs::exists(dir / "VIQ_ARCH.DAT") ? ReadText(dir / "VIQ_ARCH.DAT") : "";
  std::vector<std::string> lines;
  for (size_t from = 0; from < list.size();) {
    const size_t end = list.find("\r\n", from);
    // For a last line without "\r\n", end is npos; the huge count is clipped by substr and the
    // rest of the text is taken.
    lines.push_back(list.substr(from, end - from));
    from = end == std::string::npos ? list.size() : end + 2;
  }
  std::string pairing;
  // The table holds up to 20 names of 3 characters, and a '~' in a name's first place ends it
  // early.
  for (size_t i = 0; i < 20 && table[3 * i] != '~'; ++i) {
    auto line = [&](size_t n) { return n < lines.size() ? lines[n] : std::string(); };
    pairing += table.substr(3 * i, 3) + "=" + line(3 * i) + "|" + line(3 * i + 1) + ";";
  }
  return pairing;
}

}  // namespace scenario
