// Everything the platform services hold between calls, in one object, so that a
// program's start and each test set the whole platform back with one call: Reset.
//
// Sections: graphics | mouse | keyboard | speaker and clock | script | process | heap |
// the platform state and its reset.
//
// Only the services' own files look inside it; everyone else calls their functions. The
// DOS file services keep their state beside it (platform/dos/private/dos_state.h); Reset
// (platform/program/platform.h) resets that too. What a program wires up before its run (its
// advisor, its window backend, the DOS services' call describer) is kept by Reset.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/stop.h"
#include "platform/machine/graphics.h"
#include "platform/machine/mouse.h"
#include "platform/machine/script.h"
#include "platform/program/platform.h"

namespace platform {

// --- Graphics ---

namespace graphics {

struct GraphicsState {
  std::array<uint8_t, kWidth * kHeight> frame{};
  uint64_t generation = 1;  // goes up at every change, across resets too
  uint8_t colour = 15;
  uint8_t fill_colour = 15;
  Horizontal horizontal = Horizontal::Left;
  Vertical vertical = Vertical::Top;
  Font font = Font::Default8x8;
  int size = 1;
  int mult_x = 1, div_x = 1, mult_y = 1, div_y = 1;
  std::array<uint8_t, 16> palette{};  // set by graphics::Reset
  std::array<Rgb, 256> dac{};         // set by graphics::Reset
  bool screen_open = false;
};

}  // namespace graphics

// --- Mouse ---

namespace mouse {

struct MouseDriver {
  int counter = -1;  // after the driver's reset the pointer is hidden
  State state;
};

}  // namespace mouse

// --- Keyboard ---

namespace keyboard {

struct KeyboardState {
  std::deque<uint8_t> buffer;  // extended keys stand as 0 and their scan code
  uint8_t shift_flags = 0;
};

}  // namespace keyboard

// --- Speaker and clock ---

namespace speaker {

struct CloseTrace {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct SpeakerState {
  uint64_t elapsed_ms = 0;
  std::unique_ptr<std::FILE, CloseTrace> trace;  // VIQ_TRACE, opened by speaker::Reset
};

}  // namespace speaker

// --- Script ---

namespace script {

struct ScriptState {
  bool active = false;
  std::deque<Event> events;
};

}  // namespace script

// --- Process ---

namespace process {

struct ProcessState {
  std::vector<std::string> arguments;
  std::vector<std::string> options;
  std::string program_name;
};

}  // namespace process

// --- Heap ---

namespace heap {

struct HeapState {
  unsigned fail_countdown = 0;  // 0: no failure planned
};

}  // namespace heap

// --- The platform state and its reset ---

// What a program sets up before its run; Reset keeps it.
struct Wiring {
  CallDescriber describer = nullptr;  // the DOS services' (platform/core/stop.h)
  Advisor advisor = nullptr;          // the program's (platform/core/stop.h)
  backend::BackendMaker window_backend = nullptr;
};

struct PlatformState {
  graphics::GraphicsState graphics;
  mouse::MouseDriver mouse;
  keyboard::KeyboardState keyboard;
  speaker::SpeakerState speaker;
  script::ScriptState script;
  process::ProcessState process;
  heap::HeapState heap;
  std::unique_ptr<backend::Backend> backend = backend::MakeHeadless();
  Wiring wiring;
};

extern PlatformState platform_state;  // set back by Reset (platform/program/platform.h)

}  // namespace platform
