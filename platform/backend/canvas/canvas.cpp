// The canvas backend: the picture on the page's canvas (its page scales it by whole
// multiples, or smoothly below its size), the page's mouse, touch and keys, the beep
// through Web Audio, the words of what is shown to the page's live region. A wait yields
// to the page until an event comes or a frame is due, with no timer of its own, so an
// idle program costs the page what an empty page costs. Its page side is canvas.js.
#include <emscripten.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend.h"

// clang-format off
EM_JS(int, viq_canvas_present, (), {
  if (!Module.canvas) return 0;
  if (!viqCanvas.attached) {
    viqCanvas.attach(Module.canvas);
    viqCanvas.attached = true;
  }
  return 1;
});

EM_JS(void, viq_canvas_show, (const uint8_t* rgba, int size), {
  viqCanvas.show(HEAPU8.subarray(rgba, rgba + size));
});

// The next queued event into `fields` (type, then its values); 0 when there is none. A
// text's UTF-8 goes to `text` (at most `text_size` bytes with its end).
EM_JS(int, viq_canvas_next, (int* fields, char* text, int text_size), {
  if (viqCanvas.closed) return 4;
  const event = viqCanvas.events.shift();
  if (!event) return 0;
  const at = fields >> 2;
  if (event.type === 1) {
    HEAP32[at] = event.x;
    HEAP32[at + 1] = event.y;
    HEAP32[at + 2] = event.buttons;
  } else if (event.type === 2) {
    HEAP32[at] = event.key;
    HEAP32[at + 1] = event.shift ? 1 : 0;
    HEAP32[at + 2] = event.ctrl ? 1 : 0;
    HEAP32[at + 3] = event.repeat ? 1 : 0;
  } else if (event.type === 3) {
    stringToUTF8(event.text, text, text_size);
  }
  return event.type;
});

// Until the next event, or `ms` have passed (ms < 0: no time limit).
EM_ASYNC_JS(void, viq_canvas_wait, (int ms), {
  await viqCanvas.wait(ms);
});

EM_JS(void, viq_canvas_say, (const char* utf8, int size), {
  viqCanvas.say(UTF8ToString(utf8, size));
});

EM_ASYNC_JS(void, viq_canvas_sleep, (int ms), {
  await new Promise((resolve) => setTimeout(resolve, ms));
});

EM_JS(int, viq_canvas_closed, (), {
  return viqCanvas.closed ? 1 : 0;
});

EM_JS(void, viq_canvas_sound, (int hz), {
  viqCanvas.sound(hz);
});

EM_JS(void, viq_canvas_no_sound, (), {
  viqCanvas.noSound();
});

EM_JS(double, viq_canvas_now_ms, (), {
  return performance.now();
});
// clang-format on

namespace platform::backend {

namespace {

constexpr int kNoTimeLimit = -1;
constexpr double kFrameMs = 16;  // one display frame at 60 Hz

struct Shown {
  uint64_t generation = 0;
  bool pointer_visible = false;
  uint16_t x = 0, y = 0;
  bool operator==(const Shown&) const = default;
};

class Canvas final : public Backend {
 public:
  bool Register() override { return viq_canvas_present() == 1; }
  bool DisplayIsVga() override { return true; }
  std::string RegisterProblem() override { return "the page has no canvas for the picture"; }

  std::string OpenScreen(const Picture& picture) override {
    rgba_.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    open_ = true;
    Show(picture);
    return "";
  }

  Status Pump(const Picture& picture, InputSink& sink, bool wait) override {
    ShowIfDue(picture);
    if (wait && !picture.scripted && open_) {
      // Nothing but the user's input changes what an idle program shows: it sleeps until
      // the next event, or until a frame still to be shown is due.
      int timeout_ms = kNoTimeLimit;
      if (Due(picture)) {
        const double left = kFrameMs - (viq_canvas_now_ms() - shown_at_ms_);
        timeout_ms = std::max(static_cast<int>(left), 0);
      }
      if (timeout_ms != 0) viq_canvas_wait(timeout_ms);
    }
    int fields[4] = {};
    char text[16] = {};
    while (true) {
      const int type = viq_canvas_next(fields, text, sizeof text);
      if (type == 0) break;
      if (type == 4) return Status::Closed;
      if (picture.scripted) continue;  // a script drives the input
      if (type == 1) {
        const uint16_t before = pointer_.buttons;
        pointer_.x = static_cast<uint16_t>(std::clamp(fields[0], 0, kWidth - 1));
        pointer_.y = static_cast<uint16_t>(std::clamp(fields[1], 0, kHeight - 1));
        pointer_.buttons = static_cast<uint16_t>(fields[2]);
        sink.PointerMoved(pointer_);
        // A button change ends this round, so that every press and every release is
        // seen by at least one read of the mouse.
        if (pointer_.buttons != before) break;
      } else if (type == 2) {
        KeyPress press;
        press.key = static_cast<Key>(fields[0]);
        press.shift = fields[1] != 0;
        press.ctrl = fields[2] != 0;
        press.repeat = fields[3] != 0;
        sink.KeyPressed(press);
      } else if (type == 3) {
        sink.TextTyped(text);
      }
    }
    ShowIfDue(picture);
    return Status::Open;
  }

  void Sound(unsigned tone_hz) override { viq_canvas_sound(static_cast<int>(tone_hz)); }
  void Say(std::string_view utf8) override {
    viq_canvas_say(utf8.data(), static_cast<int>(utf8.size()));
  }
  void NoSound() override { viq_canvas_no_sound(); }

  Status Sleep(const Picture& picture, unsigned delay_ms) override {
    // Slept in slices of a display frame, so that an animation drawn between delays is
    // seen step by step.
    const double end_ms = viq_canvas_now_ms() + delay_ms;
    while (true) {
      ShowIfDue(picture);
      if (viq_canvas_closed() == 1) return Status::Closed;
      const double left = end_ms - viq_canvas_now_ms();
      if (left <= 0) return Status::Open;
      viq_canvas_sleep(static_cast<int>(std::min(left, kFrameMs)) + 1);
    }
  }

 private:
  static Shown ShownOf(const Picture& picture) {
    Shown shown;
    shown.generation = picture.generation;
    shown.pointer_visible = picture.pointer_visible;
    if (picture.pointer_visible) {
      shown.x = picture.pointer_x;
      shown.y = picture.pointer_y;
    }
    return shown;
  }

  bool Due(const Picture& picture) const { return open_ && !(ShownOf(picture) == shown_); }

  void ShowIfDue(const Picture& picture) {
    if (!Due(picture)) return;
    if (viq_canvas_now_ms() - shown_at_ms_ < kFrameMs) return;
    Show(picture);
  }

  void Show(const Picture& picture) {
    if (picture.frame == nullptr) return;
    uint8_t* out = rgba_.data();
    for (int i = 0; i < kWidth * kHeight; ++i, out += 4) {
      const Colour& colour = picture.colours[picture.frame[i] & 0x0F];
      out[0] = colour.r;
      out[1] = colour.g;
      out[2] = colour.b;
      out[3] = 255;
    }
    if (picture.pointer_visible) {
      for (int dy = 0; dy < kArrowHeight && picture.pointer_y + dy < kHeight; ++dy) {
        for (int dx = 0; dx < kArrowWidth && picture.pointer_x + dx < kWidth; ++dx) {
          const char cell = kArrow[dy][dx];
          if (cell == ' ') continue;
          const uint8_t value = cell == 'X' ? 0 : 255;
          uint8_t* pixel = &rgba_[(static_cast<size_t>(picture.pointer_y + dy) * kWidth +
                                   picture.pointer_x + dx) *
                                  4];
          pixel[0] = pixel[1] = pixel[2] = value;
        }
      }
    }
    viq_canvas_show(rgba_.data(), static_cast<int>(rgba_.size()));
    shown_ = ShownOf(picture);
    shown_at_ms_ = viq_canvas_now_ms();
  }

  std::vector<uint8_t> rgba_;
  bool open_ = false;
  Shown shown_;
  double shown_at_ms_ = -1e9;
  Pointer pointer_;
};

}  // namespace

std::unique_ptr<Backend> MakeCanvas(const WindowOptions&) {
  return std::make_unique<Canvas>();
}

}  // namespace platform::backend
