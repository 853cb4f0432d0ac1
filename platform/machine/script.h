// Input scripts: the mouse and the keyboard as a text file of commands.
//
//   move X Y | down [left|right|middle] | up | click X Y | idle N | key NAME | type TEXT
//   byte N | shot FILE | pause MS          (blank lines and lines starting with # ignored)
//
// Events are taken strictly in order, one at a time, and only when the program reads
// input (see mouse::Read and keyboard::ReadKey for the delivery rules).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace platform::script {

struct Event {
  enum class Kind { Move, Down, Up, Idle, Key, Shot, Pause };
  Kind kind = Kind::Idle;
  int x = 0, y = 0;       // Move
  uint16_t button = 1;    // Down: the button's bit
  uint8_t ascii = 0;      // Key: character code, 0 for an extended key
  uint8_t scan = 0;       // Key: scan code of an extended key
  std::string file;       // Shot
  unsigned pause_ms = 0;  // Pause
  int line = 0;           // line of the script it came from
};

// Parses a script. A line that is not a command ends the program (a Halt) before
// anything runs, with exit code 2 and "NAME:LINE: unknown script command: TEXT" (or what is
// wrong with its arguments). `click` becomes Move, Down, Up; `idle N` N Idle steps;
// `type TEXT` one Key for each character.
std::deque<Event> Parse(const std::string& text, const std::string& name);

// The script of this run (VIQ_SCRIPT, or one given by a test).
void Load(const std::string& text, const std::string& name);
// The longest line a script file may hold, its line end not counted.
inline constexpr size_t kLongestScriptLine = 64 * 1024;
// Reads the script file; a line longer than kLongestScriptLine ends the program (exit
// code 2, "NAME:LINE: line longer than 65536 bytes") as soon as it is read that far.
void LoadFile(const std::string& path);
bool Active();        // a script drives the input
bool Empty();         // no event left
const Event& Peek();  // the next event; needs !Empty()
Event Take();
// No script: the script's reset, part of platform::Reset (platform/program/platform.h).
void Reset();
void Clear();  // the same, between the cases of a test

// At any input read: carries out the `shot` and `pause` events that stand next, then,
// when the script has no event left, ends the program with exit code 120 and
// "script ended while waiting for input".
void BeforeRead();

}  // namespace platform::script
