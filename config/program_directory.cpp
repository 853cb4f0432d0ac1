#include "config/program_directory.h"

#include "config/installation_search.h"
#include "config/program_state.h"
#include "platform/core/text.h"
#include "platform/dos/dos.h"
#include "platform/program/process.h"

namespace config {

namespace {

namespace dos = platform::dos;

constexpr size_t kTextCapacity = 255;

bool EndsInSeparator(const std::string& dir) {
  return !dir.empty() && (dir.back() == '\\' || dir.back() == '/' || dir.back() == ':');
}

// Says which installation was opened and why, and names the others found.
void SayWhichInstallation(const InstallationSearch& search) {
  const Candidate& opened = search.found.front();
  const size_t count = search.found.size();
  std::string why = "no directory was given, and ";
  if (opened.source == kCurrentDirectorySource) {
    why += "the current directory is an installation";
    if (count > 1) why += " (the first of " + std::to_string(count) + " found)";
  } else if (count == 1) {
    why += "it is the installation on " + opened.source;
  } else {
    why += "it is the first of " + std::to_string(count) +
           " installations found (the current directory first, then the drives in letter "
           "order, each from its root two folders down)";
  }
  if (!search.current_distribution.empty()) {
    why += "; the current directory " + dos::NameForPeople(search.current_distribution) +
           " holds a distribution, not an installation";
  }
  platform::process::WriteNote("opened " + dos::FolderForPeople(opened.dir) + ": " + why);
  const std::string& name = platform::process::ProgramName();
  for (size_t i = 1; i < search.found.size(); ++i) {
    const std::string other = dos::NameForPeople(search.found[i].dir);
    platform::process::WriteNote(
        "also an installation: " + dos::FolderForPeople(search.found[i].dir) +
        " (to open it: " + name + " '" + other + "')");
  }
}

}  // namespace

void ChooseProgramDir() {
  const std::string typed = platform::process::ParamStr(1);
  program.TypedDirectory = typed;
  program.ProgramDir = dos::DirectoryArgument(typed).substr(0, kTextCapacity);
  if (!program.ProgramDir.empty()) return;
  // Started with no directory (a desktop menu, a double-click, a shell somewhere): an
  // installation on the user's DOS drives, never a distribution.
  const InstallationSearch search = FindInstallation();
  program.SearchedDrives = search.searched;
  if (!search.found.empty()) {
    program.ProgramDir = search.found.front().dir.substr(0, kTextCapacity);
    SayWhichInstallation(search);
    return;
  }
  if (!search.current_distribution.empty()) {
    throw platform::Halt{2, dos::NameForPeople(search.current_distribution) +
                                " holds a distribution, not an installation: run install here "
                                "first, or name the installation"};
  }
}

std::string WindowTitle() {
  const std::string& dir =
      program.ProgramDir.empty() ? dos::CurrentDirectory() : program.ProgramDir;
  return platform::process::ProgramName() + " - " + dos::FolderForPeople(dir);
}

std::string ExplainDirectoryArgument(const platform::Stop& stop) {
  const std::string& typed = program.TypedDirectory;
  // A name that ends in a separator is a directory that is not there: the call's words
  // say so without running names together; but one with a letter DOS has no form of
  // never reached DOS as typed.
  const bool dos_can_spell = platform::text::CodePage437FromUtf8(typed).has_value();
  if (typed.empty() || stop.call.name.empty() ||
      (EndsInSeparator(program.ProgramDir) && dos_can_spell)) {
    return "";
  }
  if (stop.error_number != 2 && stop.error_number != 3) return "";
  const std::string& name = platform::process::ProgramName();
  return "there is no directory " + typed + "; start " + name +
         " with the file manager's directory, e.g. " + name + " C:\\VIQ\\ (see " + name +
         " --help)";
}

}  // namespace config
