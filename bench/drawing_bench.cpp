// Drawing into the frame buffer, each figure beside a reference that does the least
// work for the same picture: the full-screen panel, a button and a line of text beside
// the same pixels written straight into a frame of our own (bevels included),
// save and restore of the whole screen beside a memcpy out and back.
//
// Before anything is timed, every reference is checked to draw exactly the picture that
// the toolkit draws, so that a ratio always compares like with like.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/machine/fonts.h"
#include "platform/machine/graphics.h"
#include "platform/machine/mouse.h"
#include "platform/program/platform.h"
#include "ui/button.h"
#include "ui/panel.h"
#include "ui/pointer.h"
#include "ui/toolkit_state.h"

namespace {

namespace gfx = platform::graphics;

constexpr int kWidth = gfx::kWidth, kHeight = gfx::kHeight;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight;

// The button of the main menu that carries the longest label.
constexpr int kButtonX1 = 300, kButtonY1 = 420, kButtonX2 = 450, kButtonY2 = 450;
constexpr char kButtonLabel[] = "Quit without Save";
// A 60-character line of text, as the association editor's rows and help lines are.
constexpr int kTextX = 40, kTextY = 200;
const std::string kTextLine = "C:\\UTILS\\DISPLAY.EXE /A /R FILE  Press any Button  0123456789";

using Frame = std::vector<uint8_t>;

// The platform as VIQCFG runs it: a fresh frame, the pointer shown.
void FreshScreen() {
  platform::Reset();
  ui::ResetToolkit();
  platform::mouse::Show();
}

Frame Screen() {
  return Frame(gfx::Frame(), gfx::Frame() + kFrameBytes);
}

// --- The references: the same pixels written straight into a frame of our own ---

void DirectFill(uint8_t* frame, int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = y1; y <= y2; ++y) std::memset(frame + y * kWidth + x1, colour, x2 - x1 + 1);
}

void DirectVertical(uint8_t* frame, int x, int y1, int y2, uint8_t colour) {
  for (int y = y1; y <= y2; ++y) frame[y * kWidth + x] = colour;
}

void DirectText(uint8_t* frame, int left, int top, const std::string& text, uint8_t colour) {
  for (unsigned char code : text) {
    const uint8_t* rows = platform::fonts::Glyph8x8(code);
    for (int row = 0; row < 8; ++row) {
      uint8_t* out = frame + (top + row) * kWidth + left;
      const uint8_t bits = rows[row];
      for (int column = 0; column < 8; ++column) {
        if (bits & (0x80 >> column)) out[column] = colour;
      }
    }
    left += 8;
  }
}

// The raised button: face, light and dark bevels, outline, centred label.
void DirectButton(uint8_t* frame, int x1, int y1, int x2, int y2, const std::string& label,
                  uint8_t fill, uint8_t text) {
  DirectFill(frame, x1, y1, x2, y2, fill);
  DirectFill(frame, x1 + 1, y1 + 1, x2 - 1, y1 + 1, 14);
  DirectFill(frame, x1 + 2, y1 + 2, x2 - 2, y1 + 2, 14);
  DirectVertical(frame, x1 + 1, y1 + 1, y2 - 1, 14);
  DirectVertical(frame, x1 + 2, y1 + 2, y2 - 2, 14);
  DirectFill(frame, x1 + 1, y2 - 1, x2 - 1, y2 - 1, 10);
  DirectFill(frame, x1 + 2, y2 - 2, x2 - 2, y2 - 2, 10);
  DirectVertical(frame, x2 - 1, y1 + 1, y2 - 1, 10);
  DirectVertical(frame, x2 - 2, y1 + 2, y2 - 2, 10);
  DirectFill(frame, x1, y1, x2, y1, 0);
  DirectVertical(frame, x2, y1, y2, 0);
  DirectFill(frame, x1, y2, x2, y2, 0);
  DirectVertical(frame, x1, y1, y2, 0);
  const int width = 8 * static_cast<int>(label.size());
  DirectText(frame, (x1 + x2) / 2 - width / 2, (y1 + y2 + 2) / 2 - 4, label, text);
}

// The panel: face, outline, outer shadow and highlight, the groove inside.
void DirectPanel(uint8_t* frame, int x1, int y1, int x2, int y2, uint8_t colour) {
  DirectFill(frame, x1, y1, x2, y2, colour);
  DirectFill(frame, x1, y1, x2, y1, 0);
  DirectVertical(frame, x1, y1, y2, 0);
  DirectFill(frame, x1, y2, x2, y2, 0);
  DirectVertical(frame, x2, y1, y2, 0);
  DirectFill(frame, x1 + 2, y2 - 1, x2 - 1, y2 - 1, 0);
  DirectVertical(frame, x2 - 1, y1 + 1, y2 - 2, 0);
  DirectFill(frame, x1 + 5, y1 + 5, x2 - 5, y1 + 5, 0);
  DirectVertical(frame, x1 + 5, y1 + 5, y2 - 5, 0);
  DirectFill(frame, x1 + 1, y1 + 1, x2 - 2, y1 + 1, 1);
  DirectVertical(frame, x1 + 1, y1 + 1, y2 - 2, 1);
  DirectFill(frame, x1 + 6, y2 - 5, x2 - 5, y2 - 5, 1);
  DirectVertical(frame, x2 - 5, y1 + 6, y2 - 5, 1);
}

// --- The check that each reference draws the toolkit's picture ---

std::string FirstDifference(const Frame& expected, const Frame& actual) {
  for (size_t i = 0; i < kFrameBytes; ++i) {
    if (expected[i] != actual[i]) {
      char where[96];
      std::snprintf(where, sizeof where, "(%zu, %zu): expected colour %d, got %d", i % kWidth,
                    i / kWidth, expected[i], actual[i]);
      return where;
    }
  }
  return "";
}

void Require(const char* what, const Frame& toolkit, const Frame& reference) {
  const std::string difference = FirstDifference(toolkit, reference);
  if (difference.empty()) return;
  std::fprintf(stderr, "reference for %s draws another picture than the toolkit: %s\n", what,
               difference.c_str());
  std::exit(1);
}

void CheckReferences() {
  FreshScreen();
  ui::Panel(0, 0, kWidth - 1, kHeight - 1, 4);
  Frame panel(kFrameBytes, 0);
  DirectPanel(panel.data(), 0, 0, kWidth - 1, kHeight - 1, 4);
  Require("Panel", Screen(), panel);

  FreshScreen();
  ui::Button(kButtonX1, kButtonY1, kButtonX2, kButtonY2, kButtonLabel, 11, 0);
  Frame reference(kFrameBytes, 0);
  DirectButton(reference.data(), kButtonX1, kButtonY1, kButtonX2, kButtonY2, kButtonLabel, 11, 0);
  Require("Button", Screen(), reference);

  FreshScreen();
  gfx::SetColour(1);
  gfx::OutTextXY(kTextX, kTextY, kTextLine);
  std::fill(reference.begin(), reference.end(), 0);
  DirectText(reference.data(), kTextX, kTextY, kTextLine, 1);
  Require("OutTextXY", Screen(), reference);

  // Save and restore give back the very screen that was saved.
  FreshScreen();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) gfx::PutPixel(x, y, uint8_t((x * 7 + y * 3) % 16));
  }
  const Frame before = Screen();
  std::vector<uint8_t> image(gfx::ImageSize(0, 0, kWidth - 1, kHeight - 1));
  gfx::GetImage(0, 0, kWidth - 1, kHeight - 1, image.data());
  gfx::SetFillSolid(4);
  gfx::Bar(0, 0, kWidth - 1, kHeight - 1);
  gfx::PutImage(0, 0, image.data());
  Require("GetImage/PutImage", before, Screen());
}

// --- Full-screen panel against the same pixels written straight ---

void BM_PanelDirect(benchmark::State& state) {
  Frame frame(kFrameBytes);
  for (auto _ : state) {
    DirectPanel(frame.data(), 0, 0, kWidth - 1, kHeight - 1, 4);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PanelDirect);

void BM_Panel(benchmark::State& state) {
  FreshScreen();
  for (auto _ : state) {
    ui::Panel(0, 0, kWidth - 1, kHeight - 1, 4);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Panel);

// --- Button against the same pixels written straight ---

void BM_ButtonDirect(benchmark::State& state) {
  Frame frame(kFrameBytes);
  for (auto _ : state) {
    DirectButton(frame.data(), kButtonX1, kButtonY1, kButtonX2, kButtonY2, kButtonLabel, 11, 0);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ButtonDirect);

void BM_Button(benchmark::State& state) {
  FreshScreen();
  for (auto _ : state) {
    ui::Button(kButtonX1, kButtonY1, kButtonX2, kButtonY2, kButtonLabel, 11, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Button);

// --- A 60-character line of text against its glyphs written straight ---

void BM_TextDirect(benchmark::State& state) {
  Frame frame(kFrameBytes);
  for (auto _ : state) {
    DirectText(frame.data(), kTextX, kTextY, kTextLine, 1);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TextDirect);

void BM_OutTextXY(benchmark::State& state) {
  FreshScreen();
  gfx::SetColour(1);
  for (auto _ : state) {
    gfx::OutTextXY(kTextX, kTextY, kTextLine);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OutTextXY);

// --- Save and restore of the whole screen against a memcpy out and back ---

void BM_FrameMemcpy(benchmark::State& state) {
  Frame frame(kFrameBytes, 3), saved(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(saved.data(), frame.data(), kFrameBytes);
    benchmark::ClobberMemory();
    std::memcpy(frame.data(), saved.data(), kFrameBytes);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy);

void BM_SaveRestore(benchmark::State& state) {
  FreshScreen();
  std::vector<uint8_t> image(gfx::ImageSize(0, 0, kWidth - 1, kHeight - 1));
  for (auto _ : state) {
    gfx::GetImage(0, 0, kWidth - 1, kHeight - 1, image.data());
    benchmark::ClobberMemory();
    gfx::PutImage(0, 0, image.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SaveRestore);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CheckReferences();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
