#include "config/explode_dialog.h"

#include "config/option_dialogs.h"
#include "config/program_state.h"
#include "platform/machine/graphics.h"
#include "product/settings_bytes.h"
#include "ui/button.h"
#include "ui/line_editor.h"
#include "ui/panel.h"
#include "ui/pointer.h"
#include "ui/save_under.h"
#include "ui/toolkit_state.h"

namespace config {

namespace gfx = platform::graphics;

namespace {

// The first stage is a member of the option dialog family: "No" on the left clears the
// bit, "Yes" on the right sets it.
// clang-format off
const OptionRow kExplodeRow = {
    40, 250, 550, 350, 60,
    {{{265, "If you want the windows in VIQ to explode to your screen"},
      {277, "choose \"Yes\", otherwise choose \"No\"."},
      {295, "NOTE : You can toggle this option under the \"Disp\"-button."}}},
    310, 335, "No Explod", "Yes Explod",
    &ProgramState::BehaviourFlags, product::kExplodingWindowsBit, OptionSide::Right,
    MenuSetting::ExplodingWindows, 90, 376, 300, 384};
// clang-format on

// The explanation stays on the screen, unsaved, until the menu is drawn anew.
constexpr int kExplainX1 = 150, kExplainY1 = 80, kExplainX2 = 500, kExplainY2 = 185;
constexpr int kExplainTextX = 175;
// clang-format off
constexpr OptionText kExplainLines[] = {
    {95, "Exploding windows uses a delay that"},
    {106, "depends on the speed of your machine."},
    {117, "Faster machines need higher values."},
    {128, "The suggested value for a 33 MHz 80386"},
    {139, "is 10, for a 16 MHz 80386(SX) is 5."},
    {150, "Other processortypes and speeds will"},
    {161, "have to experiment with this."},
};
// clang-format on

constexpr int kEntryX = 100, kEntryY = 190, kEntryWidth = 350;
constexpr char kEntryPrompt[] = "Enter value (between 0 and 255) :";

constexpr int kChoiceX1 = 480, kChoiceY1 = 180, kChoiceX2 = 600, kChoiceY2 = 325;
constexpr ui::LabelledButton kTest = {500, 200, 580, 225, "Test"};
constexpr ui::LabelledButton kOk = {500, 240, 580, 265, "Ok"};
constexpr ui::LabelledButton kNewValue = {500, 280, 580, 305, "New value"};

constexpr int kTestX1 = 100, kTestY1 = 100, kTestX2 = 300, kTestY2 = 250;
constexpr int kTestTextX = 130, kTestTextY = 171;

constexpr unsigned kDelayMax = 255;

bool Hits(const ui::LabelledButton& button) {
  const ui::PointerRecord& pointer = ui::toolkit.PointerState;
  return button.Contains(pointer.x, pointer.y);
}

void DrawExplanation() {
  ui::Panel(kExplainX1, kExplainY1, kExplainX2, kExplainY2, 2);
  for (const OptionText& line : kExplainLines) {  // colour 1, left by Panel
    gfx::OutTextXY(kExplainTextX, line.y, line.text);
  }
}

void DrawChoiceButtons() {
  ui::Panel(kChoiceX1, kChoiceY1, kChoiceX2, kChoiceY2, 9);
  for (const ui::LabelledButton& button : {kTest, kOk, kNewValue}) button.Draw();
}

// The test window opens with the exploding animation at the chosen delay; the program's
// own windows explode at no other time.
void DelayTest() {
  ui::toolkit.ExplodeOn = true;
  ui::toolkit.ExplodeDelay = program.NewDelay;
  ui::HidePointer();
  ui::SavedRectangle saved = ui::SaveRectangle(kTestX1, kTestY1, kTestX2, kTestY2);
  ui::Panel(kTestX1, kTestY1, kTestX2, kTestY2, 13);
  gfx::OutTextXY(kTestTextX, kTestTextY, "Press any Button");
  ui::ShowPointer();
  ui::WaitForPress();
  ui::WaitForRelease();
  ui::HidePointer();
  ui::RestoreRectangle(saved);
  ui::ShowPointer();
  ui::toolkit.ExplodeOn = false;
}

enum class Choice { Ok, NewValue };

// Test as often as the user likes; Ok or New value ends the wait.
Choice WaitForChoice() {
  for (;;) {
    ui::WaitForPress();
    if (Hits(kTest)) {
      kTest.Press();
      DelayTest();
    } else if (Hits(kOk)) {
      kOk.Press();
      return Choice::Ok;
    } else if (Hits(kNewValue)) {
      kNewValue.Press();
      return Choice::NewValue;
    } else {
      ui::WaitForRelease();
    }
  }
}

// The "Yes" answer. Nothing is put back: the menu is drawn anew over the panels.
void AskDelay() {
  ui::HidePointer();
  DrawExplanation();
  program.DelayChanged = true;
  program.RedrawMenu = true;
  for (;;) {
    std::string entry;
    std::optional<uint8_t> delay_ms;
    do {  // a text that is not a delay opens the entry again, empty, without a message
      ui::LineEditor(kEntryX, kEntryY, kEntryWidth, kEntryPrompt, "", entry);
      if (entry.empty()) {  // Enter on an empty line or Escape: the stored delay stays
        program.DelayChanged = false;
        ui::ShowPointer();
        return;
      }
      delay_ms = ParseDelay(entry);
    } while (!delay_ms);
    program.NewDelay = *delay_ms;
    DrawChoiceButtons();
    ui::ShowPointer();
    if (WaitForChoice() == Choice::Ok) return;
  }
}

}  // namespace

std::optional<uint8_t> ParseDelay(const std::string& text) {
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > kDelayMax) return std::nullopt;  // before it could grow any further
  }
  return static_cast<uint8_t>(value);
}

void ExplodeDialog() {
  ui::SavedRectangle saved = OpenOptionDialog(kExplodeRow);
  const OptionSide side = WaitForOption(kExplodeRow);
  if (side == OptionSide::Right) {
    saved = ui::SavedRectangle{};  // the menu will be drawn again in full
  }
  PressOption(kExplodeRow, side);
  ApplyOption(kExplodeRow, side);
  if (side == OptionSide::Left) {
    CloseOptionDialog(kExplodeRow, saved);
  } else {
    AskDelay();
  }
}

}  // namespace config
