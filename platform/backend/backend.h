// A backend shows the frame and brings host input and sound; the platform services
// above it (graphics, mouse, keyboard, speaker) never see the host.
//
// headless: no window, virtual time, input from the script only.
// sdl: a real window of 640 x 480 scaled by a whole factor, host mouse and keys, the
//      beep through the audio device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/machine/mouse.h"

namespace platform::backend {

class Backend {
 public:
  virtual ~Backend() = default;

  // Start-up, in this order (the configuration program's three refusals).
  virtual bool Register() = 0;           // false: cannot be initialised
  virtual bool DisplayIsVga() = 0;       // false: no display able to show 640 x 480
  virtual std::string OpenScreen() = 0;  // "" on success, else the backend's error text
  // After a failed Register: why, in words for people, when it is not the usual reason
  // (no display to open a window on); "" for that one.
  virtual std::string RegisterProblem() { return ""; }

  // Called at every input read: show the frame when it changed (at most once per
  // display frame) and take host events (keys go to keyboard::Type unless a script
  // runs; a closed window ends the program with exit code 0). With `wait` the call may
  // block for a few milliseconds waiting for host events, so that a polling loop costs
  // almost no CPU.
  virtual void Pump(bool wait) = 0;
  // The host pointer in screen pixels of the 640 x 480 picture.
  virtual mouse::State HostMouse() = 0;

  virtual void Sound(unsigned tone_hz) = 0;
  virtual void NoSound() = 0;
  virtual void Sleep(unsigned delay_ms) = 0;  // real time; headless does nothing
};

// The backend of this run (headless until another is selected).
Backend& Current();
void Select(std::unique_ptr<Backend> backend);

// A program with a window (VIQCFG) registers its window backend before it runs; the
// others never load one. `make` gives nullptr where no window backend was built.
using BackendMaker = std::unique_ptr<Backend> (*)();
void RegisterWindowBackend(BackendMaker make);
// VIQ_VIDEO: "sdl" (the default where a window backend is registered and built) or
// "headless".
std::unique_ptr<Backend> FromEnvironment();

std::unique_ptr<Backend> MakeHeadless();
bool IsHeadless(const Backend& backend);
// In the viq_window library: the sdl backend, from its module (viq-window.so, opened
// at this call) or linked in; nullptr where it was not built.
std::unique_ptr<Backend> MakeSdl();

}  // namespace platform::backend
