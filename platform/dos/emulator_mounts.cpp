// Reading the user's DOS emulator configuration for its drives.
//
// Of an emulator's configuration only the [autoexec] section's MOUNT commands matter
// here: `mount LETTER FOLDER [options]`, the letter with or without its colon, the
// folder in double quotes when it holds blanks, "~" for the home folder. The emulators
// run those lines as a batch file at their start, so a leading '@' and any case are
// allowed, and a later mount of a letter replaces an earlier one.

#include "platform/dos/private/emulator_mounts.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/core/text.h"
#include "platform/host/dos_emulator_places.h"
#include "platform/host/environment.h"
#include "platform/host/host_files.h"

namespace platform::dos::detail {

namespace {

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

// The words of a command line, double quotes grouping blanks; nothing when a quote is
// left open.
std::optional<std::vector<std::string>> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, in_word = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (quoted) return std::nullopt;
  if (in_word) words.push_back(word);
  return words;
}

// The options of MOUNT that take a value, and those that stand alone, which change
// nothing about where the drive's files are.
bool TakesValue(const std::string& option) {
  return option == "-t" || option == "-label" || option == "-size" || option == "-freesize" ||
         option == "-usecd";
}
bool StandsAlone(const std::string& option) {
  return option == "-ioctl" || option == "-noioctl" || option == "-aspi" || option == "-ioctl_dx" ||
         option == "-ioctl_dio" || option == "-ioctl_mci" || option == "-ro" ||
         option == "-nocachedir";
}

int DriveOf(std::string letter) {
  if (letter.size() == 2 && letter[1] == ':') letter.pop_back();
  if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0]))) return -1;
  return text::AsciiUpper(letter[0]) - 'A';
}

// One MOUNT command (the words after MOUNT) into `reading`; why it cannot be followed,
// or "" when it was.
std::string Apply(const std::vector<std::string>& words, const std::string& origin,
                  MountReading& reading) {
  std::vector<std::string> plain;
  bool unmount = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string option = text::AsciiLower(words[i]);
    if (option.empty() || option[0] != '-') {
      plain.push_back(words[i]);
    } else if (option == "-u") {
      unmount = true;
    } else if (option == "-t") {
      if (i + 1 >= words.size()) return "-t without a type";
      const std::string type = text::AsciiLower(words[++i]);
      if (type == "overlay") return "an overlay sends the drive's writes to another folder";
      if (type != "dir" && type != "cdrom" && type != "floppy") return "unknown type " + type;
    } else if (TakesValue(option)) {
      if (++i >= words.size()) return option + " without its value";
    } else if (!StandsAlone(option)) {
      return "unknown option " + words[i];
    }
  }
  if (unmount) {
    if (plain.size() != 1 || DriveOf(plain[0]) < 0) return "-u takes one drive letter";
    const int drive = DriveOf(plain[0]);
    std::erase_if(reading.mounts, [drive](const Mount& mount) { return mount.drive == drive; });
    return "";
  }
  if (plain.size() != 2) return "expected a drive letter and a folder";
  const int drive = DriveOf(plain[0]);
  if (drive < 0) return plain[0] + " is no drive letter";
  const std::optional<std::string> folder = host::EmulatorMountFolder(plain[1]);
  if (!folder) {
    return "the folder " + plain[1] +
           " is relative: the emulator takes it from the folder it is started in";
  }
  std::erase_if(reading.mounts, [drive](const Mount& mount) { return mount.drive == drive; });
  reading.mounts.push_back({drive, *folder, origin});
  return "";
}

// A configuration is a few kilobytes; one far larger is no configuration.
constexpr size_t kConfigurationLimit = 1 << 20;

// The configuration's text up to kConfigurationLimit, cut after its last whole line there
// (`cut_at_line`: the number of the first line not read, 0 when all was read); nothing when
// it cannot be read. The host opens only a regular file, never waiting on a FIFO.
std::optional<std::string> ReadWhole(const std::string& path, size_t& cut_at_line) {
  cut_at_line = 0;
  host::File file;
  if (host::Open(path, host::Access::Read, host::Opening::Existing, file) != host::Error::None) {
    return std::nullopt;
  }
  std::string text(kConfigurationLimit + 1, '\0');
  size_t size = 0, got = 0;
  bool ok = true;
  while (
      size < text.size() &&
      (ok = host::Read(file, text.data() + size, text.size() - size, got) == host::Error::None) &&
      got > 0) {
    size += got;
  }
  host::Close(file);
  if (!ok) return std::nullopt;
  text.resize(size);
  if (size > kConfigurationLimit) {
    const size_t last_end = text.rfind('\n', kConfigurationLimit - 1);
    text.resize(last_end == std::string::npos ? 0 : last_end + 1);
    cut_at_line = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  }
  return text;
}

// The mount lines of `path`, and a problem line when it was cut at the size limit.
std::optional<MountReading> ReadConfiguration(const std::string& path) {
  size_t cut_at_line = 0;
  const std::optional<std::string> text = ReadWhole(path, cut_at_line);
  if (!text) return std::nullopt;
  MountReading reading = ReadMountLines(*text, path);
  if (cut_at_line != 0) {
    reading.problems.push_back(path + ":" + std::to_string(cut_at_line) +
                               ": reading stopped here, at the size limit of " +
                               std::to_string(kConfigurationLimit / (1 << 20)) +
                               " MB; no mount line from here on is read");
  }
  return reading;
}

}  // namespace

MountReading ReadMountLines(std::string_view text, const std::string& file) {
  MountReading reading;
  bool in_autoexec = false;
  size_t line_number = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    ++line_number;
    if (line.empty()) continue;
    if (line.front() == '[') {
      in_autoexec = text::AsciiLower(line).starts_with("[autoexec]");
      continue;
    }
    if (!in_autoexec) continue;
    std::string command = line.front() == '@' ? Trim(line.substr(1)) : line;
    const std::optional<std::vector<std::string>> words = Words(command);
    const std::string origin = file + ":" + std::to_string(line_number);
    if (!words) {
      if (text::AsciiLower(command).starts_with("mount")) {
        reading.problems.push_back(origin + ": mount line skipped (a quote left open): " + line);
      }
      continue;
    }
    // MOUNT alone lists the drives; any other command is not ours to read.
    if (words->empty() || text::AsciiLower((*words)[0]) != "mount" || words->size() == 1) continue;
    const std::string why = Apply({words->begin() + 1, words->end()}, origin, reading);
    if (!why.empty()) {
      reading.problems.push_back(origin + ": mount line skipped (" + why + "): " + line);
    }
  }
  return reading;
}

MountReading EmulatorMounts() {
  if (const std::optional<std::string> named = environment::Get("VIQ_DOS_CONF")) {
    if (named->empty()) return {};
    std::optional<MountReading> reading = ReadConfiguration(*named);
    if (!reading) {
      return {{},
              {"VIQ_DOS_CONF: " + *named +
               " cannot be read (it must be a regular file); no drive taken from it"}};
    }
    return *reading;
  }
  MountReading first_problems;
  for (const std::string& path : host::DosEmulatorConfigurations()) {
    std::optional<MountReading> read = ReadConfiguration(path);
    if (!read) continue;
    MountReading reading = std::move(*read);
    if (!reading.mounts.empty()) return reading;
    if (first_problems.problems.empty()) first_problems.problems = reading.problems;
  }
  return first_problems;
}

}  // namespace platform::dos::detail
