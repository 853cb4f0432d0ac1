// The toolkit over a freshly reset platform: blank screen, mouse after its driver reset
// with the pointer shown (as VIQCFG runs it), empty key buffer, no script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/machine/graphics.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/mouse.h"
#include "platform/machine/script.h"
#include "platform/program/platform.h"
#include "ui/toolkit_state.h"

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Reset();
    ui::ResetToolkit();
    platform::mouse::Show();
  }
  void TearDown() override { platform::script::Clear(); }

  static uint8_t At(int x, int y) { return platform::graphics::GetPixel(x, y); }
};
