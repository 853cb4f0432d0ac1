#include "install/installation_flow.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "install/archiver_detection.h"
#include "install/default_viewer.h"
#include "install/distribution_copy.h"
#include "install/installer_state.h"
#include "install/list_backups.h"
#include "install/slot_writes.h"
#include "install/target_directory.h"
#include "platform/core/stop.h"
#include "platform/dos/dos.h"
#include "platform/machine/console.h"
#include "platform/program/process.h"
#include "product/archiver_pair.h"
#include "product/list_lock.h"
#include "product/patch_points.h"

namespace install {

namespace {

namespace console = platform::console;
namespace dos = platform::dos;

constexpr size_t kLongestPath = 35;  // the typed line (target_directory.cpp: the expanded one)
constexpr int64_t kNeededFreeBytes = 225000;
constexpr uint8_t kWhite = 15;
constexpr uint8_t kBlue = 1;

constexpr const char* kWelcomePage[] = {
    "",
    "   Welcome to the INSTALL program of VIQ version 3.01",
    "",
    "   VIQ only works with VGA and a mouse. If you don't have both abort",
    "   the installation now",
    "",
    "   Please enter the drive and directory you wish to install VIQ to.",
    "   e.g. C:\\UTILS",
    "   Press <ENTER> to abort installation",
    "",
    "   THE PATHNAME CAN BE MAXIMALLY 35 CHARACTERS LONG !!!",
    "",
};

bool SlotWritten(const std::string& name) {
  return std::find(State.SlotsWritten.begin(), State.SlotsWritten.end(), name) !=
         State.SlotsWritten.end();
}

std::string WithBackslash(std::string path) {
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

// The refusal of a typed answer, or nothing when it is acceptable. A pair "&&" in the
// install-directory slot would be taken for the delay marker by the configuration
// program's search, so such a path is refused like a too long one. A letter DOS has no
// form of would make a name that is not the typed one.
std::vector<std::string> AnswerRefusal(const console::Answer& answer) {
  if (answer.not_text) {
    return {"   Path is no text in the terminal's character set, <PRESS ENTER>"};
  }
  if (!answer.foreign.empty()) {
    return {"   Path may not contain " + answer.foreign +
            ", DOS has no such letter, <PRESS ENTER>"};
  }
  const std::string& line = answer.text;
  if (line.size() > kLongestPath) return {"   Path too long, <PRESS ENTER>"};
  if (line.find("&&") != std::string::npos) return {"   Path may not contain &&, <PRESS ENTER>"};
  // A control code is no character of a DOS name, and a NUL would end the name early.
  if (HasControlCharacter(line))
    return {"   Path may not contain control characters, <PRESS ENTER>"};
  if (line.empty()) return {};
  return TargetRefusal(TargetOfAnswer(line));
}

// The welcome page, shown again after each refused path; gives the accepted line. The
// input ending before a line is answered ends the run: nothing has been installed.
std::string WelcomePage() {
  while (true) {
    console::ClearScreen();
    for (const char* line : kWelcomePage) console::WriteLine(line);
    console::Write("   Path : ");
    const console::Answer answer = console::ReadAnswer();
    if (answer.ended) {
      throw platform::Halt{1, platform::process::ProgramName() +
                                  ": the input ended before the installation directory was "
                                  "given; nothing was installed"};
    }
    const std::vector<std::string> refusal = AnswerRefusal(answer);
    if (refusal.empty()) return Cut255(answer.text);
    for (size_t i = 0; i + 1 < refusal.size(); ++i) console::WriteLine(refusal[i]);
    console::Write(refusal.back());
    console::Bell();
    console::WriteLine();
    console::ReadLine();
  }
}

std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) {
    joined += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  }
  return joined;
}

// Before anything is asked: the folder install started in must hold the distribution's
// seven files, or every answer would be given for nothing. Exit code 2, as for a start
// the program cannot work with.
void CheckDistribution() {
  std::vector<std::string> missing;
  for (const char* name : kCopyList) {
    if (!dos::FileExists(name)) missing.emplace_back(name);
  }
  if (missing.empty()) return;
  const std::string folder = dos::FolderForPeople(WithBackslash(dos::CurrentDirectory()));
  const std::string start = "start install in the folder that holds the distribution's files (" +
                            Joined({kCopyList.begin(), kCopyList.end()}) + "; see " +
                            platform::process::ProgramName() + " --help)";
  if (missing.size() == kCopyList.size()) {
    throw platform::Halt{2, platform::process::ProgramName() + ": " + folder +
                                " holds no distribution of the file manager: " + start};
  }
  throw platform::Halt{2, platform::process::ProgramName() + ": the distribution in " + folder +
                              " lacks " + Joined(missing) + "; nothing was installed: " + start};
}

// Reads DistributionStamp. A VIQ.COM too short to hold its loader path slot would be
// lengthened by the slot write into a program that is no longer the file manager's, so
// the installation stops before anything is copied or made.
void ReadDistributionStamp() {
  dos::File com = dos::Open("VIQ.COM", dos::Access::ReadWrite);
  State.DistributionStamp = dos::GetFileTime(com);
  const uint32_t size = dos::FileSize(com);
  dos::Close(com);
  constexpr uint32_t kSlotEnd = product::kLoaderPathOffset + product::kLoaderPathSize;
  if (size < kSlotEnd) {
    throw platform::Halt{1, "VIQ.COM is damaged: " + std::to_string(size) +
                                " bytes, too short to hold the loader path (" +
                                std::to_string(kSlotEnd) + " bytes); nothing was installed"};
  }
}

// The target's drive number, from its first character (A is 1); a character that names
// no drive gives a number whose free space is unknown.
int TargetDrive() {
  int number = static_cast<uint8_t>(State.TargetDir[0] - 64);
  return number <= 26 ? number : -1;
}

void CheckFreeSpace() {
  if (dos::FreeSpace(TargetDrive()) >= kNeededFreeBytes) return;
  console::ClearScreen();
  console::WriteLine();
  console::Write("   Not enough disk space on target drive.");
  console::Bell();
  console::WriteLine();
  console::WriteLine("   You need at least 225 Kb free disk space.");
  throw platform::Halt{1, platform::process::ProgramName() + ": " + WhyNoSpace()};
}

void EnterTargetDirectory() {
  const std::string bare = BarePath();
  if (dos::Try([&] { dos::ChangeDirectory(bare); }) == 0) return;
  const int error = dos::Try([&] { dos::MakeDirectory(bare); });
  if (error == 0) return;
  console::Write("   An error occurred while creating " + ShownName(bare));
  console::Bell();
  console::WriteLine();
  throw platform::Halt{1, platform::process::ProgramName() + ": " + WhyNoDirectory(error)};
}

// An earlier installation whose extension table and archiver list are out of step is said
// before anything is written: a list this run keeps stays with its table.
void TellEarlierPairOutOfStep() {
  const std::vector<std::string> findings = product::FindArchiverPairFindings(State.TargetDir);
  if (!findings.empty()) {
    platform::process::WriteHint(product::ArchiverPairWords(State.TargetDir, findings));
  }
}

void DefaultsDialogue() {
  ArchiveDirectoryPage();
  DefaultViewerPage();
  WriteDefaults();
}

// Restores the start-up colours and leaves the start hint; the failures reported during
// the run are repeated above it, since the pages after them have cleared the screen.
// Below the page, on standard error: a cancel says that nothing was installed, and a
// second installation names the lists of the earlier one that it kept.
void EndInstallation(bool cancelled) {
  console::RestoreStartupColours();
  console::ClearScreen();
  console::WriteLine();
  if (!State.Failures.empty()) {
    for (const std::string& failure : State.Failures) console::WriteLine(failure);
    console::WriteLine();
  }
  console::WriteLine("  Type VIQ <ENTER> at the prompt to start VIQ");
  if (cancelled)
    platform::process::WriteHint("the installation was cancelled; nothing was installed");
  TellKeptLists();
  if (!cancelled) {
    platform::process::WriteHint("the file manager is installed in " +
                                 dos::FolderForPeople(State.TargetDir) +
                                 (State.Failures.empty() ? "" : ", with the errors shown above"));
  }
  if (!State.Failures.empty()) throw platform::Halt{1};
}

}  // namespace

std::string BarePath() {
  std::string bare = State.TargetDir.substr(0, State.TargetDir.size() - 1);
  if (bare.size() == 2 && bare[1] == ':') return State.TargetDir;
  return bare;
}

namespace {

// The failures reported on the way, once more before a run-time error ends the run: the
// pages after them have cleared the screen, and the report is the last thing the user sees.
void RepeatFailures() {
  if (State.Failures.empty()) return;
  console::WriteLine();
  for (const std::string& failure : State.Failures) console::WriteLine(failure);
}

void Run() {
  CheckDistribution();
  State.SourceDir = Cut255(dos::CurrentDirectory());
  State.MarkerPosition = product::FindMarkerPosition("VIQ.PRG");
  console::SetTextColour(kWhite);
  console::SetTextBackground(kBlue);

  const std::string line = WelcomePage();
  if (!line.empty()) {
    ReadDistributionStamp();
    State.SourceDir = Cut255(WithBackslash(State.SourceDir));
    // Expanded once, as DOS expands it: every step below uses the full path, also after
    // the current directory has changed into it.
    State.TargetDir = TargetOfAnswer(line);
    // The distribution's own folder under another name (a bind mount, a link) is the
    // distribution's own folder: nothing is copied onto itself.
    const bool elsewhere =
        State.TargetDir != State.SourceDir && !dos::SameFile(State.TargetDir, State.SourceDir);
    if (elsewhere) CheckFreeSpace();
    EnterTargetDirectory();
    // One writer at a time, from here to the end of the run: a VIQCFG changing a list of
    // this installation meanwhile makes install stop before it has written anything, and a
    // VIQCFG started during the installation stops before it changes a list.
    std::optional<product::ListLock> lock;
    lock.emplace(State.TargetDir, State.TargetDir);
    CompletePendingArchiverChange();  // before anything else is written there
    TellEarlierPairOutOfStep();
    if (elsewhere) {
      console::WriteLine();
      CopyDistribution();
      // From here on the target is the current directory, also when the installer ends.
      dos::Try([&] { dos::ChangeDirectory(BarePath()); });
    }
    // A copied program file got its slot before it replaced the old one; the others (the
    // distribution's own folder, a copy that failed) get it in place.
    if (!SlotWritten("VIQ.PRG")) WriteInstallDirectorySlot();
    if (!SlotWritten("VIQ.COM")) WriteLoaderPathSlot();
    DefaultsDialogue();
  }
  EndInstallation(line.empty());
}

}  // namespace

void Main() {
  ResetState();
  // One installation is one operation for the names: each directory is read once.
  const dos::KeptNames names;
  try {
    Run();
  } catch (const platform::Stop&) {
    RepeatFailures();
    throw;
  }
}

}  // namespace install
