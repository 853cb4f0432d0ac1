// Every window of the program takes its save-under from the heap before it draws
// anything: the toolkit's line editor and message box, and the option dialogs. A heap
// that cannot give it ends the program with run-time error 203 and nothing drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/explode_dialog.h"
#include "config/option_dialogs.h"
#include "config_run.h"
#include "platform/core/heap.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"

namespace config_test {
namespace {

class SaveUnder : public ConfigRun {};

TEST_F(SaveUnder, NoHeapForItIsRunTimeError203WithNothingDrawn) {
  struct Case {
    const char* name;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"line editor",
       [] {
         std::string result;
         ui::LineEditor(100, 200, 300, "Prompt", "", result);
       }},
      {"message box",
       [] {
         uint16_t x = 0, y = 0;
         ui::MessageBox(100, 100, 440, 182, 8, 1, "Notice", x, y);
       }},
      {"columns dialog", config::ColumnsDialog},
      {"sort order dialog", config::SortOrderDialog},
      {"explode dialog", config::ExplodeDialog},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame before;
    ::testing::internal::CaptureStderr();
    const int exit_code = RunBody("", [&] {
      ShowMenu(0x21, 0x00);
      before = CurrentFrame();
      platform::heap::FailGetMem(1);
      c.open();
    });
    const std::string err = ::testing::internal::GetCapturedStderr();
    platform::heap::FailGetMem(0);
    EXPECT_EQ(exit_code, 203) << "expected run-time error 203, got exit code " << exit_code;
    EXPECT_EQ(err.rfind("Runtime error 203 at ", 0), 0u)
        << "expected the run-time error stop, got \"" << err << "\"";
    EXPECT_EQ(Compare(before, frame_, kNoRect, false).count, 0)
        << "expected nothing drawn before the stop";
  }
}

}  // namespace
}  // namespace config_test
