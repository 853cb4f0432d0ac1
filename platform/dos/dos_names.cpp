// DOS names over host directories: drives, current directories, and the one place
// where a DOS name becomes a host path.
//
// Sections: drive set-up (Reset) - parsing and resolving names - the mapping both ways -
// directories and drives as the programs see them.
//
// A DOS name is looked up component by component from its drive's host root. DOS knows
// no case, so each existing component is matched without regard to case (two host entries
// of one DOS name are refused), and a short name the emulator shows (PROGRA~1) finds the
// host entry it stands for (dos_short_names.cpp); a component that does not exist yet
// gets its name in capitals, as DOS would have written it. '..' is taken lexically and
// stops at the drive's root. A symbolic link is followed only while it stays inside the
// drive's host directory.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/core/stop.h"
#include "platform/core/text.h"
#include "platform/dos/private/dos_state.h"
#include "platform/dos/private/emulator_mounts.h"
#include "platform/host/environment.h"
#include "platform/host/host_paths.h"

namespace platform::dos {

namespace detail {

namespace {

State g_state;

bool IsDirectory(const std::optional<host::Entry>& entry) {
  return entry && entry->kind == host::Kind::Directory;
}

using host::ComponentsBelow;
using host::Inside;
using host::Join;
using host::RealPath;

// The DOS names of the host entries of `path` below `root`, or nothing when DOS cannot
// name one of them (VeryLongName, "My Files", a letter code page 437 lacks), or, unless
// `same_name_too`, when another entry beside one of them is the same DOS name.
std::optional<std::vector<std::string>> DosNamesBelow(const std::string& path,
                                                      const std::string& root,
                                                      bool same_name_too = false) {
  std::vector<std::string> names;
  std::string dir = root;
  for (const std::string& host_name : ComponentsBelow(path, root)) {
    std::optional<std::string> dos = host::DosSpelling(host_name);
    if (!dos || !VisibleToDos(*dos)) return std::nullopt;
    // A name that another host entry beside it also is (viq beside VIQ): DOS cannot be
    // sure to mean this one.
    bool alone = true;
    ListEntries(dir, [&](std::string_view entry) {
      if (entry == host_name) return;
      const std::optional<std::string> other = host::DosSpelling(std::string(entry));
      if (other && text::SameIgnoringAsciiCase(*dos, *other)) alone = false;
    });
    if (!alone && !same_name_too) return std::nullopt;
    names.push_back(std::move(*dos));
    dir = Join(dir, host_name);
  }
  return names;
}

// The drive whose root holds `host_path` most closely (the longest root), or -1.
int DriveHolding(const State& state, const std::string& host_path) {
  int best = -1;
  for (int d = 0; d < kDriveCount; ++d) {
    const Drive& drive = state.drives[d];
    if (!drive.mapped || !Inside(host_path, drive.host_root)) continue;
    if (best < 0 || drive.host_root.size() > state.drives[best].host_root.size()) best = d;
  }
  return best;
}

// Maps `host_dir` (canonical) as the first free letter from D: on; the letter's index, or
// -1 when every letter is taken.
int MapOwnDrive(State& state, const std::string& host_dir, const std::string& shown_as) {
  static constexpr char kOrder[] = "DEFGHIJKLMNOPQRSTUVWXYZCBA";
  for (const char* letter = kOrder; *letter != '\0'; ++letter) {
    const int d = *letter - 'A';
    if (state.drives[d].mapped || !state.drives[d].not_written.empty()) continue;
    state.drives[d] = {true, host_dir, {}, DriveOrigin::OwnDrive, "", shown_as, ""};
    return d;
  }
  return -1;
}

void SetUpDrives(State& state) {
  state.drives = {};
  state.drive_notes.clear();
  state.drive_rule.clear();
  state.path_folders.clear();
  bool any = false;
  std::array<bool, kDriveCount> named{};
  for (int d = 0; d < kDriveCount; ++d) {
    std::string variable = std::string("VIQ_DRIVE_") + static_cast<char>('A' + d);
    const std::optional<std::string> value = environment::Get(variable);
    if (!value || value->empty()) continue;
    std::optional<std::string> root = RealPath(*value);
    if (!root || !IsDirectory(host::Status(*root, host::Links::Follow))) {
      throw Halt{2, variable + ": " + *value + " is not a directory"};
    }
    state.drives[d] = {true, *root, {}, DriveOrigin::Variable, variable, "", ""};
    named[d] = true;
    any = true;
  }
  // The letters no variable names, as the user's DOS emulator mounts them.
  MountReading reading = EmulatorMounts();
  state.drive_notes = std::move(reading.problems);
  state.drive_rule = reading.rule;
  state.path_folders = reading.path_folders;
  for (const Mount& mount : reading.mounts) {
    if (named[mount.drive]) continue;
    Drive& drive = state.drives[mount.drive];
    const std::string letter = std::string(1, static_cast<char>('A' + mount.drive)) + ":";
    // A floppy drive of the emulator is written as a folder is: DOS makes files there.
    if (mount.kind == MountKind::CdRom || mount.kind == MountKind::Image) {
      drive.not_written = letter + " is " + MountKindWords(mount.kind) + " in the emulator (" +
                          mount.origin +
                          "), where DOS writes nothing: name a folder on another drive";
    }
    if (mount.kind == MountKind::Image) continue;  // no host folder holds its files
    std::optional<std::string> root = RealPath(mount.host_folder);
    if (!root || !IsDirectory(host::Status(*root, host::Links::Follow))) {
      state.drive_notes.push_back(mount.origin + ": the folder " + mount.host_folder +
                                  " that it mounts as " + letter +
                                  " is missing; the drive is "
                                  "left out");
      continue;
    }
    drive.mapped = true;
    drive.host_root = *root;
    drive.origin = DriveOrigin::Mount;
    drive.origin_place = mount.origin;
    any = true;
  }
  // An emulator configuration that gives no drive C: the programs could use: C: is not
  // the host's own root then, which the emulator does not show as C:.
  constexpr int kC = 2;
  if (reading.configured && !state.drives[kC].mapped) {
    std::string why = reading.not_followed[kC];
    if (why.empty() && !state.drives[kC].not_written.empty()) why = state.drives[kC].not_written;
    if (why.empty()) why = "no line of it mounts a folder as C:";
    throw Halt{2, "the DOS emulator's configuration gives no drive C: here: " + why +
                      " (read: " + reading.rule +
                      "). Map the drive with VIQ_DRIVE_C=FOLDER (the folder the emulator "
                      "shows as C:), or mount it in that file by its full folder; "
                      "VIQ_DOS_CONF= (empty) reads no emulator configuration"};
  }
  if (!any && !reading.configured) {
    for (const auto& [d, root] : host::DefaultDrives()) {
      state.drives[d] = {true, root, {}, DriveOrigin::HostDefault, "", "", ""};
    }
  }

  const std::string cwd = host::CurrentDirectory();
  int holder = DriveHolding(state, cwd);
  std::optional<std::vector<std::string>> below;
  if (holder >= 0) below = DosNamesBelow(cwd, state.drives[holder].host_root);
  if (!below) holder = -1;
  if (holder < 0) {
    // The host's current directory lies outside every mapped drive, or below a directory
    // that DOS cannot name (distribution, "My Files"): it becomes a drive of its own, so
    // that the programs still start where the user started them.
    holder = MapOwnDrive(state, cwd, cwd);
  }
  if (holder < 0) {  // all 26 letters mapped elsewhere: start on the first mapped drive
    holder = 0;
    while (!state.drives[holder].mapped) ++holder;
    state.current_drive = holder;
    return;
  }
  state.current_drive = holder;
  state.drives[holder].current = below.value_or(std::vector<std::string>{});
}

// The lexical DOS name: its drive (0-25) and its components from the drive's root.
struct DosName {
  int drive = 0;
  std::vector<std::string> parts;
};

DosName Parse(const State& state, std::string name) {
  size_t nul = name.find('\0');
  if (nul != std::string::npos) name.resize(nul);
  DosName result;
  result.drive = state.current_drive;
  size_t at = 0;
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    result.drive = text::AsciiUpper(name[0]) - 'A';
    at = 2;
  }
  bool absolute = at < name.size() && (name[at] == '\\' || name[at] == '/');
  if (!absolute) result.parts = state.drives[result.drive].current;
  while (at <= name.size()) {
    size_t end = name.find_first_of("\\/", at);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(at, end - at);
    if (part == "..") {
      if (!result.parts.empty()) result.parts.pop_back();  // the root has no parent
    } else if (!part.empty() && part != ".") {
      result.parts.push_back(part);
    }
    at = end + 1;
  }
  return result;
}

// The entry of directory `dir` that the DOS name `part` (cut to 8.3, case as typed) finds,
// in DOS spelling (host::HostSpelling gives its host name). Host entries whose names DOS
// could not hold (VeryLongName, "My Files") are never matched: DOS would not see them
// either. Two host entries that are one DOS name (VIQ.COM and viq.com) are not matched
// either: a DOS emulator shows the one its host lists first under the name and the other
// under a name of its own, so no choice here can be sure to be the file DOS uses;
// `same_name` gets their host names, in the host's order.
std::optional<std::string> FindEntry(const std::string& dir, const std::string& part,
                                     std::vector<std::string>& same_name) {
  std::optional<std::string> found;
  std::vector<std::string> matches;
  ListEntries(dir, [&](std::string_view entry) {
    std::optional<std::string> name = host::DosSpelling(std::string(entry));
    if (!name || !text::SameIgnoringAsciiCase(part, *name) || !VisibleToDos(*name)) return;
    matches.emplace_back(entry);
    if (!found) found = std::move(name);
  });
  if (matches.size() > 1) {
    same_name = std::move(matches);
    return std::nullopt;
  }
  return found;
}

// The words for two host entries that are one DOS name.
std::string SameNameWords(const std::string& dir, const std::vector<std::string>& entries) {
  std::string names;
  for (size_t i = 0; i < entries.size(); ++i) {
    names += (i == 0 ? "\"" : i + 1 == entries.size() ? " and \"" : ", \"") + entries[i] + "\"";
  }
  return "the host folder " + dir + " holds " + names +
         ", which are one DOS name; the DOS emulator uses \"" + entries.front() +
         "\" under it and shows the other under a name of its own: rename or remove the one "
         "you do not use";
}

// Walks `name` from its drive's root. With `make_missing`, missing directories on the way
// are named in capitals instead of failing (for MapDosToHost).
Resolved Walk(const DosName& name, bool make_missing) {
  State& state = S();
  Resolved result;
  result.drive = name.drive;
  const Drive& drive = state.drives[name.drive];
  if (!drive.mapped) {
    // An invalid drive: DOS reports the path as not found. A disk image of the emulator is
    // a drive there, but none whose files the host holds: refused in its words.
    result.error = drive.not_written.empty() ? 3 : 5;
    result.refusal = drive.not_written;
    return result;
  }
  if (!drive.not_written.empty()) {
    result.not_written = true;
    result.refusal = drive.not_written;
  }
  std::string host = drive.host_root;
  bool missing = false;
  result.exists = true;
  if (std::optional<host::Entry> root = host::Status(host, host::Links::Follow)) {
    result.info = *root;
  } else {
    result.error = 3;
    return result;
  }
  for (size_t i = 0; i < name.parts.size(); ++i) {
    bool last = i + 1 == name.parts.size();
    const ComponentName part = DosComponent(name.parts[i]);
    if (part.kind != ComponentName::Name || !host::CanHold(host::HostSpelling(part.name))) {
      // No directory and no file has this name under DOS (or on the host, which keeps
      // it for a device of its own): a path through it is not found, and as the final
      // component it is neither found nor made.
      result.exists = false;
      if (!last) {
        result.error = 3;
        return result;
      }
      result.unnamed = true;
      return result;
    }
    std::optional<std::string> entry;
    std::vector<std::string> same_name;
    if (!missing) entry = FindEntry(host, part.name, same_name);
    // A name the emulator generates (PROGRA~1, VIQ~2) finds the host entry it shows so.
    std::optional<std::string> shown_host;
    if (!missing && LooksGenerated(part.name)) {
      std::optional<std::string> own;
      if (entry) own = host::HostSpelling(*entry);
      if (!same_name.empty()) own = same_name.front();
      ShortNameMatch match = EntryShownAs(host, part.name, own);
      if (!match.refusal.empty()) {
        result.error = 5;
        result.exists = false;
        result.refusal = std::move(match.refusal);
        return result;
      }
      if (match.host_name) {
        shown_host = std::move(match.host_name);
        entry = text::AsciiUpper(part.name);
        same_name.clear();
      }
    }
    if (!same_name.empty()) {
      result.error = 5;
      result.exists = false;
      result.refusal = SameNameWords(host, same_name);
      return result;
    }
    result.names.push_back(entry ? *entry : text::AsciiUpper(part.name));
    if (!entry && last && !missing) {
      // A new entry here: made only where DOS then sees it under the name it was made by.
      if (std::string why = NotMadeBecause(host, text::AsciiUpper(part.name)); !why.empty()) {
        result.refusal = std::move(why);
        result.exists = false;
        result.unnamed = true;
        return result;
      }
    }
    if (!entry) {
      missing = true;
      result.exists = false;
      host = Join(host, host::HostSpelling(text::AsciiUpper(part.name)));
      if (last) result.own_host = host;
      if (!last && !make_missing) {
        result.error = 3;
        return result;
      }
      continue;
    }
    std::string path = Join(host, shown_host ? *shown_host : host::HostSpelling(*entry));
    const std::optional<host::Entry> link = host::Status(path, host::Links::Keep);
    if (last) {
      result.own_host = path;
      result.own_link = link && link->kind == host::Kind::Link;
      if (link) result.own_kind = link->kind;
    }
    if (!link) {
      result.error = last ? 0 : 3;
      result.exists = false;
      host = path;
      missing = true;
      continue;
    }
    if (link->kind == host::Kind::Link) {
      // A link may point anywhere on the host; it is followed only where it stays on the
      // drive (a dangling one cannot be checked, so it is refused as well).
      std::optional<std::string> real = RealPath(path);
      if (!real || !Inside(*real, drive.host_root)) {
        result.error = 5;
        return result;
      }
      path = *real;
    }
    // An entry that is no link is its own target: its facts are known already.
    const std::optional<host::Entry> target =
        link->kind == host::Kind::Link ? host::Status(path, host::Links::Follow) : link;
    if (target) {
      result.info = *target;
    } else {
      result.error = 5;
      return result;
    }
    if (!last && result.info.kind != host::Kind::Directory) {
      result.error = 3;
      return result;
    }
    host = path;
  }
  result.host = host;
  return result;
}

std::string DosText(int drive, const std::vector<std::string>& parts) {
  std::string text = std::string(1, static_cast<char>('A' + drive)) + ":\\";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += '\\';
    text += parts[i];
  }
  return text;
}

// The drive index of a service's drive number (0 the current drive, 1 A:, ...), or -1.
int DriveIndex(int drive) {
  State& state = S();
  if (drive == 0) return state.current_drive;
  if (drive < 1 || drive > kDriveCount) return -1;
  return drive - 1;
}

}  // namespace

State& S() {
  return g_state;
}

Resolved Resolve(const std::string& name) {
  return Walk(Parse(S(), name), false);
}

Resolved ResolveForWriting(const std::string& name, const Where& where) {
  Resolved resolved = Resolve(name);
  if (resolved.not_written) RunError(5, where);
  return resolved;
}

}  // namespace detail

using namespace detail;

void CloseLeftOpen() {
  CloseAll(g_state);
}

void Reset() {
  CloseAll(g_state);
  g_state.call = {};
  platform::SetCallDescriber(&DescribeCall);
  SetUpDrives(g_state);
  LoadFaults(g_state);
}

std::optional<std::string> MapDosToHost(const std::string& name) {
  Resolved resolved = Walk(Parse(S(), name), true);
  if (resolved.error != 0 || resolved.unnamed) return std::nullopt;
  return resolved.host;
}

std::optional<std::string> MapHostToDos(const std::string& host_path) {
  State& state = S();
  std::optional<std::string> real = RealPath(host_path);
  if (!real) return std::nullopt;
  int drive = DriveHolding(state, *real);
  if (drive < 0) return std::nullopt;
  const std::optional<std::vector<std::string>> parts =
      DosNamesBelow(*real, state.drives[drive].host_root);
  if (!parts) return std::nullopt;
  std::string text = DosText(drive, *parts);
  if (IsDirectory(host::Status(*real, host::Links::Follow)) && text.back() != '\\') {
    text += '\\';
  }
  return text;
}

std::string DirectoryArgument(const std::string& argument) {
  if (argument.empty()) return argument;
  State& state = S();
  // Typed in the terminal's character set: as a DOS name, its letters in code page 437.
  const std::optional<std::string> dos_name = text::CodePage437FromUtf8(argument);
  Resolved resolved = dos_name ? Resolve(*dos_name) : Resolved{};
  if (dos_name && resolved.error == 0 && resolved.exists &&
      resolved.info.kind == host::Kind::Directory) {
    const char last = dos_name->back();
    return last == '\\' || last == '/' || last == ':' ? *dos_name : *dos_name + '\\';
  }
  std::optional<std::string> real = RealPath(argument);
  if (!real || !IsDirectory(host::Status(*real, host::Links::Follow))) {
    return dos_name.value_or(argument);
  }
  // A drive the user mapped (a variable, the emulator's mount) that holds the folder
  // names it as the emulator does (C:\VIQ\ for its folder VIQ); the host's own drives do not, since
  // the emulator shows the folder elsewhere.
  const int holder = DriveHolding(state, *real);
  if (holder >= 0 && (state.drives[holder].origin == DriveOrigin::Variable ||
                      state.drives[holder].origin == DriveOrigin::Mount)) {
    // A folder of two host spellings on the way is named all the same: the programs then
    // refuse it in the words they give for its DOS name.
    if (std::optional<std::vector<std::string>> parts =
            DosNamesBelow(*real, state.drives[holder].host_root, true)) {
      std::string text = DosText(holder, *parts);
      if (text.back() != '\\') text += '\\';
      return text;
    }
  }
  int drive = -1;
  for (int d = 0; d < kDriveCount && drive < 0; ++d) {
    if (state.drives[d].mapped && host::SamePath(state.drives[d].host_root, *real)) drive = d;
  }
  if (drive < 0) drive = MapOwnDrive(state, *real, argument);
  if (drive < 0) return argument;
  return DosText(drive, {});
}

std::string NameForPeople(const std::string& name) {
  const State& state = S();
  const DosName parsed = Parse(state, name);
  const Drive& drive = state.drives[parsed.drive];
  if (!drive.mapped || drive.origin != DriveOrigin::OwnDrive || drive.shown_as.empty()) {
    return text::Utf8FromCodePage437(name);
  }
  // The folder as the user named it, and the rest below it as the host writes a path.
  std::string shown = drive.shown_as;
  while (shown.size() > 1 && (shown.back() == '/' || shown.back() == '\\')) shown.pop_back();
  for (const std::string& part : parsed.parts) {
    shown = host::Join(shown, text::Utf8FromCodePage437(part));
  }
  return shown;
}

std::string HostNameForPeople(const std::string& name) {
  return MapDosToHost(name).value_or("");
}

std::string FolderForPeople(const std::string& dir) {
  const State& state = S();
  const Drive& drive = state.drives[Parse(state, dir).drive];
  const std::string shown = NameForPeople(dir);
  // A drive made up for a host folder: the folder as it was named is all there is to say.
  if (drive.mapped && drive.origin == DriveOrigin::OwnDrive) return shown;
  const std::string host = HostNameForPeople(dir);
  return host.empty() ? shown : shown + " (" + host + ")";
}

std::string MakeWritableWords(const std::string& name) {
  const std::optional<std::string> host = MapDosToHost(name);
  return host::MakeWritableWords(host ? *host : name);
}

std::vector<DriveMapping> DriveTable() {
  std::vector<DriveMapping> table;
  const State& state = S();
  for (int d = 0; d < kDriveCount; ++d) {
    const Drive& drive = state.drives[d];
    if (!drive.mapped) continue;
    table.push_back(
        {static_cast<char>('A' + d), drive.host_root, drive.origin, drive.origin_place});
  }
  return table;
}

const std::vector<std::string>& DriveNotes() {
  return S().drive_notes;
}

std::string RefusalWords(const std::string& name) {
  return Resolve(name).refusal;
}

const std::vector<std::string>& EmulatorPathFolders() {
  return S().path_folders;
}

const std::string& DriveConfiguration() {
  return S().drive_rule;
}

bool ReachedWithoutMapping(const std::string& host_path) {
  const State& state = S();
  const std::optional<std::string> real = RealPath(host_path);
  if (!real) return false;
  const int drive = DriveHolding(state, *real);
  return drive < 0 || state.drives[drive].origin == DriveOrigin::HostDefault ||
         state.drives[drive].origin == DriveOrigin::OwnDrive;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (ExpandPath(a) == ExpandPath(b)) return true;
  const std::optional<std::string> host_a = MapDosToHost(a);
  const std::optional<std::string> host_b = MapDosToHost(b);
  if (!host_a || !host_b) return false;
  if (host::SamePath(*host_a, *host_b)) return true;
  // Two host names of one file (a hard link; a directory mounted a second time): only
  // the host's own identity of the file tells them apart from two files.
  const Resolved place_a = Resolve(a);
  const Resolved place_b = Resolve(b);
  if (place_a.error != 0 || place_b.error != 0 || !place_a.exists || !place_b.exists) return false;
  const std::optional<host::Identity> id_a = host::IdentityOf(place_a.host);
  const std::optional<host::Identity> id_b = host::IdentityOf(place_b.host);
  return id_a && id_b && *id_a == *id_b;
}

bool FileExists(const std::string& name) {
  Resolved resolved = Resolve(name);
  return resolved.error == 0 && resolved.exists && resolved.info.kind == host::Kind::File;
}

std::vector<std::string> SubDirectories(const std::string& dir) {
  std::vector<std::string> found;
  const Resolved resolved = Resolve(dir);
  if (resolved.error != 0 || !resolved.exists || resolved.info.kind != host::Kind::Directory) {
    return found;
  }
  // As DIR shows them: a long or second spelling by the short name the emulator gives it.
  for (const ShownEntry& shown : NamesShown(resolved.host)) {
    if (!IsDirectory(host::Status(Join(resolved.host, shown.host_name), host::Links::Follow))) {
      continue;
    }
    if (shown.generated) {
      found.push_back(shown.dos_name);
      continue;
    }
    const std::optional<std::string> dos = host::DosSpelling(shown.host_name);
    if (dos && VisibleToDos(*dos)) found.push_back(text::AsciiUpper(*dos));
  }
  return found;
}

std::string ExpandPath(const std::string& name) {
  DosName parsed = Parse(S(), name);
  // As DOS expands a name: each component in the form it is kept in (VERYLONGNAME is
  // VERYLONG); a component DOS cannot name stays as typed, in capitals.
  for (std::string& part : parsed.parts) {
    const ComponentName dos = DosComponent(part);
    part = text::AsciiUpper(dos.kind == ComponentName::Invalid ? part : dos.name);
  }
  return DosText(parsed.drive, parsed.parts);
}

int64_t FreeSpace(int drive) {
  int index = DriveIndex(drive);
  if (index < 0 || !S().drives[index].mapped) return -1;
  return host::FreeSpace(S().drives[index].host_root).value_or(-1);
}

int CurrentDrive() {
  return S().current_drive + 1;
}

void SetCurrentDrive(int drive) {
  if (drive >= 1 && drive <= kDriveCount && S().drives[drive - 1].mapped) {
    S().current_drive = drive - 1;
  }
}

std::string CurrentDirectory(int drive) {
  int index = DriveIndex(drive);
  if (index < 0) return "";
  std::vector<std::string> parts = S().drives[index].current;
  for (std::string& part : parts) part = text::AsciiUpper(part);
  return DosText(index, parts);
}

void ChangeDirectory(const std::string& path, const Where& where) {
  NoteCall(Op::Chdir, path);
  CountCall(Op::Chdir, where);
  State& state = S();
  DosName parsed = Parse(state, path);
  Resolved resolved = Walk(parsed, false);
  if (resolved.error != 0) RunError(resolved.error, where);
  if (!resolved.exists || resolved.info.kind != host::Kind::Directory) RunError(3, where);
  // Kept as the host names of the entries DOS walked through (a link inside the drive by
  // its own name, as DOS sees it), so that later relative names find the same directory.
  state.drives[parsed.drive].current = resolved.names;
  // A drive letter in the name also selects that drive, as the programs' ChDir does.
  state.current_drive = parsed.drive;
}

void MakeDirectory(const std::string& path, const Where& where) {
  NoteCall(Op::Mkdir, path);
  CountCall(Op::Mkdir, where);
  Resolved resolved = ResolveForWriting(path, where);
  if (resolved.error != 0) RunError(resolved.error, where);
  if (resolved.exists || resolved.unnamed) RunError(5, where);
  const host::Error error = host::MakeDirectory(resolved.host);
  if (error == host::Error::None) {
    NoteEntry(resolved.host, true);
  } else {
    ForgetEntries(resolved.host);
  }
  if (error != host::Error::None) RunError(DosError(error, Op::Mkdir), where);
}

}  // namespace platform::dos
