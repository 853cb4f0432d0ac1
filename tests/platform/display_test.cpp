// Between the machine's services and a backend: what the backend is handed to show, and
// what becomes of the host input it reports (BIOS keys, code page 437 text, the pointer),
// and a closed window as the program's normal end.
#include "platform/machine/display.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/stop.h"
#include "platform/machine/graphics.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/mouse.h"
#include "platform/machine/script.h"
#include "platform/machine/speaker.h"
#include "platform/program/platform.h"

namespace {

namespace backend = platform::backend;
namespace keyboard = platform::keyboard;
using backend::Key;
using backend::Status;

// A window as the services see it: at each pump it reports what the test gives it, and it
// keeps the last picture it was handed.
class HostWindow final : public backend::Backend {
 public:
  using Report = std::function<Status(backend::InputSink&)>;
  explicit HostWindow(Report report, Status sleep = Status::Open)
      : report_(std::move(report)), sleep_(sleep) {}
  bool Register() override { return true; }
  bool DisplayIsVga() override { return true; }
  std::string OpenScreen(const backend::Picture& picture) override {
    shown = picture;
    return "";
  }
  Status Pump(const backend::Picture& picture, backend::InputSink& sink, bool) override {
    shown = picture;
    return report_ ? std::exchange(report_, nullptr)(sink) : Status::Open;
  }
  void Sound(unsigned) override {}
  void NoSound() override {}
  Status Sleep(const backend::Picture&, unsigned) override { return sleep_; }

  backend::Picture shown;

 private:
  Report report_;
  Status sleep_;
};

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Reset(); }
  void TearDown() override { platform::Reset(); }

  // Installs a window that reports `report` at its first pump, and returns it.
  static HostWindow& Window(HostWindow::Report report, Status sleep = Status::Open) {
    auto window = std::make_unique<HostWindow>(std::move(report), sleep);
    HostWindow& kept = *window;
    backend::Select(std::move(window));
    return kept;
  }

  // The bytes in the key buffer after one pump of a window that reports `report`.
  static std::vector<int> KeysAfter(HostWindow::Report report) {
    Window(std::move(report));
    std::vector<int> bytes;
    while (keyboard::KeyAvailable()) bytes.push_back(keyboard::ReadKey());
    return bytes;
  }
};

TEST_F(DisplayTest, HostKeysArriveAsTheBiosGivesThem) {
  struct Case {
    backend::KeyPress press;
    std::vector<int> bytes;
  };
  const Case cases[] = {
      {{Key::Enter}, {13}},
      {{Key::Escape, false, true}, {27}},  // Ctrl changes no key without a Ctrl code
      {{Key::Tab}, {9}},
      {{Key::Tab, true}, {0, 15}},  // Shift-Tab
      {{Key::Left}, {0, 75}},
      {{Key::Left, false, true}, {0, 115}},
      {{Key::End, false, true}, {0, 117}},
      {{Key::F1}, {0, 59}},
      {{Key::F10, true, true}, {0, 68}},
      {{Key::F12}, {0, 134}},
      {{Key::Delete}, {0, 83}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.press.key));
    EXPECT_EQ(KeysAfter([&](backend::InputSink& sink) {
                sink.KeyPressed(c.press);
                return Status::Open;
              }),
              c.bytes);
  }
}

TEST_F(DisplayTest, OnlyThePressOfInsTogglesTheInsertStateNotItsRepeats) {
  const std::vector<int> keys = KeysAfter([](backend::InputSink& sink) {
    sink.KeyPressed({Key::Insert});
    sink.KeyPressed({Key::Insert, false, false, true});
    sink.KeyPressed({Key::Insert, false, false, true});
    return Status::Open;
  });
  EXPECT_EQ(keys, (std::vector<int>{0, 82}));
  EXPECT_EQ(keyboard::ShiftFlags(), 0x80);
}

TEST_F(DisplayTest, HostTextIsTypedInCodePage437AndWhatItLacksIsDropped) {
  // a, e acute (0x82), the euro (none), u umlaut (0x81), the no-break space (0xFF), then a
  // stray continuation byte, a sequence cut short and a whole one after it.
  const std::vector<int> keys = KeysAfter([](backend::InputSink& sink) {
    sink.TextTyped("a\xC3\xA9\xE2\x82\xAC\xC3\xBC\xC2\xA0");
    sink.TextTyped(
        "\x80"
        "b\xE2\x82"
        "c");
    return Status::Open;
  });
  EXPECT_EQ(keys, (std::vector<int>{'a', 0x82, 0x81, 0xFF, 'b', 'c'}));
}

TEST_F(DisplayTest, TheHostPointerIsWhatAReadWithoutAScriptGives) {
  Window([](backend::InputSink& sink) {
    sink.PointerMoved({17, 400, 2});
    return Status::Open;
  });
  const platform::mouse::State read = platform::mouse::Read();
  EXPECT_EQ(read.x, 17);
  EXPECT_EQ(read.y, 400);
  EXPECT_EQ(read.buttons, 2);
}

TEST_F(DisplayTest, TheBackendIsHandedTheFrameItsColoursAndThePointer) {
  HostWindow& window = Window(nullptr);
  ASSERT_EQ(platform::graphics::EnterMode(), "");
  platform::graphics::PutPixel(3, 2, 9);
  platform::graphics::SetPaletteRegister(9, 4);
  platform::mouse::Show();
  platform::script::Load("move 100 50\nidle 1\n", "test");
  platform::mouse::Read();  // takes the move
  platform::mouse::Read();  // the pump shows the moved pointer

  const backend::Picture& shown = window.shown;
  EXPECT_EQ(shown.frame, platform::graphics::Frame());
  EXPECT_EQ(shown.frame[2 * backend::kWidth + 3], 9);
  EXPECT_EQ(shown.generation, platform::graphics::FrameGeneration());
  for (int i = 0; i < 16; ++i) {
    const platform::graphics::Rgb expected = platform::graphics::DisplayedColour(i);
    EXPECT_EQ(shown.colours[i].r, expected.r) << i;
    EXPECT_EQ(shown.colours[i].g, expected.g) << i;
    EXPECT_EQ(shown.colours[i].b, expected.b) << i;
  }
  EXPECT_EQ(shown.colours[9].g, 0) << "expected palette register 9 to show colour 4";
  EXPECT_TRUE(shown.pointer_visible);
  EXPECT_EQ(shown.pointer_x, 100);
  EXPECT_EQ(shown.pointer_y, 50);
  EXPECT_TRUE(shown.scripted);
}

TEST_F(DisplayTest, AClosedWindowEndsTheProgramNormallyFromAReadOrADelay) {
  const auto end_of = [](const std::function<void()>& call) {
    try {
      call();
    } catch (const platform::Halt& halt) {
      return halt.exit_code;
    }
    return -1;
  };
  Window([](backend::InputSink&) { return Status::Closed; });
  EXPECT_EQ(end_of([] { platform::mouse::Read(); }), 0);
  Window([](backend::InputSink&) { return Status::Closed; });
  EXPECT_EQ(end_of([] { keyboard::KeyAvailable(); }), 0);
  Window(nullptr, Status::Closed);
  EXPECT_EQ(end_of([] { platform::speaker::Delay(10); }), 0);
}

}  // namespace
