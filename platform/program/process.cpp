#include "platform/program/process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

#include "platform/backend/backend.h"
#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "platform/host/environment.h"
#include "platform/host/host_files.h"
#include "platform/host/host_places.h"
#include "platform/host/program_console.h"
#include "platform/machine/console.h"
#include "platform/machine/screenshot.h"
#include "platform/machine/script.h"
#include "platform/program/command_line.h"
#include "platform/program/environment_settings.h"
#include "platform/program/platform.h"

namespace platform::process {

namespace {

constexpr size_t kSegmentSize = 0x10000;
constexpr uint16_t kHeapOverflow = 203;
// The command line of this run: the service's state, set back by Reset.
struct ProcessState {
  std::vector<std::string> arguments;
  std::vector<std::string> options;
  std::string program_name;
};

ProcessState run;

std::optional<std::string> ParentImagePath() {
  return GetEnv("VIQ_PARENT_IMAGE");
}

// One line when the user mapped no drive at all (no VIQ_DRIVE_X, no mount line of a DOS
// emulator): the drive letters are then the host's own, which a DOS emulator does not
// show, so names the programs make and accept may mean other folders under DOS.
std::string UnmappedDrivesNote() {
  const std::vector<dos::DriveMapping> table = dos::DriveTable();
  std::string host_drives;
  for (const dos::DriveMapping& drive : table) {
    if (drive.origin == dos::DriveOrigin::Variable || drive.origin == dos::DriveOrigin::Mount) {
      return "";
    }
    if (drive.origin == dos::DriveOrigin::HostDefault && host_drives.empty()) {
      host_drives = std::string(1, drive.letter) + ": is " + drive.host_folder;
    }
  }
  return "no DOS drive is mapped, so " + host_drives +
         " (the host's own; a DOS emulator shows other folders): set VIQ_DRIVE_C=FOLDER "
         "to the folder your emulator mounts as C:, or keep its mount lines in its "
         "configuration (viq-loader --drives shows what is read)";
}

void SetUp(int argc, char** argv, Kind kind) {
  platform::Reset();
  run.program_name = command_line::StartedName(argc, argv, "");
  // What the drive set-up found wrong in the user's DOS emulator configuration.
  for (const std::string& note : dos::DriveNotes()) {
    std::cerr << run.program_name << ": " << note << std::endl;
  }
  if (const std::string note = UnmappedDrivesNote(); !note.empty()) {
    std::cerr << run.program_name << ": " << note << std::endl;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    (argument.starts_with('-') && argument != "-" ? run.options : run.arguments)
        .push_back(argument);
  }
  if (kind == Kind::Console) {
    console::Reset();
    return;
  }
  backend::Select(backend::FromEnvironment());
  // The script is read whole before anything runs, so that a bad line is reported first.
  if (std::optional<std::string> path = GetEnv("VIQ_SCRIPT")) {
    script::LoadFile(*path);
  } else if (backend::Current().IsHeadless()) {
    script::Load("", "(no script)");  // headless input comes from a script only
  }
}

}  // namespace

void Reset() {
  run = ProcessState{};
}

const std::vector<std::string>& Arguments() {
  return run.arguments;
}

bool HasOption(const std::string& option) {
  return std::find(run.options.begin(), run.options.end(), option) != run.options.end();
}

std::string ParamStr(int index) {
  if (index < 1 || static_cast<size_t>(index) > run.arguments.size()) return "";
  return run.arguments[index - 1];
}

std::optional<std::string> GetEnv(const std::string& name) {
  return environment::Get(name);
}

const std::string& ProgramName() {
  return run.program_name;
}

// The line for people of the program started as `name`, also where standard error is lost.
static void WriteHintAs(const std::string& name, const std::string& text) {
  std::fflush(stdout);
  std::cerr << name << ": " << text << std::endl;
  host::ShowWhereStandardErrorIsLost(name, text);
}

void WriteHint(const std::string& text) {
  WriteHintAs(run.program_name, text);
}

void WriteNote(const std::string& text) {
  std::fflush(stdout);
  std::cerr << run.program_name << ": " << text << std::endl;
}

bool StandardErrorIsLost() {
  return host::StandardErrorIsLost();
}

// The loader's image is a file from outside: opened only when it is a regular file, and
// never waited on (a FIFO named by VIQ_PARENT_IMAGE is no image).
std::optional<std::vector<uint8_t>> ReadParentImage() {
  std::optional<std::string> path = ParentImagePath();
  if (!path) return std::nullopt;
  host::File file;
  if (host::Open(*path, host::Access::Read, host::Opening::Existing, file) != host::Error::None) {
    return std::nullopt;
  }
  std::vector<uint8_t> image(kSegmentSize);
  size_t size = 0, got = 0;
  while (size < image.size() &&
         host::Read(file, image.data() + size, image.size() - size, got) == host::Error::None &&
         got > 0) {
    size += got;
  }
  host::Close(file);
  if (size != kSegmentSize) return std::nullopt;
  return image;
}

bool WriteParentByte(uint16_t offset, uint8_t value) {
  std::optional<std::string> path = ParentImagePath();
  if (!path) return false;
  host::File file;
  if (host::Open(*path, host::Access::ReadWrite, host::Opening::Existing, file) !=
      host::Error::None) {
    return false;
  }
  int64_t position = 0;
  const bool stored = host::Seek(file, offset, host::From::Start, position) == host::Error::None &&
                      host::WriteAll(file, &value, 1) == host::Error::None;
  return host::Close(file) == host::Error::None && stored;
}

// The screen the graphics program leaves behind (VIQ_SCREENSHOT), however it ends. One
// that cannot be written is said after the end's own report; the exit code stays the
// one the run's work gave (0, or the run-time error's number).
static void WriteClosingScreenshot(Kind kind) {
  if (kind != Kind::Graphics) return;
  const std::optional<std::string> path = GetEnv("VIQ_SCREENSHOT");
  if (!path) return;
  const std::string why = screenshot::Write(*path);
  if (!why.empty()) {
    std::cerr << run.program_name << ": " << screenshot::FailureLine(*path, why) << std::endl;
  }
}

// The report of an end on standard error: its line, and for a run-time error the
// explanation for people after it. The console's terminal is given back first, so that
// both are written in the terminal's own colours.
static void Report(Kind kind, const std::string& line, const std::string& explanation = "") {
  std::fflush(stdout);
  if (kind == Kind::Console) console::RestoreTerminal();
  if (!line.empty()) std::cerr << line << std::endl;
  if (!explanation.empty()) std::cerr << run.program_name << ": " << explanation << std::endl;
}

static void Report(Kind kind, const Stop& stop) {
  Report(kind, stop.line, stop.explanation);
}

int RunProgram(int argc, char** argv, Kind kind, const std::function<void()>& body) {
  // The environment is refused before the platform reads any of it: nothing has started
  // yet that would need ending (no drive, no trace file, no screen to photograph).
  const std::string refusal =
      environment_settings::Refusal(kind == Kind::Graphics ? environment_settings::kScreenProgram
                                                           : environment_settings::kConsoleProgram);
  if (!refusal.empty()) {
    const std::string name = command_line::StartedName(argc, argv, "");
    WriteHintAs(name, refusal + "\n" + command_line::MoreHelpLine(name));
    return 2;
  }
  int exit_code = 0;
  try {
    SetUp(argc, argv, kind);
    body();
  } catch (const Halt& halt) {
    Report(kind, halt.line);
    exit_code = halt.exit_code;
  } catch (const Stop& stop) {
    Report(kind, stop);
    exit_code = stop.error_number;
  } catch (const std::bad_alloc&) {
    // Memory the host could not give outside the program's own heap blocks (a text or a
    // table growing) is the heap overflow of DOS: the run-time error stop, not an abort.
    Report(kind, RunTimeError(kHeapOverflow, std::source_location::current()));
    exit_code = kHeapOverflow;
  } catch (...) {
    // A fault of the program itself still ends as a crash, but with its last screen.
    dos::CloseLeftOpen();
    std::fflush(stdout);
    if (kind == Kind::Console) console::RestoreTerminal();
    WriteClosingScreenshot(kind);
    throw;
  }
  dos::CloseLeftOpen();
  std::fflush(stdout);
  if (kind == Kind::Console) console::RestoreTerminal();
  WriteClosingScreenshot(kind);
  return Finish(exit_code);
}

int Finish(int exit_code) {
  if (exit_code != 0) host::WaitForKeyWhereConsoleClosesWithProgram();
  return exit_code;
}

}  // namespace platform::process
