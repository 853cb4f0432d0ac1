// The sdl backend from the window module, opened with the host's module loader when a
// window is first asked for. The module lies beside the program (build/bin) or, in a
// system-wide install, in the package's private library directory beside the program's
// bin directory (lib/x86_64-linux-gnu/viq-setup on Debian).
#include <dlfcn.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "platform/backend/window_module.h"
#include "platform/host/host_places.h"

namespace platform::backend {

namespace {

// The directory of the running program, with its final '/' ("./" where the host cannot
// say which file the program is).
std::string ProgramDirectory() {
  try {
    return host::OwnExecutable().parent_path().string() + "/";
  } catch (const std::exception&) {
    return "./";
  }
}

// The window backend of a program whose module is missing or cannot be loaded: it
// cannot be initialised, so the program refuses as for a window library that fails.
class Unloadable final : public Backend {
 public:
  explicit Unloadable(std::string problem) : problem_(std::move(problem)) {}
  bool Register() override { return false; }
  std::string RegisterProblem() override { return problem_; }
  bool DisplayIsVga() override { return false; }
  std::string OpenScreen(const Picture&) override { return "the window module is not loaded"; }
  Status Pump(const Picture&, InputSink&, bool) override { return Status::Open; }
  void Sound(unsigned) override {}
  void NoSound() override {}
  Status Sleep(const Picture&, unsigned) override { return Status::Open; }

 private:
  std::string problem_;
};

// Why the module at `place` cannot be taken, or "" when it was built as this program
// was: asked first, before anything else of the module runs.
std::string VersionProblem(void* module, const std::string& place) {
  const std::string wanted = WindowModuleVersion();
  auto version =
      reinterpret_cast<WindowModuleVersionEntry>(dlsym(module, kWindowModuleVersionEntry));
  if (version == nullptr) {
    return place + " names no version: it was not built with this VIQCFG (" + wanted + ")";
  }
  const std::string found = version();
  if (found == wanted) return "";
  return place + " is of another version (" + found + ") than this VIQCFG (" + wanted + ")";
}

}  // namespace

std::unique_ptr<Backend> LoadSdlModule(const WindowOptions& options) {
  const std::string program_dir = ProgramDirectory();
  const std::string installed_dir = program_dir + VIQ_WINDOW_MODULE_FROM_BIN;
  const std::string places[] = {program_dir + kWindowModuleFile, installed_dir + kWindowModuleFile};
  std::string error;
  for (const std::string& place : places) {
    if (access(place.c_str(), F_OK) != 0) continue;
    // Loaded for the rest of the process: SDL is never shut down before its end.
    void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      error = dlerror();
      break;
    }
    error = VersionProblem(module, place);
    if (!error.empty()) break;
    auto entry = reinterpret_cast<WindowModuleEntry>(dlsym(module, kWindowModuleEntry));
    if (entry != nullptr) return std::unique_ptr<Backend>(entry(&options));
    error = place + ": no entry point " + kWindowModuleEntry;
    break;
  }
  if (error.empty())
    error = std::string(kWindowModuleFile) + " is neither in " + program_dir + " nor in " +
            installed_dir;
  // Said after the refusal, as its hint: the program prints nothing before it.
  return std::make_unique<Unloadable>("the window backend cannot be loaded: " + error +
                                      " (reinstall the program, or start VIQCFG from its build "
                                      "directory)");
}

}  // namespace platform::backend
