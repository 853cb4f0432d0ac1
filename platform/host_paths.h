// Host paths as the DOS names are built over them: joining, containment, splitting, the
// canonical form, and where the host's drives and current directory are. The separator,
// the form of a root and whether case counts are the host's business, kept here.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::host {

// `name` (one entry name) inside directory `dir`.
std::string Join(const std::string& dir, const std::string& name);
// Whether `path` is `root` or lies below it (both canonical).
bool Inside(const std::string& path, const std::string& root);
// The entry names of `path` below `root` (`path` inside `root`).
std::vector<std::string> ComponentsBelow(const std::string& path, const std::string& root);
// The directory holding `path` (a root is its own parent).
std::string Parent(const std::string& path);
// Whether two canonical paths name the same place.
bool SamePath(const std::string& a, const std::string& b);

// The canonical absolute form of `path` (links resolved), or nothing when some part of
// it does not exist. A relative path is taken from the host's current directory.
std::optional<std::string> RealPath(const std::string& path);
// The host's current directory, canonical; the host's root when it cannot be told.
std::string CurrentDirectory();
// The drives a DOS program sees when the user maps none: drive index (0 A:, 2 C:) and
// host root, canonical.
std::vector<std::pair<int, std::string>> DefaultDrives();

}  // namespace platform::host
