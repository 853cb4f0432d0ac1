#include "platform/process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

#include "platform/backend/backend.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/screenshot.h"
#include "platform/script.h"
#include "platform/speaker.h"
#include "platform/stop.h"

namespace platform::process {

namespace {

constexpr size_t kSegmentSize = 0x10000;
constexpr uint16_t kHeapOverflow = 203;
std::vector<std::string> arguments;
std::vector<std::string> options;

std::optional<std::string> ParentImagePath() { return GetEnv("VIQ_PARENT_IMAGE"); }

void SetUp(int argc, char** argv, Kind kind) {
  arguments.clear();
  options.clear();
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    (argument.starts_with('-') && argument != "-" ? options : arguments).push_back(argument);
  }
  dos::Reset();
  mouse::Reset();
  keyboard::Reset();
  speaker::Reset();
  graphics::Reset();
  script::Clear();
  if (kind == Kind::Console) return;
  backend::Select(backend::FromEnvironment());
  // The script is read whole before anything runs, so that a bad line is reported first.
  if (std::optional<std::string> path = GetEnv("VIQ_SCRIPT")) {
    script::LoadFile(*path);
  } else if (backend::IsHeadless(backend::Current())) {
    script::Load("", "(no script)");  // headless input comes from a script only
  }
}

}  // namespace

const std::vector<std::string>& Arguments() { return arguments; }

bool HasOption(const std::string& option) {
  return std::find(options.begin(), options.end(), option) != options.end();
}

std::string ParamStr(int index) {
  if (index < 1 || static_cast<size_t>(index) > arguments.size()) return "";
  return arguments[index - 1];
}

std::optional<std::string> GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

bool ParentImageAvailable() { return ReadParentImage().has_value(); }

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

// The screen the graphics program leaves behind (VIQ_SCREENSHOT), however it ends.
static void WriteClosingScreenshot(Kind kind) {
  if (kind != Kind::Graphics) return;
  if (std::optional<std::string> path = GetEnv("VIQ_SCREENSHOT")) screenshot::Write(*path);
}

int RunProgram(int argc, char** argv, Kind kind, const std::function<void()>& body) {
  int exit_code = 0;
  try {
    SetUp(argc, argv, kind);
    body();
  } catch (const Stop& stop) {
    std::fflush(stdout);
    if (!stop.line.empty()) std::cerr << stop.line << std::endl;
    exit_code = stop.exit_code;
  } catch (const std::bad_alloc&) {
    // Memory the host could not give outside the program's own heap blocks (a text or a
    // table growing) is the heap overflow of DOS: the run-time error stop, not an abort.
    std::fflush(stdout);
    std::cerr << RunTimeErrorLine(kHeapOverflow, std::source_location::current()) << std::endl;
    exit_code = kHeapOverflow;
  } catch (...) {
    // A fault of the program itself still ends as a crash, but with its last screen.
    std::fflush(stdout);
    WriteClosingScreenshot(kind);
    throw;
  }
  std::fflush(stdout);
  WriteClosingScreenshot(kind);
  return exit_code;
}

}  // namespace platform::process
