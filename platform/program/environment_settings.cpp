#include "platform/program/environment_settings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/host/environment.h"
#include "platform/host/host_files.h"

namespace platform::environment_settings {

namespace {

constexpr size_t kParentImageBytes = 0x10000;  // the loader's 64 KiB segment
constexpr int kLargestScale = 16;              // as the window backend takes it

bool IsScreenChoice(const std::string& value) {
  return value.empty() || backend::BackendNamed(value) != nullptr;
}

// The backends this program has, in words: "sdl (a window, the default) or headless (...)".
std::string ScreenChoices() {
  const std::vector<backend::BackendKind> kinds = backend::Backends();
  std::string words;
  for (size_t k = 0; k < kinds.size(); ++k) {
    if (k > 0) words += k + 1 == kinds.size() ? " or " : ", ";
    words += std::string(kinds[k].name) + " (" + std::string(kinds[k].words) + ")";
  }
  return words;
}

bool IsScale(const std::string& value) {
  if (value.empty()) return true;  // the default: the largest that fits
  if (value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos) return false;
  const int scale = std::stoi(value);
  return scale >= 1 && scale <= kLargestScale;
}

bool IsDirectory(const std::string& value) {
  if (value.empty()) return true;  // the letter is not mapped
  const std::optional<host::Entry> entry = host::Status(value, host::Links::Follow);
  return entry && entry->kind == host::Kind::Directory;
}

bool IsNamed(const std::string& value) {
  return !value.empty();
}

// A file to read: anything but a directory (a pipe will do).
bool IsReadable(const std::string& value) {
  if (value.empty()) return false;
  const std::optional<host::Entry> entry = host::Status(value, host::Links::Follow);
  return entry && entry->kind != host::Kind::Directory;
}

// A file the program makes at its start: an existing one that is no directory
// (/dev/null will do), or one that can be made now, which is tried and taken away again,
// so that a folder that is missing or closed is said before the run rather than after it.
bool IsWritable(const std::string& value) {
  if (value.empty()) return false;
  if (const std::optional<host::Entry> entry = host::Status(value, host::Links::Follow)) {
    return entry->kind != host::Kind::Directory;
  }
  host::File file;
  if (host::Open(value, host::Access::Write, host::Opening::CreateNew, file) != host::Error::None) {
    return false;
  }
  host::Close(file);
  host::RemoveFile(value);
  return true;
}

bool IsParentImage(const std::string& value) {
  if (value.empty()) return false;
  const std::optional<host::Entry> entry = host::Status(value, host::Links::Follow);
  return entry && entry->kind == host::Kind::File && entry->size_bytes == kParentImageBytes;
}

struct Setting {
  std::string_view name;  // "VIQ_DRIVE_?" stands for the 26 letters
  unsigned readers;
  std::string_view takes;  // the values it takes, in words
  // Where the values depend on the program's build: the words made at the refusal.
  // Whether the value can be used; nullptr where the reader's own check at the program's
  // start gives the reason better than a table can.
  bool (*usable)(const std::string& value);
  std::string (*takes_now)() = nullptr;
};

constexpr unsigned kEveryProgram = kScreenProgram | kConsoleProgram | kDosTool;

// Every VIQ_ variable a program of the system reads, and who reads it. Other names with
// the prefix are left alone: the build, the tests and the benchmarks keep their own
// (VIQ_TEST_DISPLAY, VIQ_BENCH_DIR, VIQ_JOBS, ...) in the environment the programs are
// started in, and a variable that a later version reads must not stop this one.
constexpr Setting kSettings[] = {
    {"VIQ_VIDEO", kScreenProgram, "", IsScreenChoice, ScreenChoices},
    {"VIQ_SCALE", kScreenProgram, "a whole number from 1 to 16 (the window's scale)", IsScale},
    {"VIQ_SCRIPT", kScreenProgram, "the name of an input script file that exists", IsReadable},
    // Written at the end; one that cannot be written is said then, and the run keeps the
    // exit code its work gives, so only a name that names nothing is refused here.
    {"VIQ_SCREENSHOT", kScreenProgram, "the name of a PNG file to write at the end", IsNamed},
    // The installer makes it too (the platform's reset does) but writes nothing into it.
    {"VIQ_TRACE", kScreenProgram, "the name of a text file that can be written", IsWritable},
    {"VIQ_DRIVE_?", kEveryProgram, "a host directory that exists (empty: no drive)", IsDirectory},
    {"VIQ_PARENT_IMAGE", kScreenProgram,
     "the loader's memory image, a file of 65536 bytes (viq-loader makes it)", IsParentImage},
    // OP:K[:N],...: its rules are the DOS services' (platform/dos/dos.h), whose reset at
    // the start refuses a malformed one with exit code 2, before any file is touched.
    {"VIQ_FAULT", kEveryProgram, "OP:K[:N],...", nullptr},
    // The DOS emulator's configuration whose mount lines give the drives no VIQ_DRIVE_X
    // names (empty: none is read). One that cannot be read is said by the DOS services'
    // reset, which then takes no drive from it, as from a mount line it cannot follow.
    {"VIQ_DOS_CONF", kEveryProgram, "the emulator's configuration file", nullptr},
};

std::string Refused(const std::string& name, const std::string& value, std::string_view takes) {
  return name + " is \"" + value + "\"; it takes " + std::string(takes);
}

}  // namespace

std::string Refusal(Reader reader) {
  for (const Setting& setting : kSettings) {
    if ((setting.readers & reader) == 0 || setting.usable == nullptr) continue;
    std::string name(setting.name);
    const bool letters = name.back() == '?';
    for (char letter = 'A'; letter <= (letters ? 'Z' : 'A'); ++letter) {
      if (letters) name.back() = letter;
      const std::optional<std::string> value = environment::Get(name);
      if (value && !setting.usable(*value)) {
        return Refused(name, *value, setting.takes_now ? setting.takes_now() : setting.takes);
      }
    }
  }
  // Without a window the mouse and the keys come from the script alone.
  if (reader & kScreenProgram) {
    if (environment::Get("VIQ_VIDEO") == "headless" && !environment::Get("VIQ_SCRIPT")) {
      return "VIQ_VIDEO=headless needs VIQ_SCRIPT, an input script: without a window the mouse "
             "and the keys come from it";
    }
  }
  return "";
}

}  // namespace platform::environment_settings
