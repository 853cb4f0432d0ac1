// The short names the DOS emulator shows for host entries that have no 8.3 name of their
// own ("Program Files" as PROGRA~1) or whose 8.3 name an entry before them already has
// (viq beside VIQ as VIQ~2), so that a path typed as DOS shows it finds that entry. The
// programs only read these names: they never make one on the host.
//
// How the judge emulator (Debian's dosbox 0.74) forms them, as measured against it: it
// goes through a directory in the order its host lists the entries. An entry keeps its
// own name, in capitals, when that is an 8.3 name (no blank, at most 8 characters before
// its last dot and 3 after it) that no entry before it has; any other gets a generated
// name: the part before its first dot (leading dots dropped) without blanks, in capitals,
// cut to leave room for "~N" in 8 characters, and the part after its last dot without
// blanks, cut to 3, as extension. N counts the entries of one directory given a generated
// name on the same first six characters, in that order, whatever their extensions
// (ZETALO~1.TXT, ZETALO~2, ZETALO~3); from the tenth on the stem is cut to five
// (LONGF~10). An entry whose own name an earlier generated name took is itself given one
// (a host file PROGRA~1 listed after "Program Files" is PROGRA~2).

#include <map>
#include <string_view>

#include "platform/core/text.h"
#include "platform/dos/private/dos_state.h"
#include "platform/host/host_files.h"

namespace platform::dos::detail {

namespace {

// Whether the emulator takes `name` as an 8.3 name as it stands.
bool EmulatorsOwnShortName(const std::string& name) {
  if (name.empty() || name.find(' ') != std::string::npos || name.front() == '.') return false;
  const size_t dot = name.rfind('.');
  const size_t base = dot == std::string::npos ? name.size() : dot;
  const size_t extension = dot == std::string::npos ? 0 : name.size() - dot - 1;
  return base >= 1 && base <= 8 && extension <= 3;
}

std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ') kept += text::AsciiUpper(c);
  }
  return kept;
}

struct Generated {
  std::string stem;       // in capitals, not yet cut
  std::string extension;  // in capitals, cut to 3
};

Generated GeneratedParts(const std::string& host_name) {
  size_t begin = 0;
  while (begin < host_name.size() && host_name[begin] == '.') ++begin;
  const std::string name = host_name.substr(begin);
  const size_t first_dot = name.find('.');
  const size_t last_dot = name.rfind('.');
  Generated parts;
  parts.stem = WithoutBlanks(name.substr(0, first_dot));
  if (last_dot != std::string::npos) {
    parts.extension = WithoutBlanks(name.substr(last_dot + 1)).substr(0, 3);
  }
  return parts;
}

std::string Numbered(const std::string& stem, int number, const std::string& extension) {
  const std::string tail = "~" + std::to_string(number);
  const size_t room = tail.size() < 8 ? 8 - tail.size() : 0;
  std::string name = stem.substr(0, room) + tail;
  if (!extension.empty()) name += "." + extension;
  return name;
}

}  // namespace

bool LooksGenerated(const std::string& name) {
  const size_t tilde = name.find('~');
  if (tilde == std::string::npos || tilde == 0) return false;
  const size_t dot = name.find('.', tilde);
  const std::string digits =
      name.substr(tilde + 1, dot == std::string::npos ? dot : dot - tilde - 1);
  return !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos &&
         digits.front() != '0';
}

std::vector<ShownEntry> NamesShown(const std::string& dir) {
  std::vector<ShownEntry> shown;
  std::map<std::string, bool> taken;
  std::map<std::string, int> numbered;  // by the first six characters of the stem
  ListEntries(dir, [&](std::string_view entry) {
    const std::string host_name(entry);
    if (host_name == "." || host_name == "..") return;
    std::string name;
    bool generated = false;
    if (EmulatorsOwnShortName(host_name)) {
      name = text::AsciiUpper(host_name);
      if (taken.contains(name)) name.clear();
    }
    if (name.empty()) {
      const Generated parts = GeneratedParts(host_name);
      int& number = numbered[parts.stem.substr(0, 6)];
      do {
        name = Numbered(parts.stem, ++number, parts.extension);
      } while (taken.contains(name));
      generated = true;
    }
    taken[name] = true;
    shown.push_back({host_name, name, generated});
  });
  return shown;
}

ShortNameMatch EntryShownAs(const std::string& dir, const std::string& name,
                            const std::optional<std::string>& own_entry) {
  ShortNameMatch match;
  const std::string wanted = text::AsciiUpper(name);
  for (const ShownEntry& entry : NamesShown(dir)) {
    if (!entry.generated || entry.dos_name != wanted) continue;
    if (own_entry && *own_entry != entry.host_name) {
      // A host entry of that very name is there too, and the emulator shows another under
      // it: which one DOS means depends on what the emulator read first.
      match.refusal = "the host folder " + dir + " holds \"" + *own_entry + "\", and the DOS " +
                      "emulator shows \"" + entry.host_name +
                      "\" under that name too: " + "rename one of them";
      return match;
    }
    match.host_name = entry.host_name;
    return match;
  }
  return match;
}

}  // namespace platform::dos::detail
