// Reading the user's DOS emulator configuration for its drives.
//
// Of an emulator's configuration only the [autoexec] section's MOUNT and IMGMOUNT commands
// matter here: `mount LETTER FOLDER [options]`, the letter with or without its colon, the
// folder in double quotes when it holds blanks, "~" for the home folder. The emulators
// run those lines as a batch file at their start, so a leading '@' and any case are
// allowed. As the emulator runs them: only blanks part the words (a line with a tab mounts
// nothing: the emulator finds no folder in it), words after the folder are ignored (a
// comment written after it), and a letter already mounted cannot be mounted again (the
// first mount stays) until `mount -u` takes it back.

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

// The words of a command line, parted by blanks (a tab is part of a word, as the
// emulator reads it), double quotes grouping blanks; nothing when a quote is left open.
std::optional<std::vector<std::string>> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, in_word = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (!quoted && c == ' ') {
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

}  // namespace

std::string MountKindWords(MountKind kind) {
  switch (kind) {
    case MountKind::CdRom:
      return "a CD-ROM drive";
    case MountKind::Floppy:
      return "a floppy drive";
    case MountKind::Image:
      return "a disk image";
    case MountKind::Folder:
      break;
  }
  return "a folder";
}

namespace {

const Mount* MountOf(const MountReading& reading, int drive) {
  for (const Mount& mount : reading.mounts) {
    if (mount.drive == drive) return &mount;
  }
  return nullptr;
}

// The note for a mount of a letter the emulator has already mounted: it keeps the first.
std::string AlreadyMounted(const MountReading& reading, int drive) {
  const Mount* first = MountOf(reading, drive);
  if (first == nullptr) return "";
  return std::string("drive ") + static_cast<char>('A' + drive) + ": is already mounted (" +
         first->origin + "), and the emulator keeps that first mount";
}

// One MOUNT or IMGMOUNT command (the words after it) into `reading`; why it cannot be
// followed, or "" when it was. `ignored` gets a note for a line the emulator runs without
// effect.
std::string Apply(bool image_command, const std::vector<std::string>& words,
                  const std::string& origin, MountReading& reading, std::string& ignored,
                  int& drive_meant) {
  std::vector<std::string> plain;
  bool unmount = false;
  MountKind kind = image_command ? MountKind::Image : MountKind::Folder;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string option = text::AsciiLower(words[i]);
    if (option.empty() || option[0] != '-') {
      plain.push_back(words[i]);
    } else if (option == "-u") {
      unmount = true;
    } else if (option == "-t") {
      if (i + 1 >= words.size()) return "-t without a type";
      const std::string type = text::AsciiLower(words[++i]);
      if (image_command) continue;
      if (type == "overlay") return "an overlay sends the drive's writes to another folder";
      if (type == "cdrom") {
        kind = MountKind::CdRom;
      } else if (type == "floppy") {
        kind = MountKind::Floppy;
      } else if (type == "iso") {
        kind = MountKind::Image;
      } else if (type != "dir") {
        return "unknown type " + type;
      }
    } else if (TakesValue(option) || (image_command && (option == "-fs" || option == "-ide"))) {
      if (++i >= words.size()) return option + " without its value";
    } else if (!StandsAlone(option) && !image_command) {
      return "unknown option " + words[i];
    }
  }
  if (unmount) {
    if (plain.size() != 1 || DriveOf(plain[0]) < 0) return "-u takes one drive letter";
    const int drive = DriveOf(plain[0]);
    std::erase_if(reading.mounts, [drive](const Mount& mount) { return mount.drive == drive; });
    return "";
  }
  // Words after the folder are the emulator's to ignore (a comment written after it).
  if (plain.size() < 2) return "expected a drive letter and a folder";
  const int drive = DriveOf(plain[0]);
  if (drive < 0) {
    // IMGMOUNT of a BIOS drive number (imgmount 2 hdd.img) gives no DOS letter.
    if (image_command && plain[0].find_first_not_of("0123") == std::string::npos) return "";
    return plain[0] + " is no drive letter";
  }
  drive_meant = drive;
  if (std::string note = AlreadyMounted(reading, drive); !note.empty()) {
    ignored = note;
    return "";
  }
  if (kind == MountKind::Image) {
    // The image's own drive: known to be there, but no host folder holds its files.
    reading.mounts.push_back({drive, "", origin, kind});
    return "";
  }
  const std::optional<std::string> folder = host::EmulatorMountFolder(plain[1]);
  if (!folder) {
    if (plain[1].starts_with("~")) return "the home folder " + plain[1] + " is not known here";
    return "the folder " + plain[1] +
           " is relative: the emulator takes it from the folder it is started in";
  }
  const std::optional<host::Entry> entry = host::Status(*folder, host::Links::Follow);
  if (!entry || entry->kind != host::Kind::Directory) {
    return "the folder " + *folder + " does not exist, so the emulator mounts nothing";
  }
  reading.mounts.push_back({drive, *folder, origin, kind});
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

// The value a PATH line sets, or nothing for another line: "PATH C:\DOS;%PATH%",
// "path=c:\utils", "SET PATH=...". PATH alone only shows it.
std::optional<std::string> PathValue(const std::string& command) {
  std::string lower = text::AsciiLower(command);
  size_t at = 0;
  if (lower.starts_with("set ")) {
    at = 4;
    while (at < lower.size() && lower[at] == ' ') ++at;
  }
  if (lower.compare(at, 4, "path") != 0) return std::nullopt;
  at += 4;
  if (at >= lower.size()) return std::nullopt;
  if (lower[at] != ' ' && lower[at] != '=') return std::nullopt;
  while (at < lower.size() && lower[at] == ' ') ++at;
  if (at < lower.size() && lower[at] == '=') ++at;
  return Trim(command.substr(at));
}

// `value` with %PATH% standing for the folders set before.
std::vector<std::string> PathFolders(const std::string& value,
                                     const std::vector<std::string>& before) {
  std::vector<std::string> folders;
  size_t start = 0;
  while (start <= value.size()) {
    size_t end = value.find(';', start);
    if (end == std::string::npos) end = value.size();
    const std::string folder = Trim(value.substr(start, end - start));
    start = end + 1;
    if (folder.empty()) continue;
    if (text::AsciiLower(folder) == "%path%") {
      folders.insert(folders.end(), before.begin(), before.end());
    } else {
      folders.push_back(folder);
    }
  }
  return folders;
}

// Reads the mount lines of `path` on from `reading`, with a problem line when it was cut
// at the size limit; false when it cannot be read.
bool ReadConfiguration(const std::string& path, MountReading& reading) {
  size_t cut_at_line = 0;
  const std::optional<std::string> text = ReadWhole(path, cut_at_line);
  if (!text) return false;
  ReadMountLines(*text, path, reading);
  if (cut_at_line != 0) {
    reading.problems.push_back(path + ":" + std::to_string(cut_at_line) +
                               ": reading stopped here, at the size limit of " +
                               std::to_string(kConfigurationLimit / (1 << 20)) +
                               " MB; no mount line from here on is read");
    // Where no C: was mounted before it, that is why there is none.
    constexpr int kC = 2;
    if (reading.not_followed[kC].empty() &&
        std::none_of(reading.mounts.begin(), reading.mounts.end(),
                     [](const Mount& mount) { return mount.drive == kC; })) {
      reading.not_followed[kC] = reading.problems.back();
    }
  }
  return true;
}

}  // namespace

void ReadMountLines(std::string_view text, const std::string& file, MountReading& reading) {
  std::optional<std::vector<std::string>> path_set;
  if (!reading.path_folders.empty()) path_set = reading.path_folders;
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
    if (const std::optional<std::string> path = PathValue(command)) {
      path_set.emplace(PathFolders(*path, path_set ? *path_set : std::vector<std::string>{"Z:\\"}));
      continue;
    }
    const std::string lower = text::AsciiLower(command);
    const std::string origin = file + ":" + std::to_string(line_number);
    const bool mount_word = lower.starts_with("mount") || lower.starts_with("imgmount");
    const std::optional<std::vector<std::string>> words = Words(command);
    if (!words) {
      if (mount_word) {
        reading.problems.push_back(origin + ": mount line skipped (a quote left open): " + line);
      }
      continue;
    }
    if (words->empty()) continue;
    const std::string verb = text::AsciiLower((*words)[0]);
    if (mount_word && verb != "mount" && verb != "imgmount" &&
        verb.find('\t') != std::string::npos) {
      reading.problems.push_back(origin +
                                 ": the emulator mounts nothing by this line (a tab parts no "
                                 "words for it; write blanks): " +
                                 line);
      continue;
    }
    // MOUNT alone lists the drives; any other command is not ours to read.
    if ((verb != "mount" && verb != "imgmount") || words->size() == 1) continue;
    std::string ignored;
    int drive = -1;
    const std::string why = Apply(verb == "imgmount", {words->begin() + 1, words->end()}, origin,
                                  reading, ignored, drive);
    if (!ignored.empty()) {
      reading.problems.push_back(origin + ": mount line without effect (" + ignored + "): " + line);
    } else if (!why.empty()) {
      const std::string note = origin + ": mount line skipped (" + why + "): " + line;
      reading.problems.push_back(note);
      if (drive >= 0) reading.not_followed[drive] = note;
    }
  }
  if (path_set) {
    reading.path_folders.clear();
    for (const std::string& folder : *path_set) {
      const std::string upper = text::AsciiUpper(folder);
      if (!upper.starts_with("Z:")) reading.path_folders.push_back(folder);
    }
  }
}

MountReading ReadMountLines(std::string_view text, const std::string& file) {
  MountReading reading;
  ReadMountLines(text, file, reading);
  return reading;
}

MountReading EmulatorMounts() {
  MountReading reading;
  if (const std::optional<std::string> named = environment::Get("VIQ_DOS_CONF")) {
    if (named->empty()) return reading;
    reading.configured = true;
    reading.rule = *named + " (VIQ_DOS_CONF)";
    if (!ReadConfiguration(*named, reading)) {
      reading.problems.push_back("VIQ_DOS_CONF: " + *named +
                                 " cannot be read (it must be a regular file); no drive taken "
                                 "from it");
      reading.not_followed[2] = reading.problems.back();
    }
    return reading;
  }
  const std::optional<host::DosEmulatorConfiguration> chosen =
      host::ChosenDosEmulatorConfiguration();
  if (!chosen) return reading;
  reading.configured = true;
  std::string files;
  for (const std::string& path : chosen->files) files += (files.empty() ? "" : " and ") + path;
  reading.rule = files.empty() ? chosen->rule : files + ": " + chosen->rule;
  if (!chosen->certain)
    reading.problems.push_back("the emulator configuration read is " + reading.rule);
  for (const std::string& path : chosen->files) {
    if (!ReadConfiguration(path, reading)) {
      reading.problems.push_back(path +
                                 " cannot be read (it must be a regular file); no drive taken "
                                 "from it");
      reading.not_followed[2] = reading.problems.back();
    }
  }
  return reading;
}

}  // namespace platform::dos::detail
