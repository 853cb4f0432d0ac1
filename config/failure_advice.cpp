#include "config/failure_advice.h"

#include "config/program_state.h"
#include "platform/dos/dos.h"
#include "platform/program/process.h"
#include "product/list_rewrite.h"

namespace config {

namespace {

std::string FileNameOf(const std::string& name) {
  return name.substr(name.find_last_of("\\/:") + 1);
}

bool EndsInSeparator(const std::string& dir) {
  return !dir.empty() && (dir.back() == '\\' || dir.back() == '/' || dir.back() == ':');
}

// Where a missing file of the file manager points to: no directory given, a name without
// a backslash that is no directory (an existing one gets its backslash at start-up, so
// ProgramDir + "VIQ.COM" is "C:\NONEVIQ.COM" only for a name that is not there), or a
// directory that is not the file manager's.
std::string DirectoryAdvice(const std::string& help) {
  const std::string& dir = program.ProgramDir;
  if (dir.empty()) {
    std::string drives;
    for (const std::string& drive : program.SearchedDrives) {
      drives += (drives.empty()                           ? ""
                 : drive == program.SearchedDrives.back() ? " and "
                                                          : ", ") +
                drive;
    }
    const std::string looked =
        drives.empty() ? platform::process::ProgramName() + " looked in the current one"
                       : platform::process::ProgramName() + " looked in the current one and on " +
                             drives + " (each from its root two folders down) for an installation";
    return "no directory was given, so " + looked +
           "; start it with the file manager's directory, e.g. " +
           platform::process::ProgramName() + " C:\\VIQ\\; " + help;
  }
  if (!EndsInSeparator(dir)) {
    // An existing directory gets its backslash at start-up, so this one is not there.
    return "there is no directory " + platform::dos::NameForPeople(dir) + "; start " +
           platform::process::ProgramName() + " with the file manager's directory, e.g. " +
           platform::process::ProgramName() + " C:\\VIQ\\; " + help;
  }
  // The directory as DOS names it, or a host folder given as the argument as it was typed
  // where no drive the user mapped holds it.
  std::string named = platform::dos::ExpandPath(dir);
  if (!EndsInSeparator(named)) named += '\\';
  return "is " + platform::dos::NameForPeople(named) + " the file manager's directory? " + help;
}

}  // namespace

std::string FailureAdvice(const platform::Stop& stop) {
  const std::string& command = platform::process::ProgramName();
  const std::string help = "see " + command + " --help";
  const std::string file = FileNameOf(stop.call.name);
  const std::string drive = stop.call.name.size() >= 2 ? stop.call.name.substr(0, 2) : "the drive";
  switch (stop.error_number) {
    case 2:
    case 3:
      return DirectoryAdvice(help);
    case 4:
      return "close other programs, or raise the host's limit of open files";
    case 5:
      if (stop.call.operation == "rename") {
        return "the new list is left in " + ProgramFile(product::kScratchName) + "; make " + file +
               " writable and try again; " + help;
      }
      if (!stop.call.odd_entry.empty()) {
        return "it is no file of the file manager's; remove it and start " + command + " again";
      }
      if (stop.call.directory) return "a directory stands where the file manager keeps a file";
      if (stop.call.read_only) {
        return command + " writes the settings and the lists into the file manager's files; make " +
               file + " writable (" + platform::dos::MakeWritableWords(stop.call.name) +
               ") and start " + command + " again";
      }
      return command + " must be allowed to write in " +
             platform::dos::NameForPeople(program.ProgramDir) + "; " + help;
    case 100:
      return file == "VIQ.COM" || file == "VIQ.PRG"
                 ? DirectoryAdvice(help)
                 : "check the disk and start " + command + " again";
    case 101:
      if (file == product::kScratchName) {
        return "free some space on drive " + drive + " and try again; the list itself is unchanged";
      }
      return "free some space on drive " + drive + " and try again";
    case 103:
      return command + " used a file that was not open; please report this";
    case 203:
      return "close other programs to free memory and start " + command + " again";
    default:
      return help;
  }
}

}  // namespace config
