// The program's process: command line, environment, the parent's memory image, and the
// start and end of a program run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::process {

// The program's arguments (without the program name and without its options: the
// arguments that begin with '-', which platform/program/command_line.h has already checked).
const std::vector<std::string>& Arguments();
std::string ParamStr(int index);  // 1-based; "" when there is no such argument
// Whether the option (e.g. "--desktop") stood on the command line.
bool HasOption(const std::string& option);
std::optional<std::string> GetEnv(const std::string& name);
// The name the program was started by (the last part of its path: "VIQCFG", "install",
// "viq-install"), for the lines it writes for people.
const std::string& ProgramName();
// One line for people on standard error: the program's name, ": " and `text`. Where
// nobody reads standard error (the windowed program started from the desktop), `text` is
// shown in a message box of the host as well.
void WriteHint(const std::string& text);
// One line for people on standard error, as WriteHint, but never in a message box: a
// note on what the program does (which installation it opened), not a failure.
void WriteNote(const std::string& text);
// Whether nobody reads this program's standard error (a windowed program started from
// the desktop): its failure is then shown where the user looks.
bool StandardErrorIsLost();

// The parent's memory segment (VIQ_PARENT_IMAGE): its bytes (nothing where there is
// none to look at), and byte stores into it. A store outside the 64 KiB segment is refused.
std::optional<std::vector<uint8_t>> ReadParentImage();
bool WriteParentByte(uint16_t offset, uint8_t value);

// Which kind of program runs: the configuration program has a screen (backend,
// screenshot at its end); the installer has the console only.
enum class Kind { Graphics, Console };

// Refuses a VIQ_ variable the program cannot use (platform/program/environment_settings.h:
// its line for people and exit code 2, before anything else). Else sets up the platform
// for a run with `argc`/`argv` (platform::Reset, then the command line), runs `body`, maps a
// platform::Halt (a normal end) or a platform::Stop (the run-time error) onto its report and exit
// code, writes VIQ_SCREENSHOT (graphics programs) however the program ends, and returns the exit
// code. A run-time error's report is followed by its line for people ("NAME: " and the stop's
// explanation). The console program gets the terminal back as it found it however it ends, also by
// Ctrl-C, SIGTERM or SIGHUP. Ends with Finish(the exit code).
int RunProgram(int argc, char** argv, Kind kind, const std::function<void()>& body);

// The program's last step, however its exit code leaves it (returned from `main` or given
// to std::exit): after a failure (`exit_code` not 0), where the host closes the console
// with the program (a console program started from the Windows desktop), waits for a key,
// so that the failure's report can be read. Gives `exit_code`.
int Finish(int exit_code);

// No command line, no program name. Part of platform::Reset (platform/program/platform.h).
void Reset();

}  // namespace platform::process
