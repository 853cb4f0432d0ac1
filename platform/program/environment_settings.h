// The VIQ_ environment variables the programs read, each with the values it takes,
// checked once as a program starts, before any part of the platform reads them. A value
// a program cannot use is refused there with its name, the value and the values it
// takes, and the program ends with exit code 2 as for a wrong command line, instead of
// taking the value for the default (VIQ_VIDEO=headles opened a window) or failing late
// (a trace that was never made, a headless run without its script). The readers
// (the backend, the script, the DOS services, ...) still read the variables where they
// need them; this check only refuses early.
#pragma once

#include <string>

namespace platform::environment_settings {

// Who reads a variable: each program starts its check as what it is.
enum Reader : unsigned {
  kScreenProgram = 1u << 0,   // a program with a screen (process::Kind::Graphics): VIQCFG
  kConsoleProgram = 1u << 1,  // a program on the console (process::Kind::Console): install
  kDosTool = 1u << 2,         // a tool over the DOS file services alone: viq-loader
};

// Why the first variable that `reader` reads cannot be used, for people: the name, the
// value and the values it takes ("VIQ_VIDEO is \"xyz\"; it takes sdl (a window) or
// headless (no window)"); "" when every one can be used. Variables the table does not
// hold are left alone, whatever their prefix.
std::string Refusal(Reader reader);

}  // namespace platform::environment_settings
