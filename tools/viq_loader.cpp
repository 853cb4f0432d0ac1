// viq-loader: stands in for the file manager's loader, so that VIQCFG runs as it does
// under DOS: as the child of a process whose memory holds the loaded VIQ.COM; and stands
// in for the file manager's reading of its files, so that a user sees what an
// installation will do.
//
//   viq-loader DIR
//   viq-loader [--json] --drives
//   viq-loader [--json] DIR settings
//   viq-loader [--json] DIR open NAME
//   viq-loader [--json] DIR extract ARCHIVE DEST
//   viq-loader [--json] DIR create ARCHIVE NAME...
//   viq-loader [--json] DIR check
//
// With DIR alone it makes a fresh 64 KiB parent image (the loader's segment as a file)
// with DIR's VIQ.COM at offset 0x100, where DOS puts a .COM image, runs VIQCFG with DIR's
// DOS name (ending in a backslash) as its only argument and VIQ_PARENT_IMAGE naming the
// image, and when VIQCFG has ended prints the two settings bytes that the image now holds
// at 0x103 and 0x104. The exit code is VIQCFG's.
//
// The other forms read DIR's files as the file manager reads them
// (file_manager_reader.h) and print what they mean (loader_report.h); a missing or
// damaged file, or a name that is not an archive, gets a one-line reason and exit 1.
// `check` (installation_check.h) says, one line each, what would make the file manager
// fail or run the wrong program; exit 0 when nothing would, else 1.
//
// VIQCFG is the one beside this tool, or $VIQCFG when that is set. Usage errors exit 2,
// other failures 1.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/stop.h"
#include "platform/core/text.h"
#include "platform/dos/dos.h"
#include "platform/host/child_process.h"
#include "platform/host/environment.h"
#include "platform/host/host_paths.h"
#include "platform/host/host_places.h"
#include "platform/program/command_line.h"
#include "platform/program/environment_settings.h"
#include "platform/program/help_text.h"
#include "platform/program/process.h"
#include "tools/drive_report.h"
#include "tools/file_manager_reader.h"
#include "tools/installation_check.h"
#include "tools/loader_report.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kSegmentSize = 65536;
constexpr size_t kComStart = 0x100;

// The name this run was started by, for every line it writes (set by Main).
std::string started_name = "viq-loader";

[[noreturn]] void Fail(const std::string& problem) {
  std::cerr << started_name << ": " << problem << "\n";
  std::exit(platform::process::Finish(1));
}

// DIR's VIQ.COM, looked up without regard to case as DOS would.
std::optional<fs::path> FindCom(const fs::path& directory) {
  if (fs::is_regular_file(directory / "VIQ.COM")) return directory / "VIQ.COM";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    const std::string name = platform::text::AsciiUpper(entry.path().filename().string());
    if (name == "VIQ.COM" && entry.is_regular_file()) return entry.path();
  }
  return std::nullopt;
}

// The first `limit` bytes of the file (all of it when it is shorter).
std::vector<uint8_t> ReadAtMost(const fs::path& path, size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path.string());
  std::vector<uint8_t> bytes(limit);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

fs::path OwnDirectory() {
  try {
    return platform::host::OwnExecutable().parent_path();
  } catch (const std::runtime_error& error) {
    Fail(std::string("cannot find my own directory: ") + error.what());
  }
}

// A fresh directory for the image, in the host's folder for temporary files.
fs::path MakeTempDirectory() {
  try {
    return platform::host::MakeTempDirectory("viq-loader");
  } catch (const std::runtime_error& error) {
    Fail(error.what());
  }
}

// The environment of this process with VIQ_PARENT_IMAGE set to `image`.
std::vector<std::string> ChildEnvironment(const fs::path& image) {
  std::vector<std::string> variables;
  for (const std::string& variable : platform::environment::All()) {
    if (!variable.starts_with("VIQ_PARENT_IMAGE=")) variables.push_back(variable);
  }
  variables.push_back("VIQ_PARENT_IMAGE=" + image.string());
  return variables;
}

// Runs the program with exactly these arguments (no shell) on our own standard streams
// and gives its exit code.
int Run(const fs::path& program, const std::vector<std::string>& arguments,
        const std::vector<std::string>& environment) {
  platform::child_process::Command command;
  command.program = program;
  command.arguments = arguments;
  command.environment = environment;
  platform::child_process::Outcome outcome;
  try {
    outcome = platform::child_process::Run(command);
  } catch (const std::runtime_error& error) {
    Fail(error.what());
  }
  if (outcome.signal != 0) {
    std::cerr << started_name << ": " << program.string() << " ended by signal " << outcome.signal
              << "\n";
  }
  return outcome.exit_code < 0 ? 1 : outcome.exit_code;
}

// The usage and the help: docs/help/viq-loader.txt.
const platform::command_line::ProgramInfo kLoader =
    platform::help::WithHelp({.name = "viq-loader", .flags = {"--json", "--drives"}});

[[noreturn]] void Usage(const std::string& problem) {
  std::cerr << started_name << ": " << problem << "\n"
            << platform::command_line::UsageLine(kLoader, started_name) << "\n"
            << platform::command_line::MoreHelpLine(started_name) << "\n";
  std::exit(platform::process::Finish(2));
}

// The directory argument as typed, and its DOS name where that lies on a drive letter
// the user never mapped (made for reading it): the words name the typed folder instead.
std::string typed_directory;
std::string made_up_name;

// The host folder of the directory argument, taken as VIQCFG takes it: a DOS name of an
// existing directory ('C:\VIQ\', on the drives as mapped), else a host folder.
fs::path HostDirectory(const std::string& argument) {
  typed_directory = argument;
  platform::dos::Reset();
  const std::optional<std::string> dos_name = platform::text::CodePage437FromUtf8(argument);
  std::error_code error;
  if (dos_name) {
    const std::optional<std::string> host = platform::dos::MapDosToHost(*dos_name);
    // Arguments are UTF-8 on every host (a plain string is read in the ANSI code page on
    // Windows), and so are the host paths of the DOS services.
    if (host && fs::is_directory(fs::path(std::u8string(host->begin(), host->end())), error)) {
      return fs::path(std::u8string(host->begin(), host->end()));
    }
  }
  const fs::path directory =
      fs::absolute(fs::path(std::u8string(argument.begin(), argument.end())), error);
  if (error || !fs::is_directory(directory)) {
    Fail(argument +
         " is no directory: neither a DOS directory on the drives (viq-loader --drives "
         "shows them) nor a host folder");
  }
  return directory;
}

// The DOS name of DIR for reading its files: where a mapped drive reaches it, that name
// in capitals as DOS shows it (C:\TMP\NC1\, as VIQCFG shows it too); else DIR becomes a
// drive of its own, the first free letter from D: on.
std::string ReadingDosName(const fs::path& directory) {
  platform::dos::Reset();
  if (std::optional<std::string> name = platform::dos::MapHostToDos(directory.string())) {
    *name = platform::text::AsciiUpper(*name);
    std::error_code error;
    const std::optional<std::string> back = platform::dos::MapDosToHost(*name);
    if (back && fs::equivalent(*back, directory, error)) {
      if (name->back() != '\\') *name += '\\';
      if (!platform::dos::ReachedWithoutMapping(directory.string())) return *name;
      made_up_name = *name;  // on a letter the user never mapped
      return *name;
    }
  }
  for (char letter = 'D'; letter <= 'Z'; ++letter) {
    const std::string variable = std::string("VIQ_DRIVE_") + letter;
    const std::optional<std::string> value = platform::environment::Get(variable);
    if (value && !value->empty()) continue;
    platform::environment::Set(variable, directory.string());
    platform::dos::Reset();
    made_up_name = std::string(1, letter) + ":\\";
    return made_up_name;
  }
  Fail(directory.string() + " lies on no DOS drive and every letter from D: on is taken");
}

// A refusal's words with the directory named as the user typed it, where its DOS name
// lies on a drive letter made up for reading it ("D:\\VIQ.COM" is "/home/me/x/VIQ.COM").
std::string InUserTerms(std::string words) {
  if (made_up_name.empty()) return words;
  std::string typed = typed_directory;
  while (typed.size() > 1 && (typed.back() == '/' || typed.back() == '\\')) typed.pop_back();
  const std::string separator = platform::host::Join("a", "b").substr(1, 1);
  for (size_t at = words.find(made_up_name); at != std::string::npos;
       at = words.find(made_up_name, at)) {
    size_t end = at + made_up_name.size();
    while (end < words.size() && words[end] != ' ' && words[end] != ':') ++end;
    std::string rest = words.substr(at + made_up_name.size(), end - at - made_up_name.size());
    std::replace(rest.begin(), rest.end(), '\\', separator[0]);
    const std::string shown = typed + (rest.empty() ? "" : separator + rest);
    words.replace(at, end - at, shown);
    at += shown.size();
  }
  return words;
}

// The installer beside this tool, by the name it is installed under on PATH first (a
// system's own `install` may stand beside an installed viq-loader).
fs::path Installer() {
  for (const char* name : {"viq-install", "install"}) {
    const fs::path beside = OwnDirectory() / platform::host::ProgramFileName(name);
    if (fs::is_regular_file(beside)) return beside;
  }
  return "viq-install";
}

int Check(const fs::path& directory, bool json) {
  const std::string program_dir = ReadingDosName(directory);
  // A letter made up for reading it, or one the user never mapped: no drive of the user's.
  const bool own_letter = !made_up_name.empty();
  file_manager::InstallationCheck check =
      file_manager::CheckInstallation(program_dir, directory.string(), own_letter,
                                      platform::host::CommandInFolder(directory, Installer()));
  for (file_manager::Finding& finding : check.findings) finding.words = InUserTerms(finding.words);
  if (json) {
    std::cout << file_manager::CheckJson(check).dump(2) << "\n";
  } else {
    std::cout << file_manager::CheckText(check);
  }
  return check.findings.empty() ? 0 : 1;
}

// The answer on standard output, as text or JSON; a refusal on standard error (and as
// JSON on standard output), exit code 1.
template <typename Answer>
int Report(const Answer& answer, bool json, std::string (*text)(const Answer&),
           nlohmann::ordered_json (*object)(const Answer&)) {
  if (!answer.refusal.empty()) {
    if (json) std::cout << file_manager::RefusalJson(InUserTerms(answer.refusal)).dump(2) << "\n";
    std::cerr << started_name << ": " << InUserTerms(file_manager::Utf8(answer.refusal)) << "\n";
    return 1;
  }
  if (json) {
    std::cout << object(answer).dump(2) << "\n";
  } else {
    std::cout << text(answer);
  }
  return 0;
}

int Read(const fs::path& directory, const std::vector<std::string>& words, bool json) {
  const std::string& command = words[0];
  const size_t extra = words.size() - 1;
  if (command == "settings") {
    if (extra != 0) Usage("settings takes no further argument");
    return Report(file_manager::ReadSettings(ReadingDosName(directory)), json,
                  file_manager::SettingsText, file_manager::SettingsJson);
  }
  if (command == "open") {
    if (extra != 1) Usage("open takes one NAME");
    return Report(file_manager::Open(ReadingDosName(directory), words[1]), json,
                  file_manager::OpeningText, file_manager::OpeningJson);
  }
  if (command == "extract") {
    if (extra != 2) Usage("extract takes ARCHIVE and DEST");
    return Report(file_manager::Extract(ReadingDosName(directory), words[1], words[2]), json,
                  file_manager::ExtractionText, file_manager::ExtractionJson);
  }
  if (command == "create") {
    if (extra < 2) Usage("create takes ARCHIVE and at least one NAME");
    return Report(
        file_manager::Create(ReadingDosName(directory), words[1], {words.begin() + 2, words.end()}),
        json, file_manager::CreationText, file_manager::CreationJson);
  }
  if (command == "check") {
    if (extra != 0) Usage("check takes no further argument");
    return Check(directory, json);
  }
  Usage("unknown command " + command + " (settings, open, extract, create or check)");
}

int Load(const fs::path& directory) {
  platform::dos::Reset();
  std::optional<std::string> program_dir = platform::dos::MapHostToDos(directory.string());
  if (!program_dir || program_dir->empty()) {
    Fail(directory.string() + " lies on no DOS drive; map one with VIQ_DRIVE_X=HOSTDIR");
  }
  if (program_dir->back() != '\\') *program_dir += '\\';
  *program_dir = platform::text::AsciiUpper(*program_dir);  // as DOS shows it, and VIQCFG

  const std::optional<fs::path> com = FindCom(directory);
  if (!com) Fail("no VIQ.COM in " + directory.string());
  // One byte more than a segment holds tells a VIQ.COM too large, however large it is.
  const std::vector<uint8_t> com_bytes = ReadAtMost(*com, kSegmentSize - kComStart + 1);
  if (com_bytes.size() > kSegmentSize - kComStart)
    Fail(com->string() + " does not fit into a segment");

  fs::path viqcfg = OwnDirectory() / platform::host::ProgramFileName("VIQCFG");
  if (!fs::is_regular_file(viqcfg)) {
    viqcfg = OwnDirectory() / platform::host::ProgramFileName("viqcfg");  // installed
  }
  if (const std::optional<std::string> chosen = platform::environment::Get("VIQCFG");
      chosen && !chosen->empty()) {
    viqcfg = *chosen;
  }

  // The loader's segment: the program segment prefix (starting, as DOS makes it, with
  // INT 20h) and the loaded VIQ.COM from 0x100.
  const fs::path temp = MakeTempDirectory();
  // The image goes away however the loader ends.
  static fs::path temp_to_remove;
  temp_to_remove = temp;
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(temp_to_remove, ignored);
  });
  const fs::path image = temp / "parent.img";
  std::vector<uint8_t> segment(kSegmentSize, 0);
  segment[0] = 0xCD;
  segment[1] = 0x20;
  std::copy(com_bytes.begin(), com_bytes.end(), segment.begin() + kComStart);
  {
    std::ofstream out(image, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(segment.data()),
              static_cast<std::streamsize>(segment.size()));
    out.close();
    if (!out) Fail("cannot write " + image.string());
  }

  const int exit_code = Run(viqcfg, {*program_dir}, ChildEnvironment(image));

  const std::vector<uint8_t> after = ReadAtMost(image, kSegmentSize);
  if (after.size() < kComStart + 5) Fail("the parent image lost its bytes");
  std::printf("settings bytes in memory: 0x%02x 0x%02x\n", after[kComStart + 3],
              after[kComStart + 4]);
  return exit_code;
}

// The drive table as the programs see it now, and what its set-up found wrong.
int Drives(bool json) {
  platform::dos::Reset();
  const std::vector<platform::dos::DriveMapping> table = platform::dos::DriveTable();
  if (json) {
    std::cout << file_manager::DrivesJson(table, platform::dos::DriveNotes(),
                                          platform::dos::DriveConfiguration())
              << "\n";
  } else {
    std::cout << file_manager::DrivesText(table, platform::dos::DriveNotes(),
                                          platform::dos::DriveConfiguration());
  }
  return 0;
}

}  // namespace

int Main(int argc, char** argv) {
  started_name = platform::command_line::StartedName(argc, argv, kLoader.name);
  if (auto end = platform::command_line::AnswerStandardOptions(argc, argv, kLoader)) return *end;
  if (const std::string refusal =
          platform::environment_settings::Refusal(platform::environment_settings::kDosTool);
      !refusal.empty()) {
    std::cerr << started_name << ": " << refusal << "\n"
              << platform::command_line::MoreHelpLine(started_name) << "\n";
    return 2;
  }
  bool json = false;
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--json") {
      json = true;
    } else {
      words.push_back(argument);
    }
  }
  if (std::find(words.begin(), words.end(), "--drives") != words.end()) {
    if (words.size() != 1) Usage("--drives takes no directory or command");
    return Drives(json);
  }
  if (words.empty()) Usage("no directory given");
  const fs::path directory = HostDirectory(words[0]);
  words.erase(words.begin());
  if (!words.empty()) return Read(directory, words, json);
  if (json) Usage("--json goes with settings, open, extract, create or check");
  return Load(directory);
}

int main(int argc, char** argv) {
  argv = platform::host::ProgramArguments(argc, argv);
  int exit_code = 0;
  try {
    exit_code = Main(argc, argv);
  } catch (const platform::Halt& halt) {  // the DOS service refused the drive mapping
    if (!halt.line.empty()) std::cerr << halt.line << "\n";
    exit_code = halt.exit_code;
  } catch (const platform::Stop& stop) {
    std::cerr << stop.line << "\n";
    exit_code = stop.error_number;
  }
  return platform::process::Finish(exit_code);
}
