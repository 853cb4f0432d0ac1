// The sdl backend: a real window that shows the frame, the host mouse and keyboard, and
// the speaker's beep through the audio device.
//
// Sections: host keys (which key a press is), the pointer picture, the beep, and the
// backend itself (start-up, showing the picture, host events).
//
// The programs poll the mouse in tight loops, as they did under DOS. Each poll comes
// here (Pump); with nothing to show and nothing typed it sleeps on the host's event
// queue until an event comes (at most 100 ms), so a waiting program costs almost no CPU.
// The frame is shown only when it or the pointer changed, and at most once per display
// frame, through SDL's software renderer: one thread and no 3D pipeline.
//
// It only shows and reports: what to show comes with each call (backend.h's Picture),
// host input goes to the caller's InputSink, a closed window comes back as Closed. This
// file is built as the module viq-window.so where the host loads modules (so that only a
// window loads SDL), else linked into the program (window_module.h): it includes nothing
// of the platform but backend.h.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/backend.h"

namespace platform::backend {
namespace {

constexpr uint64_t kFrameMs = 16;  // one display frame at 60 Hz
// Longest wait for host events in one poll. Any host event ends the wait at once, and a
// frame that is due shortens it, so the length costs no response; each wake-up costs a
// read of the host queue and a round of the program's polling loop.
constexpr uint32_t kWaitMs = 100;

// --- Host keys ---------------------------------------------------------------------

// Keys that bring no text, by what they are (the keyboard service gives them their DOS
// codes).
struct KeyRow {
  SDL_Keycode sym;
  Key key;
};
// clang-format off
constexpr KeyRow kKeys[] = {
    {SDLK_ESCAPE, Key::Escape},    {SDLK_RETURN, Key::Enter},    {SDLK_KP_ENTER, Key::Enter},
    {SDLK_BACKSPACE, Key::Backspace}, {SDLK_TAB, Key::Tab},
    {SDLK_HOME, Key::Home},        {SDLK_UP, Key::Up},           {SDLK_PAGEUP, Key::PageUp},
    {SDLK_LEFT, Key::Left},        {SDLK_RIGHT, Key::Right},
    {SDLK_END, Key::End},          {SDLK_DOWN, Key::Down},       {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_INSERT, Key::Insert},    {SDLK_DELETE, Key::Delete},
    {SDLK_F1, Key::F1},   {SDLK_F2, Key::F2},   {SDLK_F3, Key::F3},   {SDLK_F4, Key::F4},
    {SDLK_F5, Key::F5},   {SDLK_F6, Key::F6},   {SDLK_F7, Key::F7},   {SDLK_F8, Key::F8},
    {SDLK_F9, Key::F9},   {SDLK_F10, Key::F10}, {SDLK_F11, Key::F11}, {SDLK_F12, Key::F12},
};
// The keypad without Num Lock: the cursor block, as on the PC keyboard.
constexpr KeyRow kKeypad[] = {
    {SDLK_KP_7, Key::Home},        {SDLK_KP_8, Key::Up},         {SDLK_KP_9, Key::PageUp},
    {SDLK_KP_4, Key::Left},        {SDLK_KP_6, Key::Right},
    {SDLK_KP_1, Key::End},         {SDLK_KP_2, Key::Down},       {SDLK_KP_3, Key::PageDown},
    {SDLK_KP_0, Key::Insert},      {SDLK_KP_PERIOD, Key::Delete},
};
// clang-format on

std::optional<Key> FindKey(const KeyRow* rows, size_t count, SDL_Keycode sym) {
  for (size_t i = 0; i < count; ++i) {
    if (rows[i].sym == sym) return rows[i].key;
  }
  return std::nullopt;
}

// The key of a host key press that brings no text. Printable characters come as text;
// `brings_text` tells whether the host sends text for this press. For the keypad that
// decides, not the host's idea of the Num Lock state, which can be stale: so a key is
// never delivered twice, once as a key and once as text.
std::optional<Key> KeyOfPress(const SDL_Keysym& key, bool brings_text) {
  if (auto found = FindKey(kKeys, std::size(kKeys), key.sym)) return found;
  if (!brings_text) return FindKey(kKeypad, std::size(kKeypad), key.sym);
  return std::nullopt;
}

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
  explicit Sdl(const WindowOptions& options) : options_(options) {}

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
      // With only an X display named, the usual reason is that nothing answers there.
      problem_ = options_.x_display && !options_.wayland_display
                     ? "cannot reach the display " + options_.x_display_name +
                           ": no server answers there, or it refuses this user (" + SDL_GetError() +
                           ")"
                     : std::string("the window library cannot start on this display (") +
                           SDL_GetError() + ")";
      return false;
    }
    // Without a display SDL falls back on drivers that show nothing; a program that
    // nobody can see or reach would wait for ever. Only a driver chosen on purpose
    // (SDL_VIDEODRIVER) may be one of those.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !options_.driver_chosen) {
      SDL_Quit();
      return false;
    }
    registered_ = true;
    return true;
  }

  std::string RegisterProblem() override { return problem_; }

  void SetTitle(const std::string& utf8) override {
    options_.title = utf8;
    if (window_ != nullptr) SDL_SetWindowTitle(window_, options_.title.c_str());
  }

  bool DisplayIsVga() override {
    if (SDL_GetNumVideoDisplays() < 1) return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    return mode.w >= kWidth && mode.h >= kHeight;
  }

  std::string OpenScreen(const Picture& picture) override {
    scale_ = ChooseScale();
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, kWidth * scale_, kHeight * scale_, 0);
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
    ShowIfDue(picture);
    return "";
  }

  Status Pump(const Picture& picture, InputSink& sink, bool wait) override {
    if (!registered_) return Status::Open;
    ShowIfDue(picture);
    SDL_Event event;
    bool have = false;
    uint32_t timeout_ms = 0;
    if (wait && !picture.scripted && texture_ != nullptr) {
      timeout_ms = kWaitMs;
      if (Changed(picture)) {  // a frame is due soon: wake for it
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
      const Taken taken = Take(event, picture.scripted, sink);
      if (taken == Taken::Closed) return Status::Closed;
      // A button change ends this round, so that every press and every release is seen
      // by at least one read of the mouse, however quickly they follow each other.
      if (taken == Taken::ButtonChanged) break;
      have = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    }
    ShowIfDue(picture);
    return Status::Open;
  }

  void Sound(unsigned tone_hz) override {
    OpenAudio();
    beeper_.tone_hz = tone_hz;
    if (beeper_.device != 0) SDL_PauseAudioDevice(beeper_.device, tone_hz == 0 ? 1 : 0);
  }

  void NoSound() override {
    beeper_.tone_hz = 0;
    if (beeper_.device != 0) SDL_PauseAudioDevice(beeper_.device, 1);
  }

  Status Sleep(const Picture& picture, unsigned delay_ms) override {
    // Slept in slices of a display frame, so that an animation drawn between delays is
    // seen step by step and a closed window still ends the program at once.
    const uint64_t end_ms = SDL_GetTicks64() + delay_ms;
    for (;;) {
      ShowIfDue(picture);
      if (registered_) {
        SDL_PumpEvents();
        if (SDL_HasEvent(SDL_QUIT)) return Status::Closed;
      }
      const uint64_t now_ms = SDL_GetTicks64();
      if (now_ms >= end_ms) return Status::Open;
      SDL_Delay(static_cast<uint32_t>(std::min<uint64_t>(end_ms - now_ms, kFrameMs)));
    }
  }

 private:
  enum class Taken { Other, ButtonChanged, Closed };

  // The host's display as the environment names it, where SDL's displays are Wayland and
  // X, unless SDL_VIDEODRIVER chooses: Wayland (with X as its fallback) or X. False where
  // the environment names none: SDL would try each of its drivers in turn, and the
  // display libraries complain on standard error about what they do not find before SDL
  // falls back on drivers that show nothing. Other hosts' displays need no naming.
  bool ChooseVideoDriver() const {
    if (options_.driver_chosen) return true;
    bool has_wayland = false, has_x = false;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
      const std::string name = SDL_GetVideoDriver(i);
      has_wayland = has_wayland || name == "wayland";
      has_x = has_x || name == "x11";
    }
    if (!has_wayland && !has_x) return true;
    const bool wayland = has_wayland && options_.wayland_display;
    const bool x = has_x && options_.x_display;
    if (!wayland && !x) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && x ? "wayland,x11" : wayland ? "wayland" : "x11");
    return true;
  }

  // The scale the options give; else the largest whole factor at which the window fits
  // the usable part of the desktop, at least 1.
  // A VIQ_SCALE larger than that is held at it, so the window never outgrows the screen.
  int ChooseScale() const {
    SDL_Rect usable;
    const int fits = SDL_GetDisplayUsableBounds(0, &usable) == 0
                         ? std::max(1, std::min(usable.w / kWidth, usable.h / kHeight))
                         : 0;
    if (options_.scale >= 1) return fits > 0 ? std::min(options_.scale, fits) : options_.scale;
    return fits > 0 ? fits : 1;
  }

  // Handles one host event, reporting to `sink` what the program takes.
  Taken Take(const SDL_Event& event, bool scripted, InputSink& sink) {
    switch (event.type) {
      case SDL_QUIT:
        return Taken::Closed;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return Taken::Closed;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          must_show_ = true;
        }
        return Taken::Other;
      case SDL_MOUSEMOTION:
        if (!scripted) {
          MoveTo(event.motion.x, event.motion.y);
          sink.PointerMoved(host_);
        }
        return Taken::Other;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (scripted) return Taken::Other;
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
        sink.PointerMoved(host_);
        return host_.buttons != before ? Taken::ButtonChanged : Taken::Other;
      }
      case SDL_KEYDOWN:
        if (!scripted) {
          if (auto key = KeyOfPress(event.key.keysym, TextFollows())) {
            KeyPress press;
            press.key = *key;
            press.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            press.ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
            press.repeat = event.key.repeat != 0;
            sink.KeyPressed(press);
          }
        }
        return Taken::Other;
      case SDL_TEXTINPUT:
        // Alt with a letter is an extended key on the PC, never the letter; the programs
        // have none, so it types nothing. (AltGr, the right Alt, does type its text.)
        if (!scripted && (SDL_GetModState() & KMOD_LALT) == 0) sink.TextTyped(event.text.text);
        return Taken::Other;
      default:
        return Taken::Other;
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
  PointerPicture PointerOf(const Picture& picture) const {
    PointerPicture pointer;
    pointer.visible = picture.pointer_visible;
    if (!pointer.visible) return pointer;  // a hidden pointer moves nothing on the screen
    pointer.x = picture.scripted ? picture.pointer_x : host_.x;
    pointer.y = picture.scripted ? picture.pointer_y : host_.y;
    return pointer;
  }

  bool Changed(const Picture& picture) const {
    return texture_ != nullptr && (must_show_ || picture.generation != shown_generation_ ||
                                   !(PointerOf(picture) == shown_pointer_));
  }

  // Shows the picture when it or the pointer changed and a display frame has passed.
  void ShowIfDue(const Picture& picture) {
    if (!Changed(picture)) return;
    const uint64_t now_ms = SDL_GetTicks64();
    if (!must_show_ && now_ms - shown_at_ms_ < kFrameMs) return;
    Show(picture);
    shown_at_ms_ = now_ms;
  }

  void Show(const Picture& picture) {
    const PointerPicture pointer = PointerOf(picture);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    std::array<Uint32, 16> colours;
    for (int i = 0; i < 16; ++i) {
      const Colour& rgb = picture.colours[i];
      colours[i] = 0xFF000000u | (Uint32{rgb.r} << 16) | (Uint32{rgb.g} << 8) | rgb.b;
    }
    for (int y = 0; y < kHeight; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pixels) + y * pitch);
      const uint8_t* source = picture.frame + y * kWidth;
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
    shown_generation_ = picture.generation;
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

  WindowOptions options_;
  bool registered_ = false;  // SDL is initialised
  std::string problem_;      // why Register failed, where it is not the missing display
  int scale_ = 1;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Pointer host_;  // the driver's reset position until the host pointer moves
  bool must_show_ = false;
  uint64_t shown_generation_ = 0;
  PointerPicture shown_pointer_;
  uint64_t shown_at_ms_ = 0;
  Beeper beeper_;
};

}  // namespace

std::unique_ptr<Backend> MakeSdl(const WindowOptions& options) {
  return std::make_unique<Sdl>(options);
}

}  // namespace platform::backend
