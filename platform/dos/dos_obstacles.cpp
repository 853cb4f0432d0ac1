// Directories as a program explains its failures to people: what stands in the way of
// making one.
#include <cstring>

#include "platform/core/text.h"
#include "platform/dos/private/dos_state.h"
#include "platform/host/host_paths.h"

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

NameFault WhyNoDosName(const std::string& path) {
  size_t at = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  while (at <= path.size()) {
    size_t end = path.find_first_of("\\/", at);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == "." || part == "..") continue;
    NameFault fault;
    fault.component = part;
    if (part.find(' ') != std::string::npos) {
      fault.kind = NameFault::Blank;
      return fault;
    }
    for (char c : part) {
      const auto code = static_cast<unsigned char>(c);
      if (code < ' ' || std::strchr("\"*+,:;<=>?[]|", c) != nullptr) {
        fault.kind = NameFault::Character;
        fault.character = c;
        return fault;
      }
    }
    const ComponentName dos = DosComponent(part);
    if (dos.kind == ComponentName::Invalid) {
      fault.kind = NameFault::Dots;  // the characters pass: a second dot, or none before it
      return fault;
    }
    if (dos.kind == ComponentName::Device) {
      fault.kind = NameFault::Device;
      return fault;
    }
    if (!host::CanHold(host::HostSpelling(text::AsciiUpper(dos.name)))) {
      fault.kind = NameFault::HostKeeps;
      return fault;
    }
    if (const std::optional<unsigned char> byte = UnreachableByte(text::AsciiUpper(dos.name))) {
      fault.kind = NameFault::Unreachable;
      fault.character = static_cast<char>(*byte);
      return fault;
    }
  }
  return {};
}

}  // namespace platform::dos
