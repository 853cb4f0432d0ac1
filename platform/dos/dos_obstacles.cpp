// Directories as a program explains its failures to people: what stands in the way of
// making one.
#include "platform/dos/private/dos_state.h"

namespace platform::dos {

using namespace detail;

DirectoryObstacle WhatStandsInTheWay(const std::string& path) {
  const Resolved resolved = Resolve(path);
  if (!S().drives[resolved.drive].mapped && resolved.refusal.empty()) {
    return DirectoryObstacle::NoDrive;
  }
  // A link on the way that leads out of the drive (or nowhere) is refused with 5; a
  // directory on the way that is missing, or no directory, with 3.
  if (resolved.error == 5 && resolved.refusal.empty()) return DirectoryObstacle::LinkLeavesDrive;
  if (resolved.error != 0) return DirectoryObstacle::ParentMissing;
  if (resolved.unnamed) return DirectoryObstacle::NotAName;
  if (resolved.exists) return DirectoryObstacle::Exists;
  return DirectoryObstacle::None;
}

}  // namespace platform::dos
