// The sdl backend as a module of its own (viq-window.so), which the configuration
// program opens only when a window is asked for, so that a headless run never loads the
// window library. The module takes nothing from the program: it links SDL alone, and all
// that crosses between them is backend.h. The loader first asks the module what it is (the
// version entry) and takes it only when it was built as this program was; then the
// module's entry point makes the backend, which the program deletes through the backend's
// virtual destructor.
#pragma once

#include <string>

#include "platform/backend/backend.h"
#include "platform/core/version.h"

namespace platform::backend {

// The file name of the module and the names of its two entry points.
inline constexpr char kWindowModuleFile[] = "viq-window.so";
inline constexpr char kWindowModuleVersionEntry[] = "viq_window_version";
inline constexpr char kWindowModuleEntry[] = "viq_window_backend";
// The version entry: what the module was built as, in words (WindowModuleVersion).
using WindowModuleVersionEntry = const char* (*)();
using WindowModuleEntry = Backend* (*)(const WindowOptions* options);

// The sizes of what crosses between the program and the module, in the words of the
// version: a change of backend.h that left kInterfaceRevision as it was still shows here
// (a member added to Picture, a compiler that lays WindowOptions out otherwise).
inline std::string WindowInterfaceSizes() {
  return "Picture " + std::to_string(sizeof(Picture)) + ", Pointer " +
         std::to_string(sizeof(Pointer)) + ", KeyPress " + std::to_string(sizeof(KeyPress)) +
         ", WindowOptions " + std::to_string(sizeof(WindowOptions)) + " bytes";
}

// What a module built from these sources says it is: the project's version, the revision
// of backend.h and the sizes of its structures, "1.0.0, window interface 3 (Picture 72,
// Pointer 6, KeyPress 4, WindowOptions 80 bytes)". A module is taken only when its words
// are these, byte for byte.
inline std::string WindowModuleVersion() {
  return std::string(kVersion) + ", window interface " + std::to_string(kInterfaceRevision) + " (" +
         WindowInterfaceSizes() + ")";
}

}  // namespace platform::backend
