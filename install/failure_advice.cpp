/*
 * Turns a stop's error number, with the name and flags of the failed call, into one phrase of
 * advice. Where the file lies is settled first, since the same number needs other words for a
 * distribution file than for one in the target. That answer rests on State.SourceDir and
 * State.TargetDir as they stand at the time of the call, so it depends on how far the installation
 * has come.
 */
#include "install/failure_advice.h"

#include "install/installer_state.h"
#include "platform/dos/dos.h"
#include "platform/program/process.h"

namespace install {

namespace {

std::string WithBackslash(std::string dir) {
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

// Whether the failing name lies in the distribution's directory (where install was
// started), as against the target.
bool InDistribution(const std::string& name) {
  const std::string source = WithBackslash(platform::dos::ExpandPath(State.SourceDir));
  // Only files directly in the directory count: C:\DIST\VIQ.PRG does, C:\DIST\SUB\VIQ.PRG does
  // not.
  const bool in_source =
      name.starts_with(source) && name.find('\\', source.size()) == std::string::npos;
  // An empty TargetDir means no path has been accepted yet. Once the target is the source
  // directory itself, its files count as the target's.
  return in_source && (State.TargetDir.empty() ||
                       WithBackslash(platform::dos::ExpandPath(State.TargetDir)) != source);
}

}  // namespace

std::string FailureAdvice(const platform::Stop& stop) {
  const std::string& program = platform::process::ProgramName();
  const std::string help = "see " + program + " --help";
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
  // kept.
  const std::string file = stop.call.name.substr(stop.call.name.find_last_of("\\/:") + 1);
  const std::string drive = stop.call.name.size() >= 2 ? stop.call.name.substr(0, 2) : "the drive";
  const bool source = InDistribution(stop.call.name);
  switch (stop.error_number) {
    case 2:
    case 3:
      if (source) {
        return "start " + program +
               " in the directory of the distribution's files, VIQ.COM, "
               "VIQ.PRG and the others; " +
               help;
      }
      return "its copy was not made (see the lines above); run " + program + " again";
    case 4:
      return "close other programs, or raise the host's limit of open files";
    case 5:
      // The tests run from the most specific cause to the general one; the source test must
      // precede the plain read-only one, which would otherwise answer for both.
      if (!stop.call.odd_entry.empty()) {
        return "it is no file of the file manager's; remove it and run " + program + " again";
      }
      if (source && stop.call.read_only) {
        return program + " opens the distribution's " + file +
               " for reading and writing, as "
               "an installation into the distribution's own directory writes into it; make the "
               "distribution's files writable (" +
               platform::dos::MakeWritableWords(stop.call.name) +
               ", and the same for the others), or copy them to a writable directory and run " +
               program + " there";
      }
      if (stop.call.read_only) {
        return program + " writes the installation's settings into it; make it writable and run " +
               program + " again";
      }
      if (stop.call.directory) return "a directory stands where " + program + " writes a file";
      return program + " must be allowed to write there; " + help;
    case 100:
      if (source && (file == "VIQ.PRG" || file == "VIQ.COM")) {
        return "it is shorter than the file manager's; is this the distribution's directory?";
      }
      return "check the disk and run " + program + " again";
    case 101:
      return "free some space on drive " + drive + " and run " + program + " again";
    case 103:
      if (file == "VIQ.PRG") {
        return "it could not be opened for writing, see the line error1 above; check that it "
               "was copied and is writable, then run " +
               program + " again";
      }
      return program + " used a file that was not open; please report this";
    case 203:
      return "close other programs to free memory and run " + program + " again";
    default:
      return help;
  }
}

}  // namespace install
