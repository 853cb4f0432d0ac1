// Which configuration the user's DOS emulator reads at its start, by each family's own
// rules (as their manuals give them):
// - dosbox 0.74 reads "dosbox.conf" in the folder it is started from when there is one,
//   else its user file, whose name carries its own version (dosbox-0.74-3.conf): after an
//   upgrade it makes a new one and no longer reads the older version's file;
// - dosbox-staging reads its primary file (dosbox-staging.conf) and then a "dosbox.conf"
//   of the folder it is started from over it;
// - dosbox-x reads "dosbox-x.conf" or "dosbox.conf" of the folder it is started from, else
//   its user file (dosbox-x-VERSION.conf).
// The folder an emulator is started from is not known here; the current folder and the
// user's home (where a desktop starts it) are taken, in that order. Of two families' files,
// those of the emulator installed on this host win; where that cannot be known, the words
// say which was taken and how to name another.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/core/text.h"
#include "platform/host/dos_emulator_places.h"
#include "platform/host/host_files.h"
#include "platform/host/host_paths.h"

namespace platform::host {

namespace {

enum Family { kClassic, kStaging, kX, kFamilies };
constexpr const char* kNames[kFamilies] = {"dosbox", "dosbox-staging", "dosbox-x"};

bool IsFile(const std::string& path) {
  const std::optional<Entry> entry = Status(path, Links::Follow);
  return entry && entry->kind == Kind::File;
}

// The numbers of a version ("0.74-3": 0, 74, 3), or nothing when `text` is none.
std::optional<std::vector<long>> VersionNumbers(std::string_view text) {
  std::vector<long> numbers;
  long number = -1;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      number = (number < 0 ? 0 : number * 10) + (c - '0');
      if (number > 1000000000) return std::nullopt;
    } else if ((c == '.' || c == '-') && number >= 0) {
      numbers.push_back(number);
      number = -1;
    } else {
      return std::nullopt;
    }
  }
  if (number < 0) return std::nullopt;
  numbers.push_back(number);
  return numbers;
}

// The version in a user file's name "PREFIX-VERSION.conf", or nothing for any other name
// (a "-backup" copy, another family's file).
std::optional<std::string> VersionOfName(std::string_view name, std::string_view prefix) {
  constexpr std::string_view kSuffix = ".conf";
  if (name.size() <= prefix.size() + 1 + kSuffix.size() || !name.starts_with(prefix) ||
      name[prefix.size()] != '-' || !name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  const std::string_view version =
      name.substr(prefix.size() + 1, name.size() - prefix.size() - 1 - kSuffix.size());
  if (!VersionNumbers(version)) return std::nullopt;
  return std::string(version);
}

struct Versioned {
  std::string path;
  std::string version;
};

// The user files "PREFIX-VERSION.conf" of `folder`, the newest version first.
std::vector<Versioned> UserFiles(const std::string& folder, const std::string& prefix) {
  std::vector<Versioned> files;
  if (folder.empty()) return files;
  ListDirectory(folder, [&](std::string_view name) {
    if (std::optional<std::string> version = VersionOfName(name, prefix)) {
      const std::string path = Join(folder, std::string(name));
      if (IsFile(path)) files.push_back({path, *version});
    }
  });
  std::sort(files.begin(), files.end(), [](const Versioned& a, const Versioned& b) {
    return *VersionNumbers(a.version) > *VersionNumbers(b.version);
  });
  return files;
}

// The first of `names` in the folders the emulator may be started from.
std::optional<std::string> LocalFile(const std::vector<std::string>& names, const std::string& home,
                                     std::string& where) {
  const std::string current = CurrentDirectory();
  for (const std::string& folder : {current, home}) {
    if (folder.empty()) continue;
    for (const std::string& name : names) {
      const std::string path = Join(folder, name);
      if (IsFile(path)) {
        where = folder == current ? "the current folder" : "the home folder";
        return path;
      }
    }
  }
  return std::nullopt;
}

// What the installed emulators are, asked only when it decides something.
struct Installed {
  bool asked = false;
  bool family[kFamilies] = {};
  std::string classic_version;  // of dosbox 0.74, from its own words

  void Ask() {
    if (asked) return;
    asked = true;
    if (std::optional<std::string> words = DosEmulatorVersionWords("dosbox")) {
      const std::string lower = text::AsciiLower(*words);
      if (lower.find("staging") != std::string::npos) {
        family[kStaging] = true;
      } else if (const size_t at = lower.find("dosbox version "); at != std::string::npos) {
        family[kClassic] = true;
        const size_t begin = at + 15;
        size_t end = begin;
        while (end < words->size() && (std::isdigit(static_cast<unsigned char>((*words)[end])) ||
                                       (*words)[end] == '.' || (*words)[end] == '-')) {
          ++end;
        }
        classic_version = words->substr(begin, end - begin);
        while (!classic_version.empty() &&
               (classic_version.back() == '.' || classic_version.back() == '-')) {
          classic_version.pop_back();
        }
      }
    }
    family[kX] = DosEmulatorOnSearchPath("dosbox-x");
  }
};

}  // namespace

std::optional<DosEmulatorConfiguration> ChosenDosEmulatorConfiguration() {
  const DosEmulatorFolders folders = DosEmulatorUserFolders();
  if (folders.home.empty()) return std::nullopt;  // no user, no user's emulator
  const std::vector<Versioned> classic = UserFiles(folders.classic, "dosbox");
  std::optional<std::string> staging;
  for (const std::string& folder : folders.staging) {
    if (!staging && !folder.empty() && IsFile(Join(folder, "dosbox-staging.conf"))) {
      staging = Join(folder, "dosbox-staging.conf");
    }
  }
  std::vector<Versioned> x = UserFiles(folders.x, "dosbox-x");
  if (!folders.x.empty() && IsFile(Join(folders.x, "dosbox-x.conf"))) {
    x.insert(x.begin(), {Join(folders.x, "dosbox-x.conf"), ""});
  }
  std::string local_where, x_local_where;
  const std::optional<std::string> local = LocalFile({"dosbox.conf"}, folders.home, local_where);
  const std::optional<std::string> x_local =
      LocalFile({"dosbox-x.conf", "dosbox.conf"}, folders.home, x_local_where);

  const bool present[kFamilies] = {!classic.empty(), staging.has_value(), !x.empty()};
  const int count = present[kClassic] + present[kStaging] + present[kX];
  if (count == 0 && !local) return std::nullopt;

  Installed installed;
  DosEmulatorConfiguration chosen;
  int family = kClassic;  // a dosbox.conf alone is read as every family reads it
  if (count == 1) {
    family = present[kClassic] ? kClassic : present[kStaging] ? kStaging : kX;
  } else if (count > 1) {
    installed.Ask();
    std::vector<int> candidates;
    for (int f = 0; f < kFamilies; ++f) {
      if (present[f] && installed.family[f]) candidates.push_back(f);
    }
    if (candidates.size() == 1) {
      family = candidates[0];
    } else {
      for (int f = kFamilies - 1; f >= 0; --f) {
        if (present[f]) family = f;
      }
      chosen.certain = false;
    }
  }

  std::string rule;
  if (family == kClassic) {
    if (local) {
      chosen.files = {*local};
      rule = "dosbox.conf in " + local_where +
             " (dosbox reads the dosbox.conf of the folder it is started from before its "
             "user file)";
    } else {
      installed.Ask();
      const std::string& version = installed.classic_version;
      if (!version.empty()) {
        const std::string own = Join(folders.classic, "dosbox-" + version + ".conf");
        chosen.files = {own};
        if (IsFile(own)) {
          rule = "the user file of the installed dosbox " + version + " (dosbox -version)";
        } else {
          chosen.files.clear();
          rule = "the installed dosbox " + version + " reads " + own +
                 ", which does not exist yet (dosbox makes it at its start with no mount "
                 "line; the file of another version is not read)";
        }
      } else {
        chosen.files = {classic.front().path};
        rule =
            "the newest dosbox user file (dosbox is not on the search path here, so its "
            "version is not known)";
      }
    }
  } else if (family == kStaging) {
    chosen.files = {*staging};
    rule = "the primary file of dosbox-staging";
    if (local) {
      chosen.files.push_back(*local);
      rule += ", then dosbox.conf in " + local_where + " over it";
    }
  } else {
    if (x_local) {
      chosen.files = {*x_local};
      rule = "the local file of dosbox-x in " + x_local_where;
    } else {
      chosen.files = {x.front().path};
      rule = "the user file of dosbox-x";
    }
  }
  if (!chosen.certain) {
    std::string others;
    for (int f = 0; f < kFamilies; ++f) {
      if (present[f] && f != family) others += std::string(others.empty() ? "" : ", ") + kNames[f];
    }
    rule += "; files of " + others +
            " exist too, and which emulator you run is not known "
            "here: VIQ_DOS_CONF=FILE names the one to read";
  }
  chosen.rule = rule;
  return chosen;
}

}  // namespace platform::host
