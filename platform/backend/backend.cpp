// The backend of this run and the window backend a program registers: the state of the
// backend layer, set back by Reset.
#include "platform/backend/backend.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/host/environment.h"

namespace platform::backend {

namespace {

std::unique_ptr<Backend> current = MakeHeadless();
std::span<const BackendKind> window_backends;  // what the program wired up: Reset keeps it

constexpr BackendKind kHeadless = {"headless", MakeHeadless, "no window; input from VIQ_SCRIPT"};

bool IsSet(const char* name) {
  return environment::Get(name).has_value();
}

// VIQ_SCALE when it is a whole number from 1 to 16; else 0.
int ScaleOf(const std::optional<std::string>& text) {
  if (!text) return 0;
  char* end = nullptr;
  const long value = std::strtol(text->c_str(), &end, 10);
  if (end == text->c_str() || *end != '\0' || value < 1 || value > 16) return 0;
  return static_cast<int>(value);
}

WindowOptions OptionsFromEnvironment() {
  WindowOptions options;
  options.driver_chosen = IsSet("SDL_VIDEODRIVER");
  options.wayland_display = IsSet("WAYLAND_DISPLAY");
  options.x_display = IsSet("DISPLAY");
  options.x_display_name = environment::Get("DISPLAY").value_or("");
  options.scale = ScaleOf(environment::Get("VIQ_SCALE"));
  return options;
}

}  // namespace

Backend& Current() {
  return *current;
}

void RegisterWindowBackends(std::span<const BackendKind> backends) {
  window_backends = backends;
}

std::vector<BackendKind> Backends() {
  std::vector<BackendKind> all(window_backends.begin(), window_backends.end());
  all.push_back(kHeadless);
  return all;
}

const BackendKind* BackendNamed(std::string_view name) {
  for (const BackendKind& kind : window_backends) {
    if (kind.name == name) return &kind;
  }
  return name == kHeadless.name ? &kHeadless : nullptr;
}

void Select(std::unique_ptr<Backend> backend) {
  current = std::move(backend);
}

void Reset() {
  current = MakeHeadless();
}

std::unique_ptr<Backend> FromEnvironment() {
  const std::string wanted = environment::Get("VIQ_VIDEO").value_or("");
  const std::vector<BackendKind> all = Backends();
  const BackendKind* kind = wanted.empty() ? &all.front() : BackendNamed(wanted);
  // A name no backend has was refused at the start; headless stays the safe answer.
  const BackendKind chosen = kind != nullptr ? *kind : kHeadless;
  return chosen.make(OptionsFromEnvironment());
}

}  // namespace platform::backend
