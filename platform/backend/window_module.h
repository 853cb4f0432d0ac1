// The sdl backend as a module of its own (viq-window.so), which the configuration
// program opens only when a window is asked for, so that a headless run never loads the
// window library. The module's one entry point makes the backend; the program deletes
// it through the backend's virtual destructor.
#pragma once

#include <memory>

#include "platform/backend/backend.h"

namespace platform::backend {

// The file name of the module and the name of its entry point.
inline constexpr char kWindowModuleFile[] = "viq-window.so";
inline constexpr char kWindowModuleEntry[] = "viq_window_backend";
using WindowModuleEntry = Backend* (*)();

// In sdl.cpp: the sdl backend itself, however it reaches the program.
std::unique_ptr<Backend> MakeSdlWindow();

}  // namespace platform::backend
