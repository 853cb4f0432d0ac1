/*
 * Answers what an installation would run or show by reading its program, settings and list files
 * afresh for every question, with no state kept between calls. Small helpers first turn raw bytes
 * and lines into values; the public functions at the end combine them into one result struct. A
 * failing DOS call or damaged content travels up as a thrown Refused, which Answering turns into
 * the result's refusal text. Opening a file goes from its extension to a list line and then
 * through Meaning, while archives go through the extension table, FindArchiver and PutIn. Commands
 * are only composed here, not run.
 */
#include "tools/file_manager_reader.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "platform/core/stop.h"
#include "platform/core/text.h"
#include "platform/dos/dos.h"

namespace file_manager {

namespace dos = platform::dos;
namespace text = platform::text;

namespace {

// Sections: refusals - reading the files - names - the association list - the
// archiver list - settings in words.

// --- Refusals ---

// Why a question has no answer; thrown inside this unit only and handed to the caller
// as the result's refusal.
struct Refused {
  std::string reason;
};

// Numbers outside the list still give a usable text: 152 becomes "DOS error 152".
std::string DosErrorWords(uint16_t number) {
  switch (number) {
    case 2:
      return "file not found";
    case 3:
      return "path not found";
    case 4:
      return "too many open files";
    case 5:
      return "access denied";
    case 100:
      return "read error";
    case 103:
      return "file not open";
    default:
      return "DOS error " + std::to_string(number);
  }
}

// Runs `read` on the file `dos_name`; a failing DOS call becomes a refusal that names
// the file and the failure in words.
template <typename Read>
auto Reading(const std::string& dos_name, Read read) -> decltype(read()) {
  // Only platform::Stop is translated. A Refused thrown inside `read`, as ReadPrg does for missing
  // markers, passes through with its own wording.
  try {
    return read();
  } catch (const platform::Stop& stop) {
    throw Refused{dos_name + ": " + DosErrorWords(stop.error_number)};
  }
}

// Result has to be named by the caller, and needs a default constructor and a `refusal` string. On
// a refusal a fresh Result is returned, so whatever the answer had filled in before the throw is
// dropped and the other fields hold their defaults.
template <typename Result, typename Answer>
Result Answering(Answer answer) {
  try {
    return answer();
  } catch (const Refused& refused) {
    Result result;
    result.refusal = refused.reason;
    return result;
  }
}

// --- Reading the files ---

constexpr uint32_t kSearchStart = 124000;
constexpr size_t kSearchWindow = 4000;
// 174 + 49 = 223, so an image that passes this minimum also holds both settings bytes.
constexpr size_t kComMinimum = 223;  // up to the end of the loader path slot
constexpr uint32_t kLoaderPathAt = 174;
constexpr size_t kLoaderPathWidth = 49;
// 20 slots of 3 characters; TableEntries relies on these three numbers agreeing.
constexpr size_t kTableWidth = 60;
// The table ends at 60, so four bytes that are not read as either field lie between it and this
// slot.
constexpr uint32_t kInstallDirectoryAt = 64;  // from the marker position
constexpr size_t kInstallDirectoryWidth = 42;
constexpr size_t kSlotWidth = 3;
constexpr size_t kSlots = 20;

// Up to `count` bytes of `file` from `position`.
std::string ReadAt(dos::File file, uint32_t position, size_t count) {
  std::string bytes(count, '\0');
  dos::Seek(file, position);
  // Shrinks to what was really read. A result shorter than `count` is how callers notice that the
  // file ended early, so they check the size before indexing.
  bytes.resize(dos::Read(file, bytes.data(), count));
  return bytes;
}

struct ComImage {
  uint8_t display_flags = 0;
  uint8_t behaviour_flags = 0;
  std::string loader_path;
};

ComImage ReadCom(const std::string& program_dir) {
  const std::string name = program_dir + "VIQ.COM";
  const std::string bytes = Reading(name, [&] {
    dos::File file = dos::Open(name, dos::Access::Read);
    std::string head = ReadAt(file, 0, kComMinimum);
    dos::Close(file);
    return head;
  });
  // Must come before the fixed offsets are used: indexing or substr past the end of a short image
  // would fail outside the refusal mechanism.
  if (bytes.size() < kComMinimum) {
    throw Refused{name + " is damaged: " + std::to_string(bytes.size()) +
                  " bytes, too short to hold the settings bytes and the loader path"};
  }
  ComImage com;
  com.display_flags = static_cast<uint8_t>(bytes[3]);
  com.behaviour_flags = static_cast<uint8_t>(bytes[4]);
  const std::string slot = bytes.substr(kLoaderPathAt, kLoaderPathWidth);
  // Without a zero byte find gives npos, and the whole 49-character slot is the path.
  com.loader_path = slot.substr(0, slot.find('\0'));
  return com;
}

// Both positions are absolute offsets in the file, not indexes into the search window.
struct PrgPlaces {
  uint32_t marker_position = 0;
  uint32_t delay_position = 0;
  uint8_t delay_ms = 0;
  std::string table;  // the 60 bytes
  std::string install_directory;
};

std::optional<size_t> FindPair(const std::string& window, char c, size_t from) {
  // Written as i + 1 < size so that an empty window cannot wrap around below zero. The result is
  // the index of the pair's first character; in a run of three, that is the first of the run.
  for (size_t i = from; i + 1 < window.size(); ++i) {
    if (window[i] == c && window[i + 1] == c) return i;
  }
  return std::nullopt;
}

PrgPlaces ReadPrg(const std::string& program_dir) {
  const std::string name = program_dir + "VIQ.PRG";
  const std::string damaged = name + " is damaged: ";
  PrgPlaces places;
  std::string after_marker, delay;
  Reading(name, [&] {
    dos::File file = dos::Open(name, dos::Access::Read);
    const std::string window = ReadAt(file, kSearchStart, kSearchWindow);
    const std::optional<size_t> tildes = FindPair(window, '~', 0);
    if (!tildes) {
      // The refusal leaves the lambda at once, so the file is closed by hand before each throw.
      dos::Close(file);
      throw Refused{damaged + "no \"~~\" pair within 4000 bytes from byte 124000"};
    }
    // Searching from the tildes on skips any "&&" that stands before them. The same window is
    // used, so the delay marker also has to lie within it.
    const std::optional<size_t> ampersands = FindPair(window, '&', *tildes);
    if (!ampersands) {
      dos::Close(file);
      throw Refused{damaged + "no \"&&\" delay marker after its \"~~\" pair"};
    }
    // The + 2 steps over the pair itself: tildes at window index 10 give 124000 + 10 + 2 = 124012.
    places.marker_position = kSearchStart + static_cast<uint32_t>(*tildes) + 2;
    // Five bytes are stepped over, counted from the first '&' of the pair: index 300 gives 124305.
    places.delay_position = kSearchStart + static_cast<uint32_t>(*ampersands) + 5;
    // Read from the file again rather than cut from the window, since a pair near the window's end
    // would have its table beyond it. The 106 bytes cover the table, the gap and the directory
    // slot.
    after_marker =
        ReadAt(file, places.marker_position, kInstallDirectoryAt + kInstallDirectoryWidth);
    delay = ReadAt(file, places.delay_position, 1);
    dos::Close(file);
  });
  if (after_marker.size() < kInstallDirectoryAt + kInstallDirectoryWidth) {
    throw Refused{damaged + "it ends inside the extension table or the install-directory slot"};
  }
  if (delay.empty()) throw Refused{damaged + "it ends before the delay byte"};
  places.delay_ms = static_cast<uint8_t>(delay[0]);
  places.table = after_marker.substr(0, kTableWidth);
  std::string directory = after_marker.substr(kInstallDirectoryAt, kInstallDirectoryWidth);
  // Only trailing '%' go; one inside the path stays. For a slot of nothing but '%',
  // find_last_not_of gives npos, npos + 1 is 0, and the directory becomes empty.
  directory.erase(directory.find_last_not_of('%') + 1);
  places.install_directory = directory;
  return places;
}

// The entries before the first slot that begins with '~', at most 20.
std::vector<std::string> TableEntries(const std::string& table) {
  std::vector<std::string> entries;
  // Expects the full 60 characters that ReadPrg guarantees. A table starting "ZIPARJ~" gives ZIP
  // and ARJ; whatever follows the '~' is ignored.
  for (size_t k = 0; k < kSlots && table[k * kSlotWidth] != '~'; ++k) {
    entries.push_back(table.substr(k * kSlotWidth, kSlotWidth));
  }
  return entries;
}

// ReadListLines lets a platform::Stop out to its caller; going through here instead makes the
// failure a refusal, which Answering can handle.
std::vector<std::string> ReadLines(const std::string& name) {
  return Reading(name, [&] { return ReadListLines(name); });
}

// --- Names ---

// The extension field of a name already in capitals: what follows the first full stop
// of its last component, cut to three and filled with blanks to three.
std::string ExtensionOf(const std::string& name) {
  // Cutting the directories off first keeps a full stop in one of them from counting:
  // "C:\A.B\README" has three blanks as its extension, "DATA.TAR.GZ" has "TAR" and "X.C" has "C"
  // with two blanks.
  const size_t last = name.find_last_of("\\/:");
  const std::string component = last == std::string::npos ? name : name.substr(last + 1);
  const size_t dot = component.find('.');
  std::string extension = dot == std::string::npos ? "" : component.substr(dot + 1, kSlotWidth);
  extension.resize(kSlotWidth, ' ');
  return extension;
}

// The parameters of a command begin at its first blank; the program part is before it.
size_t ParametersStart(const std::string& command) {
  const size_t blank = command.find(' ');
  // With no blank the start is the command's size, so the program part is the whole command, the
  // parameters are empty and searches from there find nothing.
  return blank == std::string::npos ? command.size() : blank;
}

// --- The association list ---

struct OpenedCommand {
  bool runs = false;
  std::string command_line;
  bool waits = false;
  std::string four_dos;
};

// Splits the stored command at its first blank and replaces markers only behind it; marker bytes
// in the program part are copied unchanged.
OpenedCommand Meaning(const std::string& command, const std::string& name) {
  OpenedCommand opened;
  // The comparison is exact, so "nothing" in small letters or "NOTHING" with parameters counts as
  // a command to run.
  if (command.empty() || command == "NOTHING") return opened;
  opened.runs = true;
  const size_t start = ParametersStart(command);
  const std::string program = command.substr(0, start);
  const std::string parameters = command.substr(start);
  // Tested on the stored parameters, before markers are replaced. Only these two exact forms
  // count; any further parameter leaves four_dos empty.
  if (parameters == " /C LIST" || parameters == std::string(" /C LIST ") + kWaitMarker) {
    opened.four_dos = program;
  }
  std::string line = program;
  bool placed = false;
  for (char c : parameters) {
    if (c == kWaitMarker) {
      opened.waits = true;
    } else if (c == kFileMarker) {
      line += name;
      placed = true;
    } else {
      line += c;
    }
  }
  if (!placed) {
    // A dropped wait marker can leave a blank at the end, which then serves as the separator:
    // parameters " /C LIST " plus the marker give " /C LIST A.TXT". A bare "EDIT" gets its own
    // blank and becomes "EDIT A.TXT".
    if (line.empty() || line.back() != ' ') line += ' ';
    line += name;
  }
  opened.command_line = line;
  return opened;
}

// --- The archiver list ---

// `command` with the first `word` of its parameters (capitals only) replaced by `value`,
// each word's place found in the stored command, so that a name put in is never
// searched again.
std::string PutIn(const std::string& command,
                  const std::vector<std::pair<std::string, std::string>>& words,
                  std::vector<bool>* found = nullptr) {
  const size_t start = ParametersStart(command);
  struct Place {
    size_t at;
    size_t width;
    // Points into `words`, which outlives the places. The loop below must therefore bind its pairs
    // by reference; a copy would leave this pointer dangling.
    const std::string* value;
  };
  std::vector<Place> places;
  for (const auto& [word, value] : words) {
    const size_t at = command.find(word, start);
    // One flag per word, in the order of `words` and not of the command, so callers can read
    // named[0] for the first word they passed.
    if (found != nullptr) found->push_back(at != std::string::npos);
    if (at != std::string::npos) places.push_back({at, word.size(), &value});
  }
  // The command may hold the words in any order, but the copy below runs left to right and needs
  // ascending places. ARCH, DEST and FILE cannot overlap, so place.at - copied never goes below
  // zero.
  std::sort(places.begin(), places.end(),
            [](const Place& a, const Place& b) { return a.at < b.at; });
  std::string line;
  size_t copied = 0;
  for (const Place& place : places) {
    // In "PKUNZIP -x ARCH DEST" the places are 11 and 16: copying takes 0 to 10, the archive's
    // name, the blank at 15, then the destination. A destination containing "ARCH" stays
    // untouched.
    line += command.substr(copied, place.at - copied) + *place.value;
    copied = place.at + place.width;
  }
  return line + command.substr(copied);
}

bool NamesListFile(const std::string& command) {
  // The start is taken from the original and used in the capitals version, which works because
  // changing letter case moves no character.
  return text::AsciiUpper(command).find(kListFile, ParametersStart(command)) != std::string::npos;
}

struct ArchiverCommand {
  std::string extension;
  size_t entry = 0;
  size_t line = 0;
  std::string command;
};

// The command of line `offset` (0 extract, 1 create) of the group that the extension
// table pairs with `archive`'s extension.
ArchiverCommand FindArchiver(const std::string& program_dir, const std::string& archive,
                             size_t offset, const char* what) {
  // `archive` must already be in capitals, since the extension is compared with the table entries
  // character by character. Callers convert it first.
  ArchiverCommand found;
  found.extension = ExtensionOf(archive);
  const std::vector<std::string> entries = TableEntries(ReadPrg(program_dir).table);
  // If an extension stands in the table twice, the first slot decides.
  const auto entry = std::find(entries.begin(), entries.end(), found.extension);
  if (entry == entries.end()) {
    std::string shown = found.extension;
    shown.erase(shown.find_last_not_of(' ') + 1);
    throw Refused{archive + ": not an archive (" +
                  (shown.empty() ? "a name without extension" : "extension " + shown) +
                  " is not in the extension table)"};
  }
  found.entry = static_cast<size_t>(entry - entries.begin()) + 1;
  found.line = 3 * found.entry - 2 + offset;
  const std::string list = program_dir + "VIQ_ARCH.DAT";
  const std::vector<std::string> lines = ReadLines(list);
  // The length test comes first so that a list that is too short is never indexed. An empty line
  // is refused just like a missing one.
  if (found.line > lines.size() || lines[found.line - 1].empty()) {
    throw Refused{list + " holds no " + what + " command for " + entry->c_str() + " (entry " +
                  std::to_string(found.entry) + " of the extension table, line " +
                  std::to_string(found.line) + ")"};
  }
  found.command = lines[found.line - 1];
  return found;
}

// --- Settings in words ---

const char* YesNo(bool on) {
  return on ? "Yes" : "No";
}

std::string SortName(uint8_t code) {
  static const std::array<const char*, 8> kNames = {
      "Unknown", "Name", "Extension", "Size", "Time", "Not sorted", "Unknown", "Unknown"};
  // The mask keeps the index within the eight names for any byte passed in.
  return kNames[code & 7];
}

}  // namespace

Settings ReadSettings(const std::string& program_dir) {
  return Answering<Settings>([&] {
    // VIQ.COM is read first, so when both files are unusable the refusal speaks of this one.
    const ComImage com = ReadCom(program_dir);
    const PrgPlaces prg = ReadPrg(program_dir);
    Settings settings;
    settings.display_flags = com.display_flags;
    settings.behaviour_flags = com.behaviour_flags;
    settings.loader_path = com.loader_path;
    settings.marker_position = prg.marker_position;
    settings.delay_position = prg.delay_position;
    settings.delay_ms = prg.delay_ms;
    settings.install_directory = prg.install_directory;
    settings.extensions = TableEntries(prg.table);
    return settings;
  });
}

SettingWords WordsFor(uint8_t display_flags, uint8_t behaviour_flags) {
  // The values are in the field order of SettingWords, and must stay so as they are matched by
  // position. Display flags 0x29 give "1 column" (0x20), "European" (0x08), "No" (0x10 clear) and
  // "Name" (low bits 1).
  return {display_flags & 0x20 ? "1 column" : "2 columns",
          display_flags & 0x08 ? "European" : "American",
          YesNo(display_flags & 0x10),
          SortName(display_flags & 0x07),
          YesNo(behaviour_flags & 0x01),
          YesNo(behaviour_flags & 0x02)};
}

Opening Open(const std::string& program_dir, const std::string& name) {
  return Answering<Opening>([&] {
    Opening opening;
    opening.name = text::AsciiUpper(name);
    opening.extension = ExtensionOf(opening.name);
    const std::vector<std::string> lines = ReadLines(program_dir + "VIQ_VIEW.DAT");
    opening.line = 1;
    for (size_t k = 2; k <= lines.size(); ++k) {
      if (lines[k - 1].size() >= kSlotWidth &&
          lines[k - 1].compare(0, kSlotWidth, opening.extension) == 0) {
        opening.line = k;
        break;
      }
    }
    // A list without any line has an empty default viewer.
    if (opening.line == 1) {
      opening.stored_command = lines.empty() ? "" : lines[0];
    } else {
      // Drops the extension: "TXTEDIT" leaves "EDIT". A line with the extension alone leaves an
      // empty command, which runs nothing and does not fall back to the default viewer.
      opening.stored_command = lines[opening.line - 1].substr(kSlotWidth);
    }
    const OpenedCommand opened = Meaning(opening.stored_command, opening.name);
    opening.runs = opened.runs;
    opening.command_line = opened.command_line;
    opening.waits = opened.waits;
    opening.four_dos = opened.four_dos;
    return opening;
  });
}

Extraction Extract(const std::string& program_dir, const std::string& archive,
                   const std::string& destination) {
  return Answering<Extraction>([&] {
    Extraction extraction;
    extraction.archive = text::AsciiUpper(archive);
    extraction.destination = text::AsciiUpper(destination);
    const ArchiverCommand found = FindArchiver(program_dir, extraction.archive, 0, "extract");
    extraction.extension = found.extension;
    extraction.entry = found.entry;
    extraction.line = found.line;
    extraction.stored_command = found.command;
    std::vector<bool> named;
    extraction.command_line = PutIn(
        found.command, {{"ARCH", extraction.archive}, {"DEST", extraction.destination}}, &named);
    // A command without ARCH or DEST is not refused; the flags tell the caller that the name was
    // not put in.
    extraction.names_archive = named[0];
    extraction.names_destination = named[1];
    return extraction;
  });
}

Creation Create(const std::string& program_dir, const std::string& archive,
                const std::vector<std::string>& names) {
  return Answering<Creation>([&] {
    Creation creation;
    creation.archive = text::AsciiUpper(archive);
    for (const std::string& name : names) creation.names.push_back(text::AsciiUpper(name));
    const ArchiverCommand found = FindArchiver(program_dir, creation.archive, 1, "create");
    creation.extension = found.extension;
    creation.entry = found.entry;
    creation.line = found.line;
    creation.stored_command = found.command;
    std::vector<bool> named;
    // Serves both forms that run once. Only ARCH is replaced here.
    const std::string once = PutIn(found.command, {{"ARCH", creation.archive}}, &named);
    creation.names_archive = named[0];
    // Both tests look at the stored command and not at `once`, so an archive called C:\FILES.ZIP
    // cannot change the form. The list file is tested first: a command that also holds FILE still
    // runs once, with that word left as it is.
    if (NamesListFile(found.command)) {
      creation.form = CreateForm::kListFile;
      creation.list_file_lines = creation.names;
      creation.command_lines = {once};
    } else if (found.command.find("FILE", ParametersStart(found.command)) != std::string::npos) {
      creation.form = CreateForm::kEachFile;
      // Without marked names this form yields no command lines at all.
      for (const std::string& name : creation.names) {
        creation.command_lines.push_back(
            PutIn(found.command, {{"ARCH", creation.archive}, {"FILE", name}}));
      }
    } else {
      creation.form = CreateForm::kArchiveOnly;
      // The marked names remain in creation.names but appear in no command line.
      creation.command_lines = {once};
    }
    return creation;
  });
}

std::string CommandInWords(const std::string& stored_command) {
  // Starts at the same place as Meaning, so the bytes shown as words are the ones that act as
  // markers.
  const size_t start = ParametersStart(stored_command);
  std::string shown = stored_command.substr(0, start);
  for (size_t i = start; i < stored_command.size(); ++i) {
    const char c = stored_command[i];
    shown += c == kFileMarker ? "FILE" : c == kWaitMarker ? "WAIT" : std::string(1, c);
  }
  return shown;
}

std::vector<std::string> ReadListLines(const std::string& dos_name) {
  std::vector<std::string> lines;
  dos::File file = dos::Open(dos_name, dos::Access::Read);
  while (!dos::EndOfFile(file)) lines.push_back(dos::ReadLine(file));
  dos::Close(file);
  return lines;
}

}  // namespace file_manager
