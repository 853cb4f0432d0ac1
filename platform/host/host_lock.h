// The host's own lock between programs, and what tells one version of a file from the
// next: the seam below the DOS services' installation lock and their stale-view check.
//
// A lock is held on an open lock file and ends with Unlock or with the process, however it
// ends (a killed program never leaves a lock behind: the host drops it with the program's
// files). The lock file itself stays, empty and harmless.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host/host_files.h"

namespace platform::host {

struct Lock {
  std::intptr_t id = -1;
};

// Opens the lock file `path` (made, empty, when missing; never through a link) and takes
// the host's exclusive lock on it without waiting. Locked when another program (or another
// open of this process) holds it; the file's own errors as for Open.
Error TryLock(const std::string& path, Lock& lock);
// Gives the lock up and closes its file.
void Unlock(Lock& lock);
// Waits `milliseconds` of real time (between two tries of a held lock).
void Nap(unsigned milliseconds);

// The facts that change with every rewrite of a file: the host's identity of the file
// (host_files.h; a rename over it brings a new one), its size and its modification time in
// the host's finest steps. Two equal versions of one name are the same content, as far as
// the host can tell.
struct Version {
  Identity identity;
  uint64_t size_bytes = 0;
  int64_t modified_ns = 0;
  bool operator==(const Version&) const = default;
};
// The version of the file `path` (a link not followed), or nothing when it does not exist.
std::optional<Version> VersionOf(const std::string& path);

}  // namespace platform::host
