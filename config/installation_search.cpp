#include "config/installation_search.h"

#include <algorithm>

#include "platform/dos/dos.h"
#include "product/installation_slots.h"

namespace config {

namespace {

namespace dos = platform::dos;

// How far below a drive's root an installation is looked for.
constexpr int kFolderLevels = 2;

std::string WithBackslash(std::string dir) {
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

void AddCurrentDirectory(std::vector<Candidate>& candidates) {
  candidates.push_back({WithBackslash(dos::CurrentDirectory()), kCurrentDirectorySource});
}

// The directories DOS sees in `dir`, in the order of their DOS names.
std::vector<std::string> SortedSubDirectories(const std::string& dir) {
  std::vector<std::string> names = dos::SubDirectories(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Each drive the user mapped: its root, then level by level the folders below it.
void AddMappedDriveFolders(std::vector<Candidate>& candidates, std::vector<std::string>& searched) {
  for (const dos::DriveMapping& drive : dos::DriveTable()) {
    if (drive.origin != dos::DriveOrigin::Variable && drive.origin != dos::DriveOrigin::Mount) {
      continue;
    }
    const std::string letter = std::string(1, drive.letter) + ":";
    const std::string source = "drive " + letter;
    searched.push_back(letter);
    std::vector<std::string> level = {letter + "\\"};
    candidates.push_back({level.front(), source});
    for (int depth = 1; depth <= kFolderLevels; ++depth) {
      std::vector<std::string> below;
      for (const std::string& dir : level) {
        for (const std::string& name : SortedSubDirectories(dir)) {
          below.push_back(dir + name + "\\");
          candidates.push_back({below.back(), source});
        }
      }
      level = std::move(below);
    }
  }
}

// The folders of the DOS emulator's [autoexec] PATH, where DOS finds the programs it runs.
void AddEmulatorPathFolders(std::vector<Candidate>& candidates) {
  for (const std::string& folder : dos::EmulatorPathFolders()) {
    candidates.push_back({WithBackslash(folder), "the emulator's PATH"});
  }
}

// The candidates in search order (a directory may stand twice).
std::vector<Candidate> CandidateList(std::vector<std::string>& searched) {
  std::vector<Candidate> candidates;
  AddCurrentDirectory(candidates);
  AddMappedDriveFolders(candidates, searched);
  AddEmulatorPathFolders(candidates);
  return candidates;
}

}  // namespace

InstallationSearch FindInstallation() {
  InstallationSearch search;
  const std::vector<Candidate> candidates = CandidateList(search.searched);
  const std::string& current = candidates.front().dir;
  if (product::HoldsProgramFiles(current) && !product::IsInstallation(current)) {
    search.current_distribution = current;
  }
  for (const Candidate& candidate : candidates) {
    if (candidate.dir == search.current_distribution || !product::IsInstallation(candidate.dir)) {
      continue;
    }
    const bool seen =
        std::any_of(search.found.begin(), search.found.end(),
                    [&](const Candidate& f) { return dos::SameFile(f.dir, candidate.dir); });
    if (!seen) search.found.push_back(candidate);
  }
  return search;
}

}  // namespace config
