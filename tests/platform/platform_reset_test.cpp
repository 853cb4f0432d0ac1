// The platform's one reset: every service as at a program's start after a run that used
// them all, with the program's wiring kept.
#include <gtest/gtest.h>

#include <memory>
#include <source_location>

#include "platform/backend/backend.h"
#include "platform/core/heap.h"
#include "platform/core/stop.h"
#include "platform/machine/graphics.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/mouse.h"
#include "platform/machine/script.h"
#include "platform/machine/speaker.h"
#include "platform/program/platform.h"
#include "platform/program/process.h"
#include "tests/support/scoped_environment.h"

namespace {

namespace backend = platform::backend;
namespace gfx = platform::graphics;

// A backend that is not the headless one, to see the selection go back.
class OtherBackend final : public backend::Backend {
 public:
  // The calls answer with success or do nothing, as the test needs only a selection that differs
  // from the default.
  bool Register() override { return true; }
  bool DisplayIsVga() override { return true; }
  std::string OpenScreen(const backend::Picture&) override { return ""; }
  backend::Status Pump(const backend::Picture&, backend::InputSink&, bool) override {
    return backend::Status::Open;
  }
  void Sound(unsigned) override {}
  void NoSound() override {}
  backend::Status Sleep(const backend::Picture&, unsigned) override {
    return backend::Status::Open;
  }
};

// Ignores the stop it is given; the fixed text is what the second test looks for in the
// explanation.
std::string Advice(const platform::Stop&) {
  return "the program's advice";
}

// Uses every service the way a run does, leaving something behind in each.
void UseEverything() {
  // argv takes pointers to char that may be written through, so these are arrays and not literals.
  // The closing null pointer is not part of the count of 3.
  char name[] = "VIQCFG", argument[] = "C:\\VIQ\\", option[] = "--desktop";
  char* argv[] = {name, argument, option, nullptr};
  test_support::ScopedEnvironment env;
  env.Unset("VIQ_VIDEO");  // headless all the same: no window backend is registered here
  platform::process::RunProgram(3, argv, platform::process::Kind::Graphics, [] {});
  // Shows that the run left its arguments behind, without which the later check for none would
  // prove nothing. A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_EQ(platform::process::ParamStr(1), "C:\\VIQ\\");
  ASSERT_EQ(gfx::EnterMode(), "");
  gfx::SetColour(3);
  gfx::PutPixel(5, 5, 9);
  // The value must differ from the default, which the test expects back as 20.
  gfx::SetPaletteRegister(6, 0);
  platform::mouse::Show();
  platform::keyboard::Type('a');
  // Besides filling the key buffer, Ins switches the insert state on, so ShiftFlags has something
  // to lose in the reset.
  platform::keyboard::Type(0, platform::keyboard::scan::kIns);
  platform::speaker::Delay(40);
  platform::script::Load("idle 1\n", "test");
  platform::heap::FailGetMem(1);
  platform::mouse::FollowHost({10, 20, 1});
  // Selected last, so that the steps above still run on the headless backend.
  backend::Select(std::make_unique<OtherBackend>());
}

TEST(PlatformReset, LeavesEveryServiceAsAtAProgramsStart) {
  UseEverything();
  // Taken before the reset, because the number must grow and not start again: whoever compares it
  // with the last one seen would otherwise miss that the frame went blank.
  const uint64_t generation = gfx::FrameGeneration();
  platform::Reset();

  EXPECT_FALSE(gfx::ScreenOpen());
  EXPECT_EQ(gfx::GetPixel(5, 5), 0) << "expected a blank frame";
  EXPECT_EQ(gfx::GetPaletteRegister(6), 20) << "expected the default palette";
  EXPECT_GT(gfx::FrameGeneration(), generation) << "a reset is a change of the frame";
  // Hidden, one below the 0 that Show had reached.
  EXPECT_EQ(platform::mouse::VisibilityCounter(), -1);
  EXPECT_EQ(platform::mouse::Last().x, 320);
  EXPECT_EQ(platform::mouse::Last().y, 240);
  EXPECT_FALSE(platform::keyboard::KeyAvailable()) << "expected an empty key buffer";
  EXPECT_EQ(platform::keyboard::ShiftFlags(), 0) << "expected Insert off";
  EXPECT_EQ(platform::speaker::ElapsedMs(), 0u);
  EXPECT_FALSE(platform::script::Active());
  EXPECT_TRUE(platform::process::Arguments().empty());
  EXPECT_FALSE(platform::process::HasOption("--desktop"));
  EXPECT_TRUE(backend::Current().IsHeadless());
  // Read takes input where Last only shows the state, so this comes after the script is known to
  // be gone. A host pointer still remembered would give 10.
  EXPECT_EQ(platform::mouse::Read().x, 320) << "expected the host pointer forgotten";
  // The failure planned in UseEverything was never used up there, so one left over would throw
  // here.
  EXPECT_NO_THROW(platform::heap::GetMem(16)) << "expected no heap failure planned";
}

TEST(PlatformReset, KeepsWhatTheProgramWiredUpBeforeItsRun) {
  platform::SetAdvisor(Advice);
  platform::Reset();
  const platform::Stop stop = platform::RunTimeError(2, std::source_location::current());
  // A reset keeps the advisor, so it must be taken away by hand or it would speak in later tests
  // too.
  platform::SetAdvisor(nullptr);
  EXPECT_TRUE(stop.explanation.ends_with("(the program's advice)")) << stop.explanation;
}

}  // namespace
