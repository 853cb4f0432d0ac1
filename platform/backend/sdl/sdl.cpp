// The sdl backend: a real window that shows the frame, the host mouse and keyboard, and
// the speaker's beep through the audio device.
//
// Sections: key translation (host keys and text to DOS codes), the pointer picture,
// the beep, and the backend itself (start-up, showing the frame, host events).
//
// The programs poll the mouse in tight loops, as they did under DOS. Each poll comes
// here (Pump); with nothing to show and nothing typed it sleeps on the host's event
// queue until an event comes (at most 100 ms), so a waiting program costs almost no CPU.
// The frame is shown only when it or the pointer changed, and at most once per display
// frame, through SDL's software renderer: one thread and no 3D pipeline.
//
// This file is built as the module viq-window.so where the host loads modules (so that
// only a window loads SDL), else linked into the program (window_module.h).
#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/window_module.h"
#include "platform/core/stop.h"
#include "platform/machine/graphics.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/mouse.h"
#include "platform/machine/script.h"

namespace platform::backend {
namespace {

constexpr int kWidth = graphics::kWidth;
constexpr int kHeight = graphics::kHeight;
constexpr uint64_t kFrameMs = 16;  // one display frame at 60 Hz
// Longest wait for host events in one poll. Any host event ends the wait at once, and a
// frame that is due shortens it, so the length costs no response; each wake-up costs a
// read of the host queue and a round of the program's polling loop.
constexpr uint32_t kWaitMs = 100;

// --- Key translation --------------------------------------------------------------

// Code page 437 characters 128-255 as Unicode code points.
// clang-format off
constexpr std::array<uint16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// The code page 437 character of a code point, or nothing where the code page has none.
std::optional<uint8_t> ToCp437(char32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<uint8_t>(code_point);
  for (size_t i = 0; i < kCp437High.size(); ++i) {
    if (kCp437High[i] == code_point) return static_cast<uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

// Each character of a host text (UTF-8) that code page 437 can show, typed as a key.
void TypeText(const char* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  while (*bytes != 0) {
    char32_t code_point = *bytes;
    int continuation = 0;
    if (code_point >= 0xF0) {
      code_point &= 0x07, continuation = 3;
    } else if (code_point >= 0xE0) {
      code_point &= 0x0F, continuation = 2;
    } else if (code_point >= 0xC0) {
      code_point &= 0x1F, continuation = 1;
    } else if (code_point >= 0x80) {
      ++bytes;  // a stray continuation byte: not a character
      continue;
    }
    ++bytes;
    bool whole = true;
    for (int i = 0; i < continuation; ++i) {
      if ((*bytes & 0xC0) != 0x80) {
        whole = false;
        break;
      }
      code_point = (code_point << 6) | (*bytes & 0x3F);
      ++bytes;
    }
    if (!whole) continue;
    if (auto character = ToCp437(code_point)) keyboard::Type(*character);
  }
}

struct DosKey {
  uint8_t ascii;
  uint8_t scan;
};

// Keys that bring no text, as the PC's BIOS gives them: the character code (0 for an
// extended key), the scan code, and the scan code with Ctrl held where that differs.
struct KeyRow {
  SDL_Keycode sym;
  uint8_t ascii;
  uint8_t scan;
  uint8_t ctrl_scan;
};
using namespace keyboard::scan;
// clang-format off
constexpr KeyRow kKeys[] = {
    {SDLK_ESCAPE, 27, 1, 0},       {SDLK_RETURN, 13, 28, 0},     {SDLK_KP_ENTER, 13, 28, 0},
    {SDLK_BACKSPACE, 8, 14, 0},    {SDLK_TAB, 9, 15, 0},
    {SDLK_HOME, 0, kHome, 0},      {SDLK_UP, 0, kUp, 0},         {SDLK_PAGEUP, 0, kPgUp, 0},
    {SDLK_LEFT, 0, kLeft, kCtrlLeft}, {SDLK_RIGHT, 0, kRight, kCtrlRight},
    {SDLK_END, 0, kEnd, kCtrlEnd}, {SDLK_DOWN, 0, kDown, 0},     {SDLK_PAGEDOWN, 0, kPgDn, 0},
    {SDLK_INSERT, 0, kIns, 0},     {SDLK_DELETE, 0, kDel, 0},
    {SDLK_F11, 0, kF11, 0},        {SDLK_F12, 0, kF12, 0},
};
// The keypad without Num Lock: the cursor block, as on the PC keyboard.
constexpr KeyRow kKeypad[] = {
    {SDLK_KP_7, 0, kHome, 0},      {SDLK_KP_8, 0, kUp, 0},       {SDLK_KP_9, 0, kPgUp, 0},
    {SDLK_KP_4, 0, kLeft, kCtrlLeft}, {SDLK_KP_6, 0, kRight, kCtrlRight},
    {SDLK_KP_1, 0, kEnd, kCtrlEnd}, {SDLK_KP_2, 0, kDown, 0},    {SDLK_KP_3, 0, kPgDn, 0},
    {SDLK_KP_0, 0, kIns, 0},       {SDLK_KP_PERIOD, 0, kDel, 0},
};
// clang-format on

std::optional<DosKey> FindKey(const KeyRow* rows, size_t count, const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  for (size_t i = 0; i < count; ++i) {
    const KeyRow& row = rows[i];
    if (row.sym != key.sym) continue;
    return DosKey{row.ascii, ctrl && row.ctrl_scan != 0 ? row.ctrl_scan : row.scan};
  }
  return std::nullopt;
}

// The DOS key of a host key press that brings no text. Printable characters come as
// text; `brings_text` tells whether the host sends text for this press. For the keypad
// that decides, not the host's idea of the Num Lock state, which can be stale: so a
// key is never delivered twice, once as a key and once as text.
std::optional<DosKey> KeyOfPress(const SDL_Keysym& key, bool brings_text) {
  if (key.sym == SDLK_TAB && (key.mod & KMOD_SHIFT) != 0) return DosKey{0, 15};  // Shift-Tab
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10) {
    return DosKey{0, static_cast<uint8_t>(kF1 + (key.sym - SDLK_F1))};
  }
  if (auto found = FindKey(kKeys, std::size(kKeys), key)) return found;
  if (!brings_text) return FindKey(kKeypad, std::size(kKeypad), key);
  return std::nullopt;
}

// --- The pointer picture ----------------------------------------------------------

// The arrow, hot spot at its tip (top left): 'X' black outline, '.' white, ' ' clear.
constexpr int kArrowWidth = 11;
constexpr int kArrowHeight = 19;
constexpr const char* kArrow[kArrowHeight] = {
    "X          ", "XX         ", "X.X        ", "X..X       ", "X...X      ",
    "X....X     ", "X.....X    ", "X......X   ", "X.......X  ", "X........X ",
    "X.....XXXXX", "X..X..X    ", "X.X X..X   ", "XX  X..X   ", "X    X..X  ",
    "     X..X  ", "      X..X ", "      X..X ", "       XX  ",
};

// --- The beep -----------------------------------------------------------------------

// A square wave at the speaker's frequency; the audio thread reads the tone, the
// program's thread sets it.
struct Beeper {
  SDL_AudioDeviceID device = 0;
  bool tried = false;
  int rate_hz = 44100;
  std::atomic<unsigned> tone_hz{0};
  double phase = 0;  // audio thread only
};

void FillSquareWave(void* user, Uint8* stream, int length) {
  auto& beeper = *static_cast<Beeper*>(user);
  auto* samples = reinterpret_cast<Sint16*>(stream);
  const int count = length / static_cast<int>(sizeof(Sint16));
  const unsigned tone_hz = beeper.tone_hz.load();
  if (tone_hz == 0) {
    std::fill(samples, samples + count, Sint16{0});
    return;
  }
  const double step = static_cast<double>(tone_hz) / beeper.rate_hz;
  for (int i = 0; i < count; ++i) {
    samples[i] = beeper.phase < 0.5 ? 3000 : -3000;
    beeper.phase += step;
    beeper.phase -= static_cast<int>(beeper.phase);
  }
}

// --- The backend --------------------------------------------------------------------

struct PointerPicture {
  bool visible = false;
  uint16_t x = 0, y = 0;
  bool operator==(const PointerPicture&) const = default;
};

class Sdl final : public Backend {
 public:
  ~Sdl() override {
    if (beeper_.device != 0) SDL_CloseAudioDevice(beeper_.device);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    // SDL itself is left to the end of the process: quitting it unloads the host's
    // display and sound libraries, whose own allocations would then count as leaks of an
    // unknown library.
  }

  bool Register() override {
    // A signal ends the program as a signal, not as a closed window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!ChooseVideoDriver()) return false;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      problem_ =
          std::string("the window library cannot start on this display (") + SDL_GetError() + ")";
      return false;
    }
    // Without a display SDL falls back on drivers that show nothing; a program that
    // nobody can see or reach would wait for ever. Only a driver chosen on purpose
    // (SDL_VIDEODRIVER) may be one of those.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "";
    if ((name == "offscreen" || name == "dummy") && std::getenv("SDL_VIDEODRIVER") == nullptr) {
      SDL_Quit();
      return false;
    }
    registered_ = true;
    return true;
  }

  std::string RegisterProblem() override { return problem_; }

  bool DisplayIsVga() override {
    if (SDL_GetNumVideoDisplays() < 1) return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    return mode.w >= kWidth && mode.h >= kHeight;
  }

  std::string OpenScreen() override {
    scale_ = ChooseScale();
    window_ = SDL_CreateWindow("VIQ configuration", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kWidth * scale_, kHeight * scale_, 0);
    if (window_ == nullptr) return SDL_GetError();
    // A 640 x 480 picture of 16 colours needs no 3D pipeline: the software renderer draws
    // into the window's own pixels. Without the hint, SDL would start an OpenGL context
    // to decide how to show those pixels, and a software OpenGL costs tens of megabytes
    // and a thread per core.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) return SDL_GetError();
    // The renderer keeps the picture at 640 x 480 and maps host pointer positions back
    // to it, so the programs never see the scale.
    if (SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight) != 0 ||
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE) != 0) {
      return SDL_GetError();
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kWidth, kHeight);
    if (texture_ == nullptr) return SDL_GetError();
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    must_show_ = true;
    ShowIfDue();
    return "";
  }

  void Pump(bool wait) override {
    if (!registered_) return;
    ShowIfDue();
    const bool scripted = script::Active();
    SDL_Event event;
    bool have = false;
    uint32_t timeout_ms = 0;
    if (wait && !scripted && texture_ != nullptr) {
      timeout_ms = kWaitMs;
      if (Changed()) {  // a frame is due soon: wake for it
        const uint64_t since = SDL_GetTicks64() - shown_at_ms_;
        timeout_ms = since >= kFrameMs ? 0 : static_cast<uint32_t>(kFrameMs - since);
        timeout_ms = std::min(timeout_ms, kWaitMs);
      }
    }
    // Waiting returns at once when events are queued; each call reads the host's queue
    // once, which is most of what a poll costs.
    if (timeout_ms > 0) {
      have = SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms)) != 0;
    } else {
      have = SDL_PollEvent(&event) != 0;
    }
    while (have) {
      // A button change ends this round, so that every press and every release is seen
      // by at least one read of the mouse, however quickly they follow each other.
      if (Take(event, scripted)) break;
      have = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    }
    ShowIfDue();
  }

  mouse::State HostMouse() override { return host_; }

  void Sound(unsigned tone_hz) override {
    OpenAudio();
    beeper_.tone_hz = tone_hz;
    if (beeper_.device != 0) SDL_PauseAudioDevice(beeper_.device, tone_hz == 0 ? 1 : 0);
  }

  void NoSound() override {
    beeper_.tone_hz = 0;
    if (beeper_.device != 0) SDL_PauseAudioDevice(beeper_.device, 1);
  }

  void Sleep(unsigned delay_ms) override {
    // Slept in slices of a display frame, so that an animation drawn between delays is
    // seen step by step and a closed window still ends the program at once.
    const uint64_t end_ms = SDL_GetTicks64() + delay_ms;
    for (;;) {
      ShowIfDue();
      if (registered_) {
        SDL_PumpEvents();
        if (SDL_HasEvent(SDL_QUIT)) throw Halt{0};
      }
      const uint64_t now_ms = SDL_GetTicks64();
      if (now_ms >= end_ms) return;
      SDL_Delay(static_cast<uint32_t>(std::min<uint64_t>(end_ms - now_ms, kFrameMs)));
    }
  }

 private:
  // The host's display as the environment names it, where SDL's displays are Wayland and
  // X, unless SDL_VIDEODRIVER chooses: Wayland (with X as its fallback) or X. False where
  // the environment names none: SDL would try each of its drivers in turn, and the
  // display libraries complain on standard error about what they do not find before SDL
  // falls back on drivers that show nothing. Other hosts' displays need no naming.
  static bool ChooseVideoDriver() {
    if (std::getenv("SDL_VIDEODRIVER") != nullptr) return true;
    bool has_wayland = false, has_x = false;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
      const std::string name = SDL_GetVideoDriver(i);
      has_wayland = has_wayland || name == "wayland";
      has_x = has_x || name == "x11";
    }
    if (!has_wayland && !has_x) return true;
    const bool wayland = has_wayland && std::getenv("WAYLAND_DISPLAY") != nullptr;
    const bool x = has_x && std::getenv("DISPLAY") != nullptr;
    if (!wayland && !x) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && x ? "wayland,x11" : wayland ? "wayland" : "x11");
    return true;
  }

  // VIQ_SCALE when it is a whole number from 1 on; else the largest whole factor at
  // which the window fits the usable part of the desktop, at least 1.
  int ChooseScale() {
    if (const char* text = std::getenv("VIQ_SCALE")) {
      char* end = nullptr;
      const long value = std::strtol(text, &end, 10);
      if (end != text && *end == '\0' && value >= 1 && value <= 16) return static_cast<int>(value);
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::max(1, std::min(usable.w / kWidth, usable.h / kHeight));
  }

  // Handles one host event; true when it changed the mouse buttons.
  bool Take(const SDL_Event& event, bool scripted) {
    switch (event.type) {
      case SDL_QUIT:
        throw Halt{0};
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw Halt{0};
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          must_show_ = true;
        }
        return false;
      case SDL_MOUSEMOTION:
        if (!scripted) MoveTo(event.motion.x, event.motion.y);
        return false;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (scripted) return false;
        MoveTo(event.button.x, event.button.y);
        const uint16_t bit = event.button.button == SDL_BUTTON_LEFT     ? 1
                             : event.button.button == SDL_BUTTON_RIGHT  ? 2
                             : event.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                        : 0;
        const uint16_t before = host_.buttons;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
          host_.buttons |= bit;
        } else {
          host_.buttons &= static_cast<uint16_t>(~bit);
        }
        return host_.buttons != before;
      }
      case SDL_KEYDOWN:
        if (!scripted) {
          if (auto key = KeyOfPress(event.key.keysym, TextFollows())) {
            // The PC keyboard's BIOS ignores a held Ins: only its press toggles the
            // Insert state and types the key, its repeats do nothing.
            const bool held_ins = key->ascii == 0 && key->scan == kIns && event.key.repeat != 0;
            if (!held_ins) keyboard::Type(key->ascii, key->scan);
          }
        }
        return false;
      case SDL_TEXTINPUT:
        // Alt with a letter is an extended key on the PC, never the letter; the programs
        // have none, so it types nothing. (AltGr, the right Alt, does type its text.)
        if (!scripted && (SDL_GetModState() & KMOD_LALT) == 0) TypeText(event.text.text);
        return false;
      default:
        return false;
    }
  }

  // The host queues the text of a key press right after the press itself.
  static bool TextFollows() {
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 &&
           next.type == SDL_TEXTINPUT;
  }

  void MoveTo(int x, int y) {
    host_.x = static_cast<uint16_t>(std::clamp(x, 0, kWidth - 1));
    host_.y = static_cast<uint16_t>(std::clamp(y, 0, kHeight - 1));
  }

  // Where the pointer stands on the picture: the driver follows the host pointer by
  // itself; a script moves it only when the program reads it.
  PointerPicture Pointer() const {
    PointerPicture pointer;
    pointer.visible = mouse::Visible();
    if (!pointer.visible) return pointer;  // a hidden pointer moves nothing on the screen
    const mouse::State state = script::Active() ? mouse::Last() : host_;
    pointer.x = state.x;
    pointer.y = state.y;
    return pointer;
  }

  bool Changed() const {
    return texture_ != nullptr && (must_show_ || graphics::FrameGeneration() != shown_generation_ ||
                                   !(Pointer() == shown_pointer_));
  }

  // Shows the frame when it or the pointer changed and a display frame has passed.
  void ShowIfDue() {
    if (!Changed()) return;
    const uint64_t now_ms = SDL_GetTicks64();
    if (!must_show_ && now_ms - shown_at_ms_ < kFrameMs) return;
    Show();
    shown_at_ms_ = now_ms;
  }

  void Show() {
    const uint64_t generation = graphics::FrameGeneration();
    const PointerPicture pointer = Pointer();
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    std::array<Uint32, 16> colours;
    for (int i = 0; i < 16; ++i) {
      const graphics::Rgb rgb = graphics::DisplayedColour(static_cast<uint8_t>(i));
      colours[i] = 0xFF000000u | (Uint32{rgb.r} << 16) | (Uint32{rgb.g} << 8) | rgb.b;
    }
    const uint8_t* frame = graphics::Frame();
    for (int y = 0; y < kHeight; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels) + y * pitch);
      const uint8_t* source = frame + y * kWidth;
      for (int x = 0; x < kWidth; ++x) row[x] = colours[source[x] & 0x0F];
    }
    if (pointer.visible) {
      for (int dy = 0; dy < kArrowHeight && pointer.y + dy < kHeight; ++dy) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels) + (pointer.y + dy) * pitch);
        for (int dx = 0; dx < kArrowWidth && pointer.x + dx < kWidth; ++dx) {
          const char cell = kArrow[dy][dx];
          if (cell == 'X') row[pointer.x + dx] = 0xFF000000u;
          if (cell == '.') row[pointer.x + dx] = 0xFFFFFFFFu;
        }
      }
    }
    SDL_UnlockTexture(texture_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    shown_generation_ = generation;
    shown_pointer_ = pointer;
    must_show_ = false;
  }

  // The sound library and the audio device are started at the first beep (a program
  // that never beeps never loads them); without a device the beep is silent.
  void OpenAudio() {
    if (beeper_.tried) return;
    beeper_.tried = true;
    if (!registered_ || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // silent, not refused
    // Where the host has no output device, opening the default one only makes the
    // sound library complain on standard error; -1 means the host cannot tell.
    if (SDL_GetNumAudioDevices(0) == 0) return;
    SDL_AudioSpec wanted{};
    wanted.freq = beeper_.rate_hz;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = FillSquareWave;
    wanted.userdata = &beeper_;
    SDL_AudioSpec got{};
    beeper_.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  }

  bool registered_ = false;  // SDL is initialised
  std::string problem_;      // why Register failed, where it is not the missing display
  int scale_ = 1;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  mouse::State host_;  // the driver's reset position until the host pointer moves
  bool must_show_ = false;
  uint64_t shown_generation_ = 0;
  PointerPicture shown_pointer_;
  uint64_t shown_at_ms_ = 0;
  Beeper beeper_;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlWindow() {
  return std::make_unique<Sdl>();
}

}  // namespace platform::backend
