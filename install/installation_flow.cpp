#include "install/installation_flow.h"

#include <algorithm>
#include <cstdint>

#include "install/archiver_detection.h"
#include "install/default_viewer.h"
#include "install/distribution_copy.h"
#include "install/installer_state.h"
#include "install/slot_writes.h"
#include "platform/core/stop.h"
#include "platform/core/text.h"
#include "platform/dos/dos.h"
#include "platform/machine/console.h"
#include "product/patch_points.h"

namespace install {

namespace {

namespace console = platform::console;
namespace dos = platform::dos;

constexpr size_t kLongestPath = 35;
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

// The refusal of a typed path, or nothing when it is acceptable. A pair "&&" in the
// install-directory slot would be taken for the delay marker by the configuration
// program's search, so such a path is refused like a too long one.
const char* PathRefusal(const std::string& line) {
  if (line.size() > kLongestPath) return "   Path too long, <PRESS ENTER>";
  if (line.find("&&") != std::string::npos) return "   Path may not contain &&, <PRESS ENTER>";
  // A control code is no character of a DOS name, and a NUL would end the name early.
  if (HasControlCharacter(line)) return "   Path may not contain control characters, <PRESS ENTER>";
  return nullptr;
}

// The welcome page, shown again after each refused path; gives the accepted line.
std::string WelcomePage() {
  while (true) {
    console::ClearScreen();
    for (const char* line : kWelcomePage) console::WriteLine(line);
    console::Write("   Path : ");
    std::string line = Cut255(console::ReadLine());
    const char* refusal = PathRefusal(line);
    if (refusal == nullptr) return line;
    console::Write(refusal);
    console::Bell();
    console::WriteLine();
    console::ReadLine();
  }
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

// The target's drive number as DOS takes it from the first character (A is 1); a
// character that names no drive gives a number whose free space is unknown.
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
  throw platform::Halt{0};
}

void EnterTargetDirectory() {
  const std::string bare = BarePath();
  if (dos::Try([&] { dos::ChangeDirectory(bare); }) == 0) return;
  if (dos::Try([&] { dos::MakeDirectory(bare); }) == 0) return;
  console::Write("   An error occurred while creating " + bare);
  console::Bell();
  console::WriteLine();
  throw platform::Halt{0};
}

void DefaultsDialogue() {
  ArchiveDirectoryPage();
  DefaultViewerPage();
  WriteDefaults();
}

// Restores the start-up colours and leaves the start hint; the failures reported during
// the run are repeated above it, since the pages after them have cleared the screen.
void EndInstallation() {
  console::RestoreStartupColours();
  console::ClearScreen();
  console::WriteLine();
  if (!State.Failures.empty()) {
    for (const std::string& failure : State.Failures) console::WriteLine(failure);
    console::WriteLine();
  }
  console::WriteLine("  Type VIQ <ENTER> at the prompt to start VIQ");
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
  State.SourceDir = Cut255(dos::CurrentDirectory());
  State.MarkerPosition = product::FindMarkerPosition("VIQ.PRG");
  console::SetTextColour(kWhite);
  console::SetTextBackground(kBlue);

  const std::string line = WelcomePage();
  if (!line.empty()) {
    ReadDistributionStamp();
    State.SourceDir = Cut255(WithBackslash(State.SourceDir));
    State.TargetDir = platform::text::AsciiUpper(WithBackslash(line));
    // The distribution's own folder under another name (a bind mount, a link) is the
    // distribution's own folder: nothing is copied onto itself.
    const bool elsewhere =
        State.TargetDir != State.SourceDir && !dos::SameFile(State.TargetDir, State.SourceDir);
    if (elsewhere) CheckFreeSpace();
    EnterTargetDirectory();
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
  EndInstallation();
}

}  // namespace

void Main() {
  ResetState();
  try {
    Run();
  } catch (const platform::Stop&) {
    RepeatFailures();
    throw;
  }
}

}  // namespace install
