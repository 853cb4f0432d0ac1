// The two ways a program of this system ends before its own last line, each a type of
// its own so that a reader of a catch knows which one it holds:
//
// - Stop, the run-time error: a failing file operation that nobody ignores ends the
//   program at once with the run-time error report ("Runtime error N at SSSS:OOOO."),
//   and the exit code is the error number.
// - Halt, a normal end that comes from outside the program's own logic or from its own
//   decision to end: the window closed by the user, a script that ended or was refused,
//   the installer's own end, damaged patch markers, a start-up refusal. Its exit code
//   and line are the ender's.
//
// Procedures never catch either; each program's main does, through
// platform::process::RunProgram.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>
#include <utility>

namespace platform {

// The DOS call a run-time error came from, with what the DOS file services know about
// its name at that moment; empty where the error came from no DOS call.
struct FailedCall {
  std::string operation;  // in words: "open", "create", "read", "write", "rename", ...
  std::string name;       // the DOS name, absolute ("C:\VIQ\VIQ.COM"); may be empty
  // The name as the user knows it, in UTF-8 (the DOS name's code page 437 letters as
  // text; a name on a drive made up for a host folder as that folder was named); "" to
  // show `name` itself.
  std::string shown_name;
  bool read_only = false;  // the name is an existing read-only file
  bool directory = false;  // the name is an existing directory
  bool disk_full = false;  // the name's drive has no free byte left
  // Why DOS refuses a name it could spell, in words (two host entries that are one DOS
  // name, a new name the DOS emulator would not show as made); "" for none.
  std::string refusal;
  // What stands at the name when it is no file (a FIFO, a device, a link where none may
  // be), in words ("a FIFO (named pipe)"); "" for none.
  std::string odd_entry;
};

// The run-time error stop. The program's exit code is `error_number`.
struct Stop {
  uint16_t error_number = 0;  // the DOS or run-time error number; the exit code
  std::string line;           // "Runtime error N at SSSS:OOOO.", written to standard error
  // For people: what failed, on which DOS name, and what to do, in words; written on
  // standard error after `line` when not empty. `line` stays exactly as it is.
  // Filled in when a run-time error is raised (see SetAdvisor); without the program's
  // name, which RunProgram puts in front when it writes the line.
  std::string explanation;
  FailedCall call;  // the DOS call of a run-time error, when one failed
};

// The report line of run-time error `number` at the program place `where`:
// "Runtime error N at SSSS:OOOO." SSSS:OOOO is derived from the source place, so it is
// stable for one build and tells two failing places apart.
std::string RunTimeErrorLine(uint16_t number, const std::source_location& where);

// The stop of run-time error `number` at `where`, its words for people filled in: the
// failing DOS call (from the describer), what failed in words, and the program's advice
// in parentheses ("C:\VIQ\VIQ.COM: file not found (is C:\VIQ\ ...?)").
Stop RunTimeError(uint16_t number, const std::source_location& where);

// The DOS file services describe the call they are making; the program gives the advice
// for people (what to do), knowing what its files are for. Either may be unset. The
// advisor gives the text of the parentheses, or "" for none; it must not stop.
using CallDescriber = FailedCall (*)();
using Advisor = std::string (*)(const Stop& stop);
void SetCallDescriber(CallDescriber describer);
void SetAdvisor(Advisor advisor);
// Where the program knows a failure better than its call tells it (a program's directory
// argument that names no directory, whose files' names would run into it), it words the
// whole explanation: the text in place of the name, the words and the advice; "" leaves
// them. It must not stop.
using Explainer = std::string (*)(const Stop& stop);
void SetExplainer(Explainer explainer);

// What failed, in words, from the error number and the call: "file not found",
// "the file is read-only", "disk full", ...
std::string ErrorWords(const Stop& stop);

// Ends the program with the run-time error report and exit code `number`.
[[noreturn]] void RunError(uint16_t number,
                           const std::source_location& where = std::source_location::current());

// A normal end: `throw Halt{exit_code, line}` ends the program with `line` on standard
// error (if not empty) and `exit_code` (0 for the window closed or the installer's own end).
// A Halt made and not thrown ends nothing, hence nodiscard.
struct Halt {
  [[nodiscard]] explicit Halt(int exit_code, std::string line = "")
      : exit_code(exit_code), line(std::move(line)) {}
  int exit_code = 0;
  std::string line;  // written to standard error when not empty
};

}  // namespace platform
