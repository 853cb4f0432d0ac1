#include "platform/program/process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

#include "platform/backend/backend.h"
#include "platform/core/stop.h"
#include "platform/core/text.h"
#include "platform/dos/dos.h"
#include "platform/host/environment.h"
#include "platform/host/host_places.h"
#include "platform/host/program_console.h"
#include "platform/machine/console.h"
#include "platform/machine/screenshot.h"
#include "platform/machine/script.h"
#include "platform/program/platform_state.h"

namespace platform::process {

namespace {

constexpr size_t kSegmentSize = 0x10000;
constexpr uint16_t kHeapOverflow = 203;
// The command line of this run, in the platform state.
constexpr ProcessState& run = platform_state.process;

std::optional<std::string> ParentImagePath() {
  return GetEnv("VIQ_PARENT_IMAGE");
}

void SetUp(int argc, char** argv, Kind kind) {
  platform::Reset();
  if (argc > 0 && argv[0] != nullptr) {
    const std::string path = argv[0];
    run.program_name = path.substr(path.find_last_of("/\\") + 1);
    // The name as the user types it: without the host's suffix for programs ("VIQCFG",
    // not "VIQCFG.exe"), in any case.
    const std::string suffix = host::ProgramFileName("");
    std::string& name = run.program_name;
    if (!suffix.empty() && name.size() > suffix.size() &&
        text::SameIgnoringAsciiCase(std::string_view(name).substr(name.size() - suffix.size()),
                                    suffix)) {
      name.resize(name.size() - suffix.size());
    }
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
  } else if (backend::IsHeadless(backend::Current())) {
    script::Load("", "(no script)");  // headless input comes from a script only
  }
}

}  // namespace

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

void WriteHint(const std::string& text) {
  std::fflush(stdout);
  std::cerr << run.program_name << ": " << text << std::endl;
  host::ShowWhereStandardErrorIsLost(run.program_name, text);
}

bool StandardErrorIsLost() {
  return host::StandardErrorIsLost();
}

bool ParentImageAvailable() {
  return ReadParentImage().has_value();
}

std::optional<std::vector<uint8_t>> ReadParentImage() {
  std::optional<std::string> path = ParentImagePath();
  if (!path) return std::nullopt;
  std::FILE* file = std::fopen(path->c_str(), "rb");
  if (!file) return std::nullopt;
  std::vector<uint8_t> image(kSegmentSize);
  image.resize(std::fread(image.data(), 1, image.size(), file));
  std::fclose(file);
  if (image.size() != kSegmentSize) return std::nullopt;
  return image;
}

bool WriteParentByte(uint16_t offset, uint8_t value) {
  std::optional<std::string> path = ParentImagePath();
  if (!path) return false;
  std::FILE* file = std::fopen(path->c_str(), "r+b");
  if (!file) return false;
  const bool stored = std::fseek(file, offset, SEEK_SET) == 0 && std::fputc(value, file) == value;
  return std::fclose(file) == 0 && stored;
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
  return exit_code;
}

}  // namespace platform::process
