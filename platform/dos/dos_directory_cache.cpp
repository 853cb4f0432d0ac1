// What the name resolution read of host directories, kept for one operation (KeptNames):
// every DOS name is looked up component by component, each component in a listing of its
// directory, and one install or one change of a list resolves the same few directories
// hundreds of times. A kept listing stands while the directory's version (its identity,
// size and modification time in the host's finest steps) is the one it was read at, so
// that another program's change is seen; this program's own changes (entries made,
// removed, renamed) are written into it as they are made.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/private/dos_state.h"
#include "platform/host/host_lock.h"
#include "platform/host/host_paths.h"

namespace platform::dos {

namespace detail {

namespace {

struct Listing {
  host::Version version;
  std::vector<std::string> names;
};

struct Kept {
  int holders = 0;
  std::map<std::string, Listing> listings;  // by host path of the directory
};

Kept g_kept;

// The entry name of `path` inside its directory.
std::string EntryNameOf(const std::string& path, const std::string& dir) {
  const std::vector<std::string> parts = host::ComponentsBelow(path, dir);
  return parts.size() == 1 ? parts.front() : std::string();
}

}  // namespace

bool ListEntries(const std::string& dir, const std::function<void(std::string_view)>& visit) {
  if (g_kept.holders == 0) return host::ListDirectory(dir, visit);
  const std::optional<host::Version> now = host::VersionOf(dir);
  auto kept = g_kept.listings.find(dir);
  if (now && kept != g_kept.listings.end() && kept->second.version == *now) {
    for (const std::string& name : kept->second.names) visit(name);
    return true;
  }
  Listing listing;
  const bool listed =
      host::ListDirectory(dir, [&](std::string_view entry) { listing.names.emplace_back(entry); });
  if (!listed || !now) {
    g_kept.listings.erase(dir);
    for (const std::string& name : listing.names) visit(name);
    return listed;
  }
  listing.version = *now;
  for (const std::string& name : listing.names) visit(name);
  g_kept.listings[dir] = std::move(listing);
  return true;
}

void NoteEntry(const std::string& path, bool exists) {
  if (g_kept.holders == 0) return;
  const std::string dir = host::Parent(path);
  auto kept = g_kept.listings.find(dir);
  if (kept == g_kept.listings.end()) return;
  const std::string name = EntryNameOf(path, dir);
  const std::optional<host::Version> now = host::VersionOf(dir);
  if (name.empty() || !now) {
    g_kept.listings.erase(kept);
    return;
  }
  std::vector<std::string>& names = kept->second.names;
  std::erase(names, name);
  if (exists) names.push_back(name);
  kept->second.version = *now;
}

void ForgetEntries(const std::string& path) {
  g_kept.listings.erase(host::Parent(path));
}

}  // namespace detail

KeptNames::KeptNames() {
  ++detail::g_kept.holders;
}

KeptNames::~KeptNames() {
  if (--detail::g_kept.holders == 0) detail::g_kept.listings.clear();
}

}  // namespace platform::dos
