// What a run-time error means, in words a user of the file manager knows from DOS.
#include <string>

#include "platform/core/stop.h"

namespace platform {

// The words carry no full stop, because RunTimeError may put a name and a colon before them and
// advice in parentheses after them.
std::string ErrorWords(const Stop& stop) {
  const FailedCall& call = stop.call;
  switch (stop.error_number) {
    case 2:
      return "file not found";
    case 3:
      if (call.operation == "change directory") return "directory not found";
      if (call.operation == "make directory") return "its parent directory does not exist";
      return "path not found, a directory on the way is missing";
    case 4:
      return "too many open files";
    case 5:
      // Several causes can hold at once, so the order decides: a refusal or odd entry outranks the
      // flags, and the make-directory test precedes the plain directory test, or making an
      // existing directory would answer "it is a directory, not a file".
      if (!call.refusal.empty()) return call.refusal;
      if (!call.odd_entry.empty()) return call.odd_entry + " stands there, not a file";
      if (call.directory && call.operation == "make directory") return "it already exists";
      if (call.directory) return "it is a directory, not a file";
      if (call.read_only) return "the file is read-only";
      if (call.operation == "make directory")
        return "access denied, it exists or its parent is not writable";
      return "access denied";
    case 17:
      return "not the same drive";
    case 100:
      return "read error, the file is shorter than expected or the disk failed";
    case 101:
      // The flag is also false when no describer filled in the call, so the second wording leaves
      // a full disk possible.
      return call.disk_full ? "disk full" : "write error, or the disk is full";
    case 103:
      return "file not open";
    case 203:
      return "out of memory";
    default:
      return "DOS error " + std::to_string(stop.error_number);
  }
}

}  // namespace platform
