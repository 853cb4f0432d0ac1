// A backend shows the picture and brings the host's input and sound. It knows nothing of
// the services above it (graphics, mouse, keyboard, script): at each call they hand it what
// to show (a Picture) and where to report what the host brings (an InputSink), and it
// answers with a value, Closed when the user has closed its window. A backend built as a
// module of its own (backend/sdl/) includes of the platform only this header and
// backend/window_module.h (its entry's names, and the version it reports from
// core/version.h), so nothing of the platform's state crosses into the module.
//
// headless: no window, virtual time, input from the script only.
// sdl: a real window of 640 x 480 scaled by a whole factor, host mouse and keys, the
//      beep through the audio device.
// canvas: the browser page's canvas, the page's pointer and keys, Web Audio.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::backend {

// The revision of this interface: it goes up at every change of this header that a module
// built against another revision would misread (backend/window_module.h checks it).
inline constexpr int kInterfaceRevision = 3;

// --- What the services above hand the backend ---

// The picture's size in pixels (the 640 x 480 of the graphics mode).
inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

struct Colour {
  uint8_t r = 0, g = 0, b = 0;  // 8 bits each
};

// The mouse pointer as every window draws it: an arrow, hot spot at its tip (top left);
// 'X' black outline, '.' white, ' ' clear.
inline constexpr int kArrowWidth = 11;
inline constexpr int kArrowHeight = 19;
inline constexpr const char* kArrow[kArrowHeight] = {
    "X          ", "XX         ", "X.X        ", "X..X       ", "X...X      ",
    "X....X     ", "X.....X    ", "X......X   ", "X.......X  ", "X........X ",
    "X.....XXXXX", "X..X..X    ", "X.X X..X   ", "XX  X..X   ", "X    X..X  ",
    "     X..X  ", "      X..X ", "      X..X ", "       XX  ",
};

// What to show, as it stands at the call.
struct Picture {
  const uint8_t* frame = nullptr;    // kWidth * kHeight colour indices 0-15, row by row
  uint64_t generation = 0;           // changes whenever the frame or its colours change
  std::array<Colour, 16> colours{};  // each colour index as the display shows it
  // The mouse pointer, where the driver last reported it. A window draws it there while a
  // script drives the input; else at the host pointer, which the driver follows by itself.
  bool pointer_visible = false;
  uint16_t pointer_x = 0, pointer_y = 0;
  // A script drives the input: host mouse and keys are not reported, and no call waits
  // for host events (closing the window still ends the program).
  bool scripted = false;
};

// --- What the backend reports ---

// The host pointer in pixels of the picture, and its buttons.
struct Pointer {
  uint16_t x = kWidth / 2, y = kHeight / 2;  // where a mouse driver's reset puts it
  uint16_t buttons = 0;                      // bit 0 left, bit 1 right, bit 2 middle
};

// A key that brings no text (the keypad's cursor block among them), by what it is.
// clang-format off
enum class Key : uint8_t {
  Escape, Enter, Backspace, Tab,
  Home, End, PageUp, PageDown, Up, Down, Left, Right, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

struct KeyPress {
  Key key = Key::Escape;
  bool shift = false;
  bool ctrl = false;
  bool repeat = false;  // the host repeats a held key
};

// Where the backend reports host input, during Pump only.
class InputSink {
 public:
  virtual void PointerMoved(const Pointer& pointer) = 0;  // moved, or a button changed
  virtual void KeyPressed(const KeyPress& press) = 0;
  virtual void TextTyped(std::string_view utf8) = 0;  // the text a key press brings
 protected:
  ~InputSink() = default;
};

// What a call that takes host events found.
enum class Status { Open, Closed };

// What the environment says about the window, read by the program (a module reads none).
struct WindowOptions {
  bool driver_chosen = false;    // SDL_VIDEODRIVER is set: the window library's driver is chosen
  bool wayland_display = false;  // WAYLAND_DISPLAY is set
  bool x_display = false;        // DISPLAY is set
  std::string x_display_name;    // DISPLAY's value, for the words when it cannot be reached
  int scale = 0;                 // VIQ_SCALE, a whole factor 1-16; 0: the largest that fits
  // The window's title, in UTF-8, as the program words it (SetTitle changes it later).
  std::string title = "VIQ configuration";
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Start-up, in this order (the configuration program's three refusals).
  virtual bool Register() = 0;      // false: cannot be initialised
  virtual bool DisplayIsVga() = 0;  // false: no display able to show 640 x 480
  // "" on success (the picture is shown), else the backend's error text.
  virtual std::string OpenScreen(const Picture& picture) = 0;
  // The window's title from now on (its options' title), in UTF-8: a window shows it,
  // also when it is open already; headless has none.
  virtual void SetTitle(const std::string& utf8) { (void)utf8; }
  // After a failed Register: why, in words for people, when it is not the usual reason
  // (no display to open a window on); "" for that one.
  virtual std::string RegisterProblem() { return ""; }

  // Called at every input read: show the picture when it changed (at most once per
  // display frame) and report host events to `sink`. With `wait` the call may block for
  // up to 100 milliseconds waiting for host events (less when a frame is due), so that a
  // polling loop costs almost no CPU. Closed: the user has closed the window.
  [[nodiscard]] virtual Status Pump(const Picture& picture, InputSink& sink, bool wait) = 0;

  virtual void Sound(unsigned tone_hz) = 0;
  virtual void NoSound() = 0;
  // Waits `delay_ms` of real time, showing the picture as it is due (headless does
  // nothing). Closed: the user has closed the window meanwhile.
  [[nodiscard]] virtual Status Sleep(const Picture& picture, unsigned delay_ms) = 0;

  // The words of what the program now shows for reading (a message box's lines, a
  // prompt, the key help), lines apart by "\n"; "" when it is gone. A window that has a
  // screen reader's channel (the page's live region) hands them on; the others ignore them.
  virtual void Say(std::string_view utf8) { static_cast<void>(utf8); }

  // Whether this is the headless backend, whose input comes from a script only.
  virtual bool IsHeadless() const { return false; }
};

// The backend of this run (headless until another is selected).
Backend& Current();
void Select(std::unique_ptr<Backend> backend);
// The headless backend selected again; the window backend registered is kept. Part of
// platform::Reset.
void Reset();

// A backend as VIQ_VIDEO names it: its name, its maker and what it is, in words.
using BackendMaker = std::unique_ptr<Backend> (*)(const WindowOptions& options);
struct BackendKind {
  std::string_view name;
  BackendMaker make;
  std::string_view words;
};

// The window backends of this build, the default first (none where no window was built):
// the table the configure makes from the backends it builds (backend/window_backends.cpp.in),
// in the library that only the configuration program links. The program registers it
// before it runs; the others never do, and have the headless backend alone.
extern const std::span<const BackendKind> kWindowBackends;
void RegisterWindowBackends(std::span<const BackendKind> backends);

// Every backend this program can take: the registered window backends, then headless.
std::vector<BackendKind> Backends();
// The backend of that name, or nullptr.
const BackendKind* BackendNamed(std::string_view name);
// The backend VIQ_VIDEO names (empty or unset: the first of Backends()), made with the
// options the environment gives. A name no backend has is refused at the program's start
// (platform/program/environment_settings.h), before this is asked.
std::unique_ptr<Backend> FromEnvironment();

// One maker per backend. headless (backend/headless.cpp), which every program has.
std::unique_ptr<Backend> MakeHeadless(const WindowOptions& options = {});
// sdl (backend/sdl/sdl.cpp): a real window, however it reaches the program (linked in, or
// made by the module's entry point).
std::unique_ptr<Backend> MakeSdl(const WindowOptions& options);
// The sdl backend from its module, viq-window.so, opened at this call
// (backend/window_module_posix.cpp): the maker of "sdl" where the host loads modules.
std::unique_ptr<Backend> LoadSdlModule(const WindowOptions& options);
// canvas (backend/canvas/canvas.cpp): the browser page's canvas.
std::unique_ptr<Backend> MakeCanvas(const WindowOptions& options);

}  // namespace platform::backend
