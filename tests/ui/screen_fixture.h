// Pop-up windows over a freshly reset platform: blank screen, mouse after its driver reset
// with the pointer shown (as VIQCFG runs it), empty key buffer, Insert off, no script;
// and the pixel checks their tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/stop.h"
#include "platform/machine/fonts.h"
#include "platform/machine/graphics.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/mouse.h"
#include "platform/machine/script.h"
#include "platform/machine/speaker.h"
#include "toolkit_fixture.h"
#include "ui/toolkit_state.h"

// The headless backend that also keeps a copy of the frame whenever an input read finds
// it changed: what the user saw while the program waited; and every text said for a
// screen reader, in order.
class WatchingBackend final : public platform::backend::Backend {
 public:
  WatchingBackend(std::vector<std::vector<uint8_t>>& seen, std::vector<std::string>& said)
      : seen_(seen), said_(said) {}
  bool Register() override { return true; }
  bool DisplayIsVga() override { return true; }
  std::string OpenScreen(const platform::backend::Picture&) override { return ""; }
  platform::backend::Status Pump(const platform::backend::Picture& picture,
                                 platform::backend::InputSink&, bool) override {
    if (picture.generation != generation_) {
      generation_ = picture.generation;
      seen_.emplace_back(picture.frame,
                         picture.frame + platform::backend::kWidth * platform::backend::kHeight);
    }
    return platform::backend::Status::Open;
  }
  void Sound(unsigned) override {}
  void NoSound() override {}
  platform::backend::Status Sleep(const platform::backend::Picture&, unsigned) override {
    return platform::backend::Status::Open;
  }
  void Say(std::string_view utf8) override { said_.emplace_back(utf8); }

 private:
  std::vector<std::vector<uint8_t>>& seen_;
  std::vector<std::string>& said_;
  uint64_t generation_ = 0;
};

class ScreenTest : public ToolkitTest {
 protected:
  using Frame = std::vector<uint8_t>;

  void SetUp() override {
    ToolkitTest::SetUp();
    said_.clear();
    platform::backend::Select(std::make_unique<WatchingBackend>(seen_, said_));
  }
  void TearDown() override {
    platform::script::Clear();
    platform::backend::Select(platform::backend::MakeHeadless());
  }

  static void Script(const std::string& text) { platform::script::Load(text, "test"); }

  // The frames the user saw at input reads, oldest first (each differs from the one before).
  const std::vector<Frame>& Seen() const { return seen_; }
  // The texts said for a screen reader (UTF-8), oldest first.
  const std::vector<std::string>& Said() const { return said_; }

  static Frame Screen() {
    const uint8_t* frame = platform::graphics::Frame();
    return Frame(frame, frame + platform::graphics::kWidth * platform::graphics::kHeight);
  }

  // A picture in which every pixel differs from its neighbours, so that a restore that
  // is off by one pixel or one colour shows.
  static void PaintBackground() {
    for (int y = 0; y < platform::graphics::kHeight; ++y) {
      for (int x = 0; x < platform::graphics::kWidth; ++x) {
        platform::graphics::PutPixel(x, y, static_cast<uint8_t>((x * 7 + y * 3) % 16));
      }
    }
  }

  // The first pixel where two frames differ, as "(x, y): expected A, got B", or "".
  static std::string FirstDifference(const Frame& expected, const Frame& actual) {
    for (size_t i = 0; i < expected.size(); ++i) {
      if (expected[i] != actual[i]) {
        return "(" + std::to_string(i % platform::graphics::kWidth) + ", " +
               std::to_string(i / platform::graphics::kWidth) + "): expected colour " +
               std::to_string(expected[i]) + ", got " + std::to_string(actual[i]);
      }
    }
    return "";
  }

  // Whether the 8 x 8 cells from (left, top) show exactly `text`: glyph pixels in
  // `colour`, every other pixel of the cells in `background`. "" when they do, else the
  // first wrong pixel.
  static std::string TextCells(int left, int top, const std::string& text, uint8_t colour,
                               uint8_t background) {
    for (size_t i = 0; i < text.size(); ++i) {
      const uint8_t* glyph = platform::fonts::Glyph8x8(static_cast<uint8_t>(text[i]));
      for (int row = 0; row < 8; ++row) {
        for (int bit = 0; bit < 8; ++bit) {
          const int x = left + 8 * static_cast<int>(i) + bit, y = top + row;
          const uint8_t want = (glyph[row] & (0x80 >> bit)) ? colour : background;
          const uint8_t got = platform::graphics::GetPixel(x, y);
          if (got != want) {
            return "character " + std::to_string(i) + " of \"" + text + "\" at (" +
                   std::to_string(x) + ", " + std::to_string(y) + "): expected colour " +
                   std::to_string(want) + ", got " + std::to_string(got);
          }
        }
      }
    }
    return "";
  }

  // Every pixel of the rectangle in `colour`: "" or the first that is not.
  static std::string Filled(int x1, int y1, int x2, int y2, uint8_t colour) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        const uint8_t got = platform::graphics::GetPixel(x, y);
        if (got != colour) {
          return "(" + std::to_string(x) + ", " + std::to_string(y) + "): expected colour " +
                 std::to_string(colour) + ", got " + std::to_string(got);
        }
      }
    }
    return "";
  }

 private:
  std::vector<Frame> seen_;
  std::vector<std::string> said_;
};
