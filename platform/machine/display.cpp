/*
 * Gathers a fresh picture from graphics, mouse and script for each OpenScreen, Pump and Sleep, and
 * passes it to the current backend. Host input comes back the other way, through the Sink that
 * Pump lends for one call. The only state kept here is the words last said.
 */
#include "platform/machine/display.h"

#include "platform/backend/backend.h"
#include "platform/core/stop.h"
#include "platform/core/text.h"
#include "platform/machine/graphics.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/mouse.h"
#include "platform/machine/script.h"

namespace platform::display {

namespace {

std::string said;  // the words last said, code page 437

static_assert(backend::kWidth == graphics::kWidth && backend::kHeight == graphics::kHeight,
              "the backend shows the graphics mode's frame");

backend::Picture Picture() {
  backend::Picture picture;
  picture.frame = graphics::Frame();
  picture.generation = graphics::FrameGeneration();
  for (int i = 0; i < 16; ++i) {
    const graphics::Rgb shown = graphics::DisplayedColour(static_cast<uint8_t>(i));
    picture.colours[i] = {shown.r, shown.g, shown.b};
  }
  picture.pointer_visible = mouse::Visible();
  // One copy of the mouse state serves both coordinates, so x and y belong to the same position.
  const mouse::State last = mouse::Last();
  picture.pointer_x = last.x;
  picture.pointer_y = last.y;
  picture.scripted = script::Active();
  return picture;
}

// The host's input, to the services that keep it.
class Sink final : public backend::InputSink {
 public:
  void PointerMoved(const backend::Pointer& pointer) override {
    mouse::FollowHost({pointer.x, pointer.y, pointer.buttons});
  }
  void KeyPressed(const backend::KeyPress& press) override { keyboard::PressHostKey(press); }
  void TextTyped(std::string_view utf8) override { keyboard::TypeHostText(utf8); }
};

// Throws only once the backend call has returned, so input the Sink received during that Pump has
// already been passed on.
void EndIfClosed(backend::Status status) {
  if (status == backend::Status::Closed) throw Halt{0};
}

}  // namespace

std::string OpenScreen() {
  return backend::Current().OpenScreen(Picture());
}

void SetTitle(const std::string& utf8) {
  backend::Current().SetTitle(utf8);
}

void Pump(bool wait) {
  Sink sink;
  EndIfClosed(backend::Current().Pump(Picture(), sink, wait));
}

// No Sink is passed, so this call hands no input to the mouse or the keyboard; that takes a Pump.
void Sleep(unsigned delay_ms) {
  EndIfClosed(backend::Current().Sleep(Picture(), delay_ms));
}

void Say(const std::string& dos_text) {
  said = dos_text;
  backend::Current().Say(text::Utf8FromCodePage437(dos_text));
}

const std::string& Said() {
  return said;
}

// The backend is not told: only Said() becomes empty.
void Reset() {
  said.clear();
}

}  // namespace platform::display
